// libVeskSystem.so is made of the whole VeskCore archive; this unit only gives the target a source.
// Only the classes marked VESK_EXPORT are visible to hosts.
#include <vesk/VeskSystem.h>
