/*
 * Finds the latest start of each class in an IOF XML start list, and of each relay leg under the
 * class name with "-" and the leg number. The document is parsed whole, then the starts of persons
 * and team members are merged one by one into a map. An entry without a value means that some
 * start in it is unknown; a class without competitors gets no entry.
 */
#include "import/IofStartList.h"

#include <algorithm>

#include "import/IofXmlElements.h"
#include "platform/Xml.h"
#include "text/Fault.h"

namespace vesk {
namespace {

const XmlNode* Child(const std::vector<XmlNode>& children, std::string_view name) {
  for (const XmlNode& child : children) {
    if (child.IsElement() && child.LocalName() == name) return &child;
  }
  return nullptr;
}

std::vector<XmlNode> Elements(const XmlNode& node, std::string_view name) {
  std::vector<XmlNode> out;
  for (const XmlNode& child : node.Children()) {
    if (child.IsElement() && child.LocalName() == name) out.push_back(child);
  }
  return out;
}

// The start time of a competitor's Start element; none when it has none.
std::optional<int32_t> StartOf(const XmlNode& competitor) {
  // The found nodes point into these vectors, which must therefore outlive their use.
  const auto children = competitor.Children();
  const XmlNode* start = Child(children, "Start");
  if (!start) return std::nullopt;
  const auto startChildren = start->Children();
  const XmlNode* time = Child(startChildren, "StartTime");
  return time ? ClockSecondsOf(time->Text()) : std::nullopt;
}

void Note(std::map<std::string, std::optional<int32_t>>& last, const std::string& name,
          std::optional<int32_t> start) {
  // The first start creates the entry, even when it is none.
  const auto [at, isNew] = last.try_emplace(name, start);
  if (isNew) return;
  // One runner without a start time leaves the class's last start unknown.
  if (!at->second || !start) {
    // This lasts: 3600, none, 7200 ends as none, since a later start cannot fill the gap.
    at->second = std::nullopt;
  } else {
    at->second = std::max(*at->second, *start);
  }
}

}  // namespace

std::map<std::string, std::optional<int32_t>> LastStartsOfStartList(const std::string& FileName) {
  const XmlParseResult parsed = ParseXmlFile(FileName);
  if (!parsed) throw FaultError(parsed.error.InFile(FileName));
  const XmlNode root = parsed.Root();
  if (root.LocalName() != "StartList") {
    throw FaultError(Fault::Of("no IOF XML 3.0 StartList").InFile(FileName));
  }
  std::map<std::string, std::optional<int32_t>> last;
  for (const XmlNode& classStart : Elements(root, "ClassStart")) {
    const auto children = classStart.Children();
    const XmlNode* cls = Child(children, "Class");
    if (!cls) continue;
    const auto classChildren = cls->Children();
    const XmlNode* nameNode = Child(classChildren, "Name");
    if (!nameNode) continue;
    const std::string name = nameNode->Text();
    for (const XmlNode& person : Elements(classStart, "PersonStart")) {
      Note(last, name, StartOf(person));
    }
    for (const XmlNode& team : Elements(classStart, "TeamStart")) {
      int32_t order = 0;
      for (const XmlNode& member : Elements(team, "TeamMemberStart")) {
        ++order;
        const auto start = StartOf(member);
        const auto memberChildren = member.Children();
        const XmlNode* startNode = Child(memberChildren, "Start");
        // The member's place in the team serves as the leg unless a Leg element names one: a third
        // member with Leg 2 counts for "Men-2", without it for "Men-3". A Leg of 0 is raised to 1.
        int32_t leg = order;
        if (startNode) {
          const auto startChildren = startNode->Children();
          if (const XmlNode* legNode = Child(startChildren, "Leg")) {
            leg = std::max(LeadingWholeNumber(legNode->Text()), 1);
          }
        }
        Note(last, name + "-" + std::to_string(leg), start);
        // The class's own entry spans all legs, so one member without a start makes it unknown
        // too.
        Note(last, name, start);
      }
    }
  }
  return last;
}

}  // namespace vesk
