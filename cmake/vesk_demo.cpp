// Shows the library at work: its version and a few times, ranks and ratios in their text forms.
#include <cstdio>
#include <string>

#include "foundation/TextHelpers.h"
#include "time/TimeFormat.h"
#include "time/TimeText.h"

int main() {
  using namespace vesk;
  std::printf("VeskSystem 2.00\n\n");
  std::printf("%-16s %-12s %-10s %s\n", "typed", "read as", "compact", "plane");
  for (const char* typed :
       {"5", "1234", "12345", "12:34", "1:23:45.6", "１：２３", "99:59", "DNF"}) {
    // The -1 passed in is also the value tested for below, so the two must change together.
    const TimeValue value = ParseTimeText(typed, -1);
    if (value == -1) {
      std::printf("%-16s %s\n", typed, "(no time)");
      continue;
    }
    // The widths count bytes, not characters: "１：２３" is 12 bytes in UTF-8 and gets only 4 spaces,
    // so its row looks shifted. The temporary strings behind c_str() live until the printf call is
    // over.
    std::printf("%-16s %-12s %-10s %s\n", typed,
                FormatLapTime(value, "h\\:nn\\:ss", false, "-", "+", "X").c_str(),
                FormatCompactTime(value).c_str(),
                FormatLapTime(value, "plane", false, "-", "+", "X").c_str());
  }
  // The three calls differ only in the value, 0, -1 and -2, to show how each one is written with
  // the same marks.
  std::printf("\nlap marks: %s %s %s\n",
              FormatLapTime(0, "h\\:nn\\:ss", false, "-", "+", "X").c_str(),
              FormatLapTime(-1, "h\\:nn\\:ss", false, "-", "+", "X").c_str(),
              FormatLapTime(-2, "h\\:nn\\:ss", false, "-", "+", "X").c_str());
  std::printf("ranks: %s %s %s\n", FormatRank(1, true, false).c_str(),
              FormatRank(0, true, false).c_str(), FormatRank(12, true, true).c_str());
  std::printf("ratios: %s %s\n", FormatRatio(1.052f, "#0", "-", "+").c_str(),
              FormatRatio(0.5f, "#0.0", "-", "+").c_str());
  std::printf("file name key of \"Ｍ２１Ａ\": %s\n", MakeFileNameKey("Ｍ２１Ａ").c_str());
  return 0;
}
