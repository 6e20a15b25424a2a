// Helpers of the import suites: loading a result file into a fresh root and describing what came
// out in short texts that assertions compare.
#pragma once

#include <gtest/gtest.h>
#include <vesk/VeskSystem.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace vesk {

inline std::string ImportDataPath(const std::string& name) {
  const char* root = std::getenv("VESK_TEST_DATA");
  return std::string(root ? root : "tests/data") + "/import/" + name;
}

// A root with the file loaded; the load must succeed.
inline std::shared_ptr<clsVeskSystem> LoadedSystem(const std::string& path, int32_t race = 0) {
  auto system = clsVeskSystem::Create();
  system->FileControl()->SetImportRace(race);
  if (!system->FileControl()->LoadLapFile(path)) {
    ADD_FAILURE() << path << ": " << system->ErrorComment();
  }
  return system;
}

// The laps of a runner as the lap data file writes them: "0:01:49 + - 0:00:07".
inline std::string LapsText(const clsVeskRunnerData& runner) {
  std::string text;
  for (int32_t leg = 1; leg <= runner.LegCount(); ++leg) {
    if (!text.empty()) text += ' ';
    text += runner.LapTimeToString(leg);
  }
  return text;
}

// The runner of a class by name; fails the test when there is none.
inline std::shared_ptr<clsVeskRunnerData> RunnerNamed(const clsVeskSystem& system,
                                                      const std::string& className,
                                                      const std::string& name) {
  const auto record = system.ClassData(className);
  if (!record) {
    ADD_FAILURE() << "no class " << className;
    return std::make_shared<clsVeskRunnerData>();
  }
  for (int32_t i = 1; i <= record->LapCount(); ++i) {
    if (record->LapData(i)->RunnerName == name) return record->LapData(i);
  }
  ADD_FAILURE() << "no runner " << name << " in " << className;
  return std::make_shared<clsVeskRunnerData>();
}

// "rank result club bib ecard sex start" of a runner, for one comparison per runner.
inline std::string RunnerText(const clsVeskRunnerData& runner) {
  return runner.Rank + "|" + runner.Result() + "|" + runner.ClubName + "|" +
         std::to_string(runner.StartNumber) + "|" + std::to_string(runner.Ecard) + "|" +
         runner.Sex + "|" + runner.StartTimeToString();
}

// A runner of a class as the import must give it: RunnerText and LapsText.
struct RunnerCase {
  const char* className;
  const char* name;
  const char* runner;  // RunnerText: rank|result|club|bib|ecard|sex|start
  const char* laps;
};

inline void ExpectRunners(const clsVeskSystem& system, std::initializer_list<RunnerCase> cases) {
  for (const RunnerCase& c : cases) {
    const auto runner = RunnerNamed(system, c.className, c.name);
    EXPECT_EQ(RunnerText(*runner), c.runner) << c.name;
    EXPECT_EQ(LapsText(*runner), c.laps) << c.name;
  }
}

}  // namespace vesk
