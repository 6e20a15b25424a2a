// The texts in the cells of SportIdent's split lists, read alike in every layout: course headings,
// controls, places, results and times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "import/ImportedEvent.h"

namespace vesk {

// "White  (4)  1.400 km  45 m   9 C": the course's name, then its runner count in brackets and its
// measures (length in km with a decimal point or comma, climb in m, controls in C), each optional.
struct CourseHeading {
  std::string Name;
  std::optional<int32_t> Runners;
  int32_t Length = 0;  // metres
  int32_t Climb = 0;   // metres
  std::optional<int32_t> Controls;
};

// The heading of Text, which must end in the runner count or a measure (so that "White (4)" and
// "Brown 8.6 km" are headings and "White" or "Peter Fry" are not); nullopt for other text.
std::optional<CourseHeading> ReadCourseHeading(std::string_view Text);

// A control of a row of controls, "12(118)" (or "12 (118)"): its number on the course and code.
struct ControlCell {
  int32_t Number = 0;
  std::string Code;
};
std::optional<ControlCell> ReadControlCell(std::string_view Text);

// "F", the finish of a row of controls.
bool IsFinishCell(std::string_view Text);

// The outcomes written instead of a place or a time: "mp", "dnf", "ret", "dsq", "disq", "dq",
// "dns", "ot", "n/c", "nc", in any case.
std::optional<ImportedStatus> StatusWordOf(std::string_view Text);

// A place "12", "12.", "=12" or "12="; 0 for anything else.
int32_t PlaceOf(std::string_view Text);

// A time ("25:55", "1:03:29") or a status word: what a result cell holds.
bool IsResultText(std::string_view Text);

// "-----": a control not punched.
bool IsDashes(std::string_view Text);

// Text a name or a club is made of: a letter at least, and no fewer letters than digits (so that
// "1x:00", a time gone wrong, is none), and no status word.
bool IsNameText(std::string_view Text);

// "25:55", "1:03:29": whole seconds as the lists write a time.
std::string TimeTextOf(int32_t Seconds);

// Text with its runs of blanks made one space and its ends trimmed.
std::string SingleSpaced(std::string_view Text);

}  // namespace vesk
