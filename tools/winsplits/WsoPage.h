// The pages of the split service's text export, read into plain values. A page is one of three
// answers: the service could not open the event's split file, the class asked for does not exist
// (the event has no more classes), or the split table of one class. ParseClassPage reads a class
// page into a WsoClassPage without touching the object model; WsoImport.h puts it into a system
// root.
//
// A class page is HTML-ish text: a title line "<TITLE>... Event [d/m/y] - Class</TITLE>...<PRE>"
// followed on the same line by the first header row, a second header row that reads "ClubClub" once
// its tabs are gone, then two rows per runner (times, then club), tab separated. ParseClassPage
// never crashes on a page that breaks this layout: it throws FaultError naming the line and the
// fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/Fault.h"

namespace vesk {

enum class WsoAnswer { Failure, NoMoreClasses, ClassPage };

struct WsoRunnerRow {
  std::string Rank;                   // trimmed
  std::string RunnerName;             // trimmed
  std::string ClubName;               // trimmed
  std::string ResultCell;             // untrimmed; empty when the page has no result column
  std::vector<std::string> LapCells;  // legs 1..ControlCount + 1, untrimmed
};

struct WsoClassPage {
  std::string ClassName;  // as the title gives it, "," turned into blanks; not yet made unique
  std::string EventName;  // the title's text before "[", trimmed
  std::string DateText;   // between "[" and "]": day/month/year
  int32_t ControlCount = 0;
  bool HasResultColumn = false;
  std::vector<WsoRunnerRow> Runners;
};

// The page bytes read as ISO 8859-1 (each byte one character), as UTF-8, with every line feed
// removed.
std::string DecodeServicePage(std::string_view Bytes);

// Which of the three answers a decoded page is.
WsoAnswer ClassifyServicePage(std::string_view Text);

// The class page of a decoded text. Throws FaultError ("line 7: ...") when the layout breaks.
WsoClassPage ParseClassPage(std::string_view Text);

}  // namespace vesk
