/*
 * Runs one conversion from argument list to exit status. RunConvert first checks the whole command
 * line, then reads the course data if asked for, loads IN, applies the course data, and ends with
 * either the summary of --check or the writing of OUT. Each stage returns on failure, so OUT is
 * not touched until everything before it has succeeded. ProgressLine listens to the load and
 * reports to the error stream, which leaves the output stream to the help, the version and the
 * summary.
 */
#include "tools/convert/Convert.h"

#include <vesk/VeskSystem.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "foundation/TextHelpers.h"
#include "import/IofXml3Writer.h"
#include "tools/common/CommandLine.h"
#include "tools/common/CourseDataOption.h"
#include "tools/common/LoadWarnings.h"
#include "tools/common/RaceOption.h"

namespace vesk {
namespace {

constexpr const char* kProgram = "VeskConvert";

// Progress of the read, as whole tens of percent on the error stream.
class ProgressLine : public clsVeskFileManagerEvents {
 public:
  explicit ProgressLine(std::ostream& err) : err_(err) {}
  void LoadStart() override {}
  void Progress(int32_t Percent) override {
    // Prints once per step of ten, with the percentage as it came: after 10, a 14 is silent and a
    // 37 prints "37%".
    if (Percent / 10 == shown_ / 10) return;
    shown_ = Percent;
    err_ << kProgram << ": reading " << Percent << "%\n";
  }
  // The outcome is taken from the return value of LoadLapFile instead.
  void LoadFinish(bool /*SuccessFlag*/) override {}

 private:
  std::ostream& err_;
  // Starts one step below zero, so that the first report prints even at 0%; starting at 0 would
  // swallow 0 to 9.
  int32_t shown_ = -10;
};

}  // namespace

std::string ConvertUsageText() {
  // The std::string must come first: two plain character pointers cannot be joined with +.
  return std::string("Usage: ") + kProgram +
         " [--race N] [--courses FILE] IN OUT\n"
         "       " +
         kProgram +
         " [--race N] [--courses FILE] --check IN\n"
         "Reads IN, a lap data file (.tvx), an IOF XML 3.0 or 2.0.3 result list, a result export\n"
         "of OE/OS (CSV) or a SportIdent HTML split list, and writes OUT: a lap data file when\n"
         "OUT ends in .tvx, an IOF XML 3.0 result list when it ends in .xml. Every repair made\n"
         "while reading a result file is listed on the error stream.\n"
         "\n"
         "  --check         read IN, list every repair and a summary, and write nothing\n"
         "  --race N        of a result file of several races, read race N (default: the\n"
         "                  first)\n"
         "  --courses FILE  give the classes without length and climb those of their course\n"
         "                  in FILE, an IOF XML 3.0 CourseData file as course setting\n"
         "                  programs export it\n"
         "  --help          show this text\n"
         "  --version       show the version\n"
         "\n"
         "Progress goes to the error stream; the exit status is 0 when OUT was written (with\n"
         "--check: when IN was read), 1 otherwise.\n";
}

int RunConvert(const std::vector<std::string>& Arguments, std::ostream& Out, std::ostream& Err) {
  std::vector<std::string> paths;
  int32_t race = 0;
  std::string courseFile;
  bool check = false;
  std::string error;
  // Stops at the first bad argument, whose message is the one reported. --help and --version
  // return as soon as they are met, whatever follows them.
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& a = Arguments[i];
    if (a == "--help" || a == "-h") {
      Out << ConvertUsageText();
      return kExitSuccess;
    }
    if (a == "--version") {
      Out << VersionLine(kProgram) << "\n";
      return kExitSuccess;
    }
    if (a == "--check") {
      check = true;
    } else if (IsRaceOption(a)) {
      // For the form "--race N" this also moves i on to the number, so the loop does not take it
      // for a path.
      if (!ReadRaceOption(Arguments, i, race, error)) break;
    } else if (a == "--courses" || a.starts_with("--courses=")) {
      if (a == "--courses" && i + 1 < Arguments.size()) {
        courseFile = Arguments[++i];
      } else if (a != "--courses") {
        // Cuts at the first "=", so a file name may itself contain one.
        courseFile = a.substr(a.find('=') + 1);
      }
      // Catches "--courses=" with nothing behind it.
      if (courseFile.empty()) {
        error = "--courses needs a file";
        break;
      }
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" does not come here; it counts as a path.
      error = "unknown option " + a;
      break;
    } else {
      paths.push_back(a);
    }
  }
  // Counted after the loop because --check may also stand behind the paths.
  const size_t wanted = check ? 1 : 2;
  if (error.empty() && paths.size() != wanted) {
    error = check ? "--check takes IN alone" : "give IN and OUT";
  }
  // With any other number of paths there may be no paths[1] to look at, and the extension stays
  // empty.
  const std::string extension = paths.size() == 2 ? GetFileExtension(paths[1]) : "";
  if (error.empty() && !check && extension != "tvx" && extension != "xml") {
    error = paths[1] + ": the name must end in .tvx or .xml";
  }
  if (error.empty() && !check) {
    // Writing OUT replaces it: when it is IN, the event would be lost on any failure.
    std::error_code same;
    // The text comparison also works for files that do not exist; equivalent finds one file under
    // two names, such as a link. With the error code it returns false instead of throwing when OUT
    // is not there yet.
    if (paths[0] == paths[1] || std::filesystem::equivalent(paths[0], paths[1], same)) {
      error = paths[1] + ": OUT is IN; write to another file";
    }
  }
  // Past this line there are exactly as many paths as wanted, and without --check the extension is
  // tvx or xml.
  if (!error.empty()) return UsageError(Err, kProgram, error);

