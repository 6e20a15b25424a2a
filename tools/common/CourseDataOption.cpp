/*
 * Reads a course data file and applies it to an event, reporting to the error stream in both
 * steps. The caller reads first and, if data came back, passes it on to be matched; the matches
 * are then used to fill the classes and are returned.
 */
#include "tools/common/CourseDataOption.h"

#include "text/Fault.h"
#include "tools/common/CommandLine.h"

namespace vesk {

std::optional<IofCourseData> ReadCourseDataOption(const std::string& File, int32_t Race,
                                                  std::string_view Program, std::ostream& Err) {
  // Only a FaultError becomes a message and nullopt; other exceptions pass through to the caller.
  try {
    return ReadIofCourseData(File, std::string(), Race);
  } catch (const FaultError& e) {
    // The cause may quote the file: it reaches the terminal escaped.
    Failure(Err, Program, TerminalText(FormatFault(e.What().InFile(File))));
    return std::nullopt;
  }
}

std::map<int32_t, MatchedCourse> ApplyCourseData(clsVeskSystem& System, const IofCourseData& Data,
                                                 const std::string& File, std::string_view Program,
                                                 std::ostream& Err) {
  std::map<int32_t, MatchedCourse> matches = MatchCourseData(System, Data);
  FillClassLengths(System, matches);
  size_t everyLeg = 0;
  // A match without leg lengths still counts as a found course, but not here.
  for (const auto& [course, match] : matches) everyLeg += match.LegMetres.empty() ? 0 : 1;
  Err << Program << ": " << TerminalText(File) << ": " << matches.size() << " of "
      << System.CourseCount() << " courses found, " << everyLeg
      << " with the length of every leg\n";
  return matches;
}

}  // namespace vesk
