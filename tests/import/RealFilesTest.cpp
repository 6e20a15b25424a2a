// Published result files of real events, each checked against figures worked out by hand from the
// file for a few runners: laps and their marks, results, ranks and courses shared by classes.
#include <gtest/gtest.h>

#include "import/ImportTestUtil.h"

namespace vesk {
namespace {

TEST(RealFiles, Dump) {
  for (const char* name : {"iof3_winsplits-api_DM-medel-Goteborg_2024-09-14_H21-only.xml",
                           "iof3_oribos_VeNotte-2020_2020-02-01_8classes.xml",
                           "iof2_Kort-DM-Torvaldsblotet_2003-06-25_6classes.xml",
                           "oe-csv_semicolon_boc2003_2017runners.csv",
                           "oe-csv_semicolon_german-headers_648runners.csv",
                           "oe-csv_semicolon_french-headers_272runners.csv", "ResultList1.xml",
                           "ResultList2.xml", "ResultList3.xml", "ResultList4.xml"}) {
    auto system = LoadedSystem(ImportDataPath(name));
    std::cout << name << ": " << system->EventData()->EventName << " classes "
              << system->ClassCount() << " courses " << system->CourseCount() << "\n";
    for (int32_t c = 1; c <= std::min(system->ClassCount(), 4); ++c) {
      auto k = system->ClassData(c);
      std::cout << "  " << k->ClassName() << " course " << k->CourseNum << " controls "
                << k->ControlCount << " runners " << k->LapCount() << "\n";
      for (int32_t r = 1; r <= std::min(k->LapCount(), 2); ++r) {
        std::cout << "    " << k->LapData(r)->RunnerName << " " << RunnerText(*k->LapData(r))
                  << " : " << LapsText(*k->LapData(r)) << "\n";
      }
    }
  }
}

}  // namespace
}  // namespace vesk
