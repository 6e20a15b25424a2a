/*
 * Takes the export from the command line to an exit status. RunCommandLine has ParseCommandLine
 * fill a HeadlessOptions and passes it to RunHeadless, which checks the inputs, loads the event,
 * settles the output folder and then either exports once, serving the folder afterwards if asked,
 * or hands over to the watch. The steps run from cheap to costly, and the folder is made only
 * after the checks that can refuse the export. Results go to Out and complaints to Err, so that a
 * script can read the page paths alone.
 */
#include "tools/exporthtml/Headless.h"

#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskMetaData.h>
#include <vesk/clsVeskSystem.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "foundation/TextHelpers.h"
#include "import/IofStartList.h"
#include "tools/common/CommandLine.h"
#include "tools/common/CourseDataOption.h"
#include "tools/common/LoadWarnings.h"
#include "tools/common/RaceOption.h"
#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/PageTexts.h"
#include "tools/exporthtml/ServeAddress.h"
#include "tools/exporthtml/ServeUntilSignal.h"
#include "tools/exporthtml/StyleSheetLocation.h"
#include "tools/exporthtml/WatchExport.h"

namespace vesk {
namespace {

// Begins the messages on Err and names the program in the usage and version texts. It is also
// stored as CreateApplication in the metadata of the loaded event, so a new name shows there too.
constexpr const char* kProgram = "VeskExportHtml";

// A size in bytes: digits with an optional suffix K, M or G (powers of 1024).
bool ReadByteSize(const std::string& text, int64_t& bytes) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // At least one digit has to come first, so "G" alone and "-1" are refused; a minus sign
  // therefore cannot ask for the export's default, which -1 stands for in HeadlessOptions.
  if (digits == 0 || digits > 12) return false;
  const std::string suffix = text.substr(digits);
  int shift = 0;
  if (suffix == "K" || suffix == "k") {
    shift = 10;
  } else if (suffix == "M" || suffix == "m") {
    shift = 20;
  } else if (suffix == "G" || suffix == "g") {
    shift = 30;
  } else if (!suffix.empty()) {
    return false;
  }
  // "500M" becomes 500 << 20 = 524288000 and "2G" becomes 2 << 30 = 2147483648.
  bytes = std::stoll(text.substr(0, digits)) << shift;
  return true;
}

// Progress on the error stream, the path of every page written on the output stream.
class ProgressLines : public ExportObserver {
 public:
  // Keeps references only, so both streams have to outlive the observer. Each line is flushed, so
  // that a program reading through a pipe sees a page as soon as it is reported.
  ProgressLines(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void ClassStarted(int32_t Index, int32_t Count, const std::string& Name) override {
    err_ << "class " << Index << "/" << Count << ": " << TerminalText(Name) << "\n" << std::flush;
  }
  void PageWritten(const std::string& Path) override { out_ << Path << "\n" << std::flush; }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

// The language list is asked for rather than written out, and the error for a wrong --lang names
// the same list. The defaults in the text are plain words: the 30 of --refresh repeats
// HeadlessOptions::RefreshSeconds, and the two have to be changed together.
std::string UsageText() {
  return std::string("Usage: ") + kProgram +
         " [--stylesheet FILE] [--xml] [--lang LANG] [--race N] [--max-output SIZE]\n"
         "       [--courses FILE] [--serve [ADDRESS:]PORT] [--watch [--refresh N]]\n"
         "       [--embargo [--startlist FILE]] FILE [OUTDIR]\n"
         "Writes one page per class of FILE into OUTDIR. FILE is a lap data file (.tvx), an IOF\n"
         "XML 3.0 or 2.0.3 result list, a result export of OE/OS (CSV) or a SportIdent HTML\n"
         "split list. What had to be repaired in a result file is listed on the error stream.\n"
         "With no arguments the program opens its window.\n"
         "\n"
         "  --stylesheet FILE  the XSLT style sheet (default: Analysis.xsl beside the program,\n"
         "                     else in the installation's share/VeskSystem folder)\n"
         "  --xml              also write each class's analysis document as <file name>.xml\n"
         "  --lang LANG        the pages' language: " +
         PageLanguageList() +
         "\n"
         "                     (default: the user's language where the pages speak it, else en)\n"
         "  --race N           of a result file of several races, read race N (default: the "
         "first)\n"
         "  --max-output SIZE  refuse an export whose pages would take more than SIZE bytes\n"
         "                     (a suffix K, M or G counts in 1024s; 0: no bound; default 2G)\n"
         "  --courses FILE     the courses of an IOF XML 3.0 CourseData file, as course setting\n"
         "                     programs export them: classes without length and climb get\n"
         "                     their course's, and the analysis of a class whose course has\n"
         "                     every leg's length in it gives each lap's pace (s/km)\n"
         "  --serve [ADDRESS:]PORT\n"
         "                     after the export, serve OUTDIR over HTTP until Ctrl-C, on\n"
         "                     127.0.0.1 unless ADDRESS is given (0.0.0.0: every interface,\n"
         "                     for phones on the local network)\n"
         "  --watch            after the export, follow FILE while the race runs: whenever it\n"
         "                     is rewritten, remake the pages whose data changed, until Ctrl-C\n"
         "  --refresh N        with --watch, pages reload themselves every N seconds (default\n"
         "                     30)\n"
         "  --embargo          hold a class's split analysis back (its results stay) until its\n"
         "                     last runner has started, by the start times of FILE; a class\n"
         "                     without start times stays held\n"
         "  --startlist FILE   with --embargo, take the last starts from an IOF XML 3.0\n"
         "                     StartList\n"
         "  --help             show this text\n"
         "  --version          show the version\n"
         "\n"
         "OUTDIR defaults to a folder named by the event's file name in the current folder.\n"
         "The paths of the pages written go to the output stream, progress to the error stream;\n"
         "the exit status is 1 when any page failed.\n";
}

// Goes through the arguments once, storing option values as they come and collecting the rest as
// positional; rules between options are checked after the loop, so their order on the command line
// does not matter. After a false return Options may be partly filled and is not to be used.
bool ParseCommandLine(const std::vector<std::string>& Arguments, HeadlessOptions& Options,
                      std::string& Error) {
  Options = HeadlessOptions();
  std::vector<std::string> positional;
  bool refreshGiven = false;
  bool optionsEnd = false;
  for (size_t i = 0; i < Arguments.size(); ++i) {
    const std::string& a = Arguments[i];
    // The value of option name, which a is: "--name VALUE" or "--name=VALUE"; false when the
    // value is missing.
    const auto value = [&](std::string_view name, const char* what, std::string& out) {
      // Relies on is(name) having matched a. In "--lang=en" the name has 6 characters, so the
      // value starts at 7, after the "=". A value may be empty here; options that cannot take one
      // test for it themselves.
      if (a != name) {
        out = a.substr(name.size() + 1);
        return true;
      }
      if (i + 1 >= Arguments.size()) {
        Error = std::string(name) + " needs " + what;
        return false;
      }
      // Advancing i consumes the value, so that the loop does not read it again as an option or a
      // file.
      out = Arguments[++i];
      return true;
    };
    // The "=" has to follow the name directly: "--language" is thus no form of "--lang" and ends
    // up as an unknown option.
    const auto is = [&](std::string_view name) {
      return a == name || (a.starts_with(name) && a.size() > name.size() && a[name.size()] == '=');
    };
    // A lone "-" and an empty argument count as positional too; the empty one is refused after the
    // loop. Once "--" was seen, a file named "-x.tvx" can be given.
    if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
      positional.push_back(a);
    } else if (a == "--") {
      optionsEnd = true;
    } else if (a == "--help" || a == "-h") {
      Options.ShowHelp = true;
    } else if (a == "--version") {
      Options.ShowVersion = true;
    } else if (a == "--xml") {
      Options.WriteXml = true;
    } else if (is("--stylesheet")) {
      if (!value("--stylesheet", "a file", Options.StyleSheet)) return false;
    } else if (is("--lang")) {
      if (!value("--lang", "a language", Options.Language)) return false;
      if (!IsPageLanguage(Options.Language)) {
        Error = "--lang needs one of " + PageLanguageList() + ", not \"" + Options.Language + "\"";
        return false;
      }
    } else if (IsRaceOption(a)) {
      if (!ReadRaceOption(Arguments, i, Options.Race, Error)) return false;
    } else if (is("--courses")) {
      if (!value("--courses", "a file", Options.CourseFile)) return false;
      // "--courses=" arrives here. An empty CourseFile means that no option was given, so without
      // this test the request would be dropped without a word.
      if (Options.CourseFile.empty()) {
        Error = "--courses needs a file";
        return false;
      }
    } else if (is("--max-output")) {
      std::string size;
      if (!value("--max-output", "a size", size)) return false;
      if (!ReadByteSize(size, Options.MaxOutputBytes)) {
        Error = "--max-output needs a size such as 500M or 2G, not \"" + size + "\"";
        return false;
      }
    } else if (a == "--embargo") {
      Options.Embargo = true;
    } else if (is("--startlist")) {
      if (!value("--startlist", "a file", Options.StartList)) return false;
      if (Options.StartList.empty()) {
        Error = "--startlist needs a file";
        return false;
      }
    } else if (a == "--watch") {
      Options.Watch = true;
    } else if (is("--refresh")) {
      std::string seconds;
      if (!value("--refresh", "N", seconds)) return false;
      char* end = nullptr;
      const long n = std::strtol(seconds.c_str(), &end, 10);
      // strtol leaves end at the first character it could not use, so "30s" fails on the "s". The
      // upper bound, one day, also catches numbers too big for a long, which strtol turns into its
      // largest value, and makes the cast below lossless.
      if (seconds.empty() || *end != '\0' || n < 1 || n > 86400) {
        Error = "--refresh needs a number of seconds from 1 to 86400: " + seconds;
        return false;
      }
      Options.RefreshSeconds = static_cast<int32_t>(n);
      // RefreshSeconds holds 30 from the start, so its value cannot tell whether the option was
      // given; the check against --watch needs this flag.
      refreshGiven = true;
    } else if (is("--serve")) {
      std::string at;
      if (!value("--serve", "[ADDRESS:]PORT", at)) return false;
      if (!ReadServeAddress(at, Options.ServeAddress, Options.ServePort, Error)) return false;
    } else {
      Error = "unknown option " + a;
      return false;
    }
  }
  // Leaves before the checks for a file, so that --help alone is a valid command line. A bad
  // option anywhere in the arguments has already ended the loop with an error.
  if (Options.ShowHelp || Options.ShowVersion) return true;
  if (positional.empty()) {
    Error = "no lap data file given";
    return false;
  }
  if (positional.size() > 2) {
    Error = "too many arguments: " + positional[2];
    return false;
  }
  if (refreshGiven && !Options.Watch) {
    Error = "--refresh goes with --watch";
    return false;
  }
  if (!Options.StartList.empty() && !Options.Embargo) {
    Error = "--startlist goes with --embargo";
    return false;
  }
  Options.LapFile = positional[0];
  if (positional.size() == 2) Options.OutputFolder = positional[1];
  // An empty OutputFolder stands for the default folder, so an empty second argument, as from an
  // unset shell variable, is refused rather than taken for that default.
  if (Options.LapFile.empty() || (positional.size() == 2 && Options.OutputFolder.empty())) {
    Error = "an empty path was given";
    return false;
  }
  return true;
}

int RunHeadless(const HeadlessOptions& Options, const std::string& ProgramFolder, std::ostream& Out,
                std::ostream& Err) {
  if (Options.ShowHelp) {
    Out << UsageText();
    return kExitSuccess;
  }
  if (Options.ShowVersion) {
    Out << VersionLine(kProgram) << "\n";
    return kExitSuccess;
  }
  std::string styleSheet = Options.StyleSheet;
  // Only the default is searched for; a style sheet named by the user is used or refused, with no
  // falling back. When the search fails, the places tried are listed so that the user can see
  // where to put the file.
  if (styleSheet.empty()) {
    styleSheet = FindStyleSheet(ProgramFolder);
    if (styleSheet.empty()) {
      Err << kProgram << ": style sheet Analysis.xsl not found; looked for";
      for (const std::string& candidate : StyleSheetCandidates(ProgramFolder)) {
        Err << " " << candidate;
      }
      Err << "\n";
      return kExitFailure;
    }
  } else {
    // With an error_code, is_regular_file returns false instead of throwing, so a folder, a
    // missing file and an unreadable path all get the same message.
    std::error_code error;
    if (!std::filesystem::is_regular_file(styleSheet, error)) {
      Err << kProgram << ": style sheet " << styleSheet << ": no such file\n";
      return kExitFailure;
    }
  }

  // Read before the event: a course data file that cannot be read costs no load.
  std::optional<IofCourseData> courses;
  if (!Options.CourseFile.empty()) {
    courses = ReadCourseDataOption(Options.CourseFile, Options.Race, kProgram, Err);
    if (!courses) return kExitFailure;
  }

  ExportEmbargo embargo;
  embargo.On = Options.Embargo;
  if (!Options.StartList.empty()) {
    // A start list that cannot be read ends the run here. Going on without it would apply the
    // embargo by other start times than the user asked for.
    try {
      embargo.LastStarts = LastStartsOfStartList(Options.StartList);
    } catch (const FaultError& e) {
      return Failure(Err, kProgram, e.what());
    }
  }
  // Used by the first load and by each reload of the watch, so that both read the same race in the
  // same way. The race has to be set before LoadLapFile, which reads the file.
  const auto loadInto = [&](clsVeskSystem& system) {
    system.MetaData()->CreateApplication = kProgram;
    system.FileControl()->SetImportRace(Options.Race);
    return system.FileControl()->LoadLapFile(Options.LapFile, VESK_FILETYPE_AUTODETECT,
                                             VESK_LOADMODE_NORMAL);
  };
  const auto system = clsVeskSystem::Create();
  if (!loadInto(*system)) {
    return Failure(Err, kProgram, LoadErrorText(Options.LapFile, system->ErrorComment()));
  }
  // Taken from the first load only; the lambda below keeps this count and is called on the ways
  // out that follow the load where the number is still of interest.
  const size_t warnings = PrintLoadWarnings(*system->FileControl(), Err, kProgram, Options.LapFile);
  // The count comes last, where it is seen after the progress of the export.
  const auto countWarnings = [&] {
    if (warnings > 0) {
      Err << kProgram << ": " << Options.LapFile << ": " << WarningCountText(warnings)
          << " while reading (listed above)\n";
    }
  };

  std::string folder = Options.OutputFolder;
  if (folder.empty()) {
    // SafePathStep keeps the event's name from leading out of the current folder. With no such
    // name, "runs/club.tvx" gives "club".
    folder = SafePathStep(system->EventData()->FileName);
    // An event without a file name is named after the lap data file.
    if (folder.empty()) folder = std::filesystem::path(Options.LapFile).stem().string();
    // SafePathStep has already turned names of dots into underscores, so this guards the name
    // taken from the lap file's stem, and the case that both are empty.
    if (folder.empty() || folder == "." || folder == "..") folder = "export";
  }
  ExportOptions exportOptions;
  if (courses) {
    // match is a reference into the returned container, which lives as long as the loop, so the
    // leg lengths can be moved out rather than copied. A course without them gets no entry in
    // LegLengths.
    for (auto& [course, match] :
         ApplyCourseData(*system, *courses, Options.CourseFile, kProgram, Err)) {
      if (!match.LegMetres.empty()) exportOptions.LegLengths[course] = std::move(match.LegMetres);
    }
  }
  exportOptions.Embargo = embargo;
  exportOptions.Language = Options.Language;
  exportOptions.StyleSheetPath = styleSheet;
  exportOptions.WriteXml = Options.WriteXml;
  // -1 leaves the bound that ExportOptions brings along; 0 is passed on, since it is a request of
  // its own: no bound.
  if (Options.MaxOutputBytes >= 0) exportOptions.MaxOutputBytes = Options.MaxOutputBytes;
  // Refused before the folder is made: nothing at all is written.
  if (const auto tooLarge = OutputBoundFailure(*system, exportOptions)) {
    Err << kProgram << ": " << Options.LapFile << ": " << tooLarge->Reason << "\n";
    countWarnings();
    return kExitFailure;
  }
  folder = ExportFolderPath(folder);
  MakeFolderPath(folder);
  // MakeFolderPath reports nothing, so the folder itself is asked for. One that existed before
  // passes as well.
  if (!FolderExists(folder)) {
    Err << kProgram << ": " << folder << ": the folder cannot be created\n";
    return kExitFailure;
  }

  std::optional<ServeOptions> serve;
  // An empty serve means no serving, both for the watch and for the plain export; -1 is the port's
  // value when --serve was not given.
  if (Options.ServePort >= 0) {
    serve.emplace();
    serve->Folder = folder;
    serve->Address = Options.ServeAddress;
    serve->Port = Options.ServePort;
  }
  if (Options.Watch) {
    // Called before the watch, which returns only when following the file is over; the count would
    // otherwise appear long after the warnings it refers to.
    countWarnings();
    exportOptions.Live.RefreshSeconds = Options.RefreshSeconds;
    // Each new reading of the file: its repairs counted, its courses given their lengths again.
    const EventLoader load = [&](std::string& reason) -> std::shared_ptr<clsVeskSystem> {
      // A fresh system for each reading: when the load fails, the one in use is untouched, and the
      // caller gets a null pointer with the reason.
      auto next = clsVeskSystem::Create();
      if (!loadInto(*next)) {
        reason = LoadErrorText(Options.LapFile, next->ErrorComment());
        return nullptr;
      }
      if (courses) {
        // The messages about courses were printed after the first load; here they go into a stream
        // that is thrown away, so that they do not come again with each rewrite of the file.
        std::ostringstream quiet;
        ApplyCourseData(*next, *courses, Options.CourseFile, kProgram, quiet);
      }
      return next;
    };
    // load refers to locals of this function, among them courses and loadInto, so it must not be
    // called after this return.
    return WatchAndExport(system, load, Options.LapFile, folder, exportOptions, serve, kProgram,
                          Out, Err);
  }
  ProgressLines progress(Out, Err);
  const auto failures = ExportAllClasses(*system, folder, exportOptions, &progress);
  countWarnings();
  // An event without classes can bring back an empty failure list, which would otherwise end as a
  // success with no page written.
  if (system->ClassCount() == 0) {
    Err << kProgram << ": " << Options.LapFile << ": the event has no class\n";
    return kExitFailure;
  }
  if (!failures.empty()) {
    for (const ExportFailure& f : failures) {
      // Index 0 marks a failure that belongs to no single class, so there is no name to print;
      // classes count from 1.
      if (f.ClassIndex == 0) {
        Err << kProgram << ": " << f.Reason << "\n";
      } else {
        Err << kProgram << ": class " << TerminalText(f.ClassName) << ": " << TerminalText(f.Reason)
            << "\n";
      }
    }
    Err << kProgram << ": " << failures.size() << " of " << system->ClassCount()
        << " classes failed\n";
    return kExitFailure;
  }
  // Reached only when no failure was reported, so a partly failed export is not served. The
  // server's result then becomes the exit status.
  if (serve) return ServeUntilSignal(*serve, kProgram, Err);
  return kExitSuccess;
}

// A usage error ends here, before any file is opened; its exit status comes from UsageError, the
// others from RunHeadless.
int RunCommandLine(const std::vector<std::string>& Arguments, const std::string& ProgramFolder,
                   std::ostream& Out, std::ostream& Err) {
  HeadlessOptions options;
  std::string error;
  if (!ParseCommandLine(Arguments, options, error)) {
    return UsageError(Err, kProgram, error);
  }
  return RunHeadless(options, ProgramFolder, Out, Err);
}

}  // namespace vesk
