// The reader of IOF XML 2.0.3 result lists (ResultList documents with IOFVersion 2.0.3), as older
// event programs wrote them: individual classes and relays (each leg a class "<class>-<leg>"); of
// an event of several days, one day's results.
#pragma once

#include <cstdint>
#include <string>

#include "import/ImportedEvent.h"
#include "import/IofXmlElements.h"

namespace vesk {

// Reads the list at FileName, or the text FileData when that is not empty, record by record (see
// XmlRecord.h). Race selects the day of a result list of several days (the Nth
// RaceResult of each competitor); 0 takes the first, and a race the list does not hold is refused
// (FaultError). Values that cannot be read cost that value, with a warning in the event.
ImportedEvent ReadIofXml2(const std::string& FileName, const std::string& FileData, int32_t Race,
                          const ImportProgress& Progress);

}  // namespace vesk
