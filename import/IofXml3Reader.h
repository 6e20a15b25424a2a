// The reader of IOF XML 3.0 result lists (ResultList documents of the IOF data standard 3.0), as
// every current event program writes them: individual classes, relays (each leg becomes a class
// "<class>-<leg>" whose runners carry their team's name as club) and events of several races.
#pragma once

#include <cstdint>
#include <string>

#include "import/ImportedEvent.h"
#include "import/IofXmlElements.h"

namespace vesk {

inline constexpr std::string_view kIof3Namespace = "http://www.orienteering.org/datastandard/3.0";

// Reads the list at FileName, or the text FileData when that is not empty, record by record (see
// XmlRecord.h), so that the memory of the read stays near that of what it keeps. Race selects the
// race of an event of several races (its RaceNumber); 0 takes the first. Throws FaultError naming
// the line of the first fault.
ImportedEvent ReadIofXml3(const std::string& FileName, const std::string& FileData, int32_t Race,
                          const ImportProgress& Progress);

}  // namespace vesk
