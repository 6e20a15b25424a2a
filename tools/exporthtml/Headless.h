// The export program without its window:
//   VeskExportHtml [--stylesheet FILE] [--xml] [--lang LANG] [--race N] [--max-output SIZE]
//                  [--courses FILE] [--serve [ADDRESS:]PORT] [--watch [--refresh N]]
//                  [--embargo [--startlist FILE]] FILE [OUTDIR]
// exports every class of LAPFILE as the Export button does, with progress on the error stream;
// with --serve it then serves OUTDIR over HTTP until it is ended.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace vesk {

struct HeadlessOptions {
  std::string StyleSheet;  // empty: Analysis.xsl beside the program
  bool WriteXml = false;
  std::string Language;         // the pages' language; empty: the user's
  int32_t Race = 0;             // the race of a result file of several races; 0: the first
  int64_t MaxOutputBytes = -1;  // the bound of the pages' size; -1: the export's default
  std::string CourseFile;       // a course data file (IOF XML 3.0 CourseData); empty: none
  std::string LapFile;          // a lap data file or a result file
  std::string OutputFolder;  // empty: a folder named by the event's file name, in the current one
  int ServePort = -1;  // --serve: the port to serve OUTDIR at after the export; -1: no serving
  std::string ServeAddress;     // --serve's address (loopback unless one is given)
  bool Watch = false;           // --watch: follow FILE and remake the pages that change
  int32_t RefreshSeconds = 30;  // --refresh: how often a page of --watch reloads itself
  bool Embargo = false;         // --embargo: hold split analysis back until a class has started
  std::string StartList;        // --startlist: an IOF XML 3.0 StartList giving the last starts
  bool ShowHelp = false;
  bool ShowVersion = false;
};

// Reads the arguments after the program name. On a usage error returns false and error says why.
bool ParseCommandLine(const std::vector<std::string>& Arguments, HeadlessOptions& Options,
                      std::string& Error);

std::string UsageText();

// Runs the export; returns the exit status: 0 when every page was written, 1 otherwise, after one
// line per failure on Err. ProgramFolder is where Analysis.xsl is looked for by default.
int RunHeadless(const HeadlessOptions& Options, const std::string& ProgramFolder, std::ostream& Out,
                std::ostream& Err);

// The command line as a whole: arguments after the program name.
int RunCommandLine(const std::vector<std::string>& Arguments, const std::string& ProgramFolder,
                   std::ostream& Out, std::ostream& Err);

}  // namespace vesk