  // Read before IN: a course data file that cannot be read costs no load, and nothing is written.
  std::optional<IofCourseData> courses;
  if (!courseFile.empty()) {
    courses = ReadCourseDataOption(courseFile, race, kProgram, Err);
    if (!courses) return kExitFailure;
  }

  const auto system = clsVeskSystem::Create();
  system->MetaData()->CreateApplication = kProgram;
  const auto progress = std::make_shared<ProgressLine>(Err);
  // The listener and the race must be set before LoadLapFile, which does the reading.
  system->FileControl()->Connect(progress);
  // Still 0 when --race was not given; ReadRaceOption accepts only numbers from 1 up, so the two
  // cases cannot be confused.
  system->FileControl()->SetImportRace(race);
  if (!system->FileControl()->LoadLapFile(paths[0])) {
    return Failure(Err, kProgram, LoadErrorText(paths[0], system->ErrorComment()));
  }
  const size_t warnings = PrintLoadWarnings(*system->FileControl(), Err, kProgram, paths[0]);
  // Done before the branch below, so --check goes through the same step as a conversion.
  if (courses) ApplyCourseData(*system, *courses, courseFile, kProgram, Err);
  if (check) {
    // Classes are numbered from 1. The sum is 64 bits wide, so adding up the classes cannot
    // overflow.
    int64_t runners = 0;
    for (int32_t i = 1; i <= system->ClassCount(); ++i) runners += system->ClassData(i)->LapCount();
    // Gives a line such as "in.xml: 2 classes, 57 runners, 1 warning"; the warnings counted are
    // those of the load alone.
    Out << paths[0] << ": " << system->ClassCount()
        << (system->ClassCount() == 1 ? " class, " : " classes, ") << runners
        << (runners == 1 ? " runner, " : " runners, ") << WarningCountText(warnings) << "\n";
    return kExitSuccess;
  }
  Err << kProgram << ": writing " << paths[1] << "\n";
  bool written = false;
  Fault fault;
  if (extension == "tvx") {
    written = system->FileControl()->SaveLapFile(paths[1]);
    // SaveLapFile reports only success or failure, so the fault is made here; the XML writer is
    // handed fault to fill in.
    if (!written) fault = Fault::Of("cannot write the file").InFile(paths[1]);
  } else {
    written = SaveIofXml3File(*system, paths[1], fault);
  }
  if (!written) return Failure(Err, kProgram, FormatFault(fault));
  return kExitSuccess;
}

}  // namespace vesk
