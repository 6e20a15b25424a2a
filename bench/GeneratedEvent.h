// A generated lap data file for the benchmarks of the export: classes of runners on courses of
// the same number of controls, with misses, mispunches (a skipped control), runners who did not
// finish, and courses that know their control codes. The same arguments give the same file. It is
// written class by class, so that a file of hundreds of megabytes never lies in memory whole.
#pragma once

#include <cstdio>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace vesk::bench {

inline std::string Clock(int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// Classes 2k - 1 and 2k run course k.
inline void WriteGeneratedEvent(std::ostream& out, int classes, int runnersPerClass, int controls) {
  std::mt19937 random(20240501);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><tolvaro version=\"2.00\" "
      "filedate=\"2024/05/01 10:00:00\" type=\"application/x-tolvaro2\"><meta/>"
      "<event name=\"Generated Championships\" date=\"2024/05/01\" terrain=\"Generated forest\" "
      "filename=\"generated\"/><classes>";
  for (int c = 1; c <= classes; ++c) {
    out << xml;
    xml.clear();
    xml += "<class name=\"Class " + std::to_string(c) +
           "\" length=\"6500\" climb=\"180\" controls=\"" + std::to_string(controls) +
           "\" course=\"" + std::to_string((c + 1) / 2) + "\">";
    std::vector<int> base(controls + 1);
    for (int& b : base) b = 60 + static_cast<int>(unit(random) * 240);
    for (int r = 1; r <= runnersPerClass; ++r) {
      const double pace = 1.0 + unit(random) * 0.6;
      const bool dnf = unit(random) < 0.02;
      const bool mispunch = !dnf && unit(random) < 0.03;
      int total = 0;
      std::string legs;
      for (int j = 1; j <= controls + 1; ++j) {
        std::string lap;
        if (dnf && j > controls / 2) {
          lap = "-";
        } else if (mispunch && j == 7) {
          lap = "+";
        } else {
          int seconds = static_cast<int>(base[j - 1] * pace * (0.95 + unit(random) * 0.1));
          if (unit(random) < 0.12) seconds += static_cast<int>(unit(random) * 180);  // a miss
          if (mispunch && j == 8) seconds += base[6];
          total += seconds;
          lap = Clock(seconds);
        }
        legs += "<leg index=\"" + std::to_string(j) + "\" laptime=\"" + lap + "\"/>";
      }
      const std::string result = dnf ? "DNF" : mispunch ? "MP" : Clock(total);
      xml += "<runner name=\"Runner " + std::to_string(c) + "-" + std::to_string(r) +
             "\" club=\"Club " + std::to_string(r % 97) + "\" result=\"" + result + "\">" + legs +
             "</runner>";
    }
    xml += "</class>";
  }
  xml += "</classes><courses>";
  for (int k = 1; k <= (classes + 1) / 2; ++k) {
    xml += "<course number=\"" + std::to_string(k) + "\" controls=\"" + std::to_string(controls) +
           "\">";
    for (int j = 1; j <= controls; ++j) {
      xml += "<control index=\"" + std::to_string(j) + "\" unit-number=\"" +
             std::to_string(31 + (j * 7 + k) % 69) + "\"/>";
    }
    xml += "</course>";
  }
  xml += "</courses></tolvaro>";
  out << xml;
}

inline std::string GeneratedEvent(int classes, int runnersPerClass, int controls) {
  std::ostringstream out;
  WriteGeneratedEvent(out, classes, runnersPerClass, controls);
  return out.str();
}

}  // namespace vesk::bench
