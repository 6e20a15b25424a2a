// The last start of every class of an IOF XML 3.0 start list (a StartList document, as event
// programs publish them before the race), for holding back a class's split analysis until its
// last runner has started.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vesk {

// By class name, the time of day (whole seconds) of the class's last start; none for a class where
// a runner has no start time (a free start). A relay's team members count in the classes of their
// legs, "<class>-<leg>", and in the class itself. Throws FaultError when the file cannot be read
// or is no start list.
std::map<std::string, std::optional<int32_t>> LastStartsOfStartList(const std::string& FileName);

}  // namespace vesk
