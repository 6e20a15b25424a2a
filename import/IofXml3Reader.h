// The reader of IOF XML 3.0 result lists (ResultList documents of the IOF data standard 3.0), as
// every current event program writes them: individual classes, relays (each leg becomes a class
// "<class>-<leg>" whose runners carry their team's name as club) and events of several races.
#pragma once

#include <cstdint>

#include "import/ImportedEvent.h"
#include "import/IofXmlElements.h"
#include "platform/Xml.h"

namespace vesk {

inline constexpr std::string_view kIof3Namespace = "http://www.orienteering.org/datastandard/3.0";

// Reads the document under root. Race selects the race of an event of several races (its
// RaceNumber); 0 takes the first. Throws ImportError naming the line of the first fault.
ImportedEvent ReadIofXml3(const XmlNode& root, int32_t Race, const ImportProgress& Progress);

}  // namespace vesk
