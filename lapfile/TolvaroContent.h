// What a lap data file holds, read in one pass over the document and kept until the document is
// known to be well formed; only then is it applied to the system root, in document order, as the
// file's tree would be read. Runners are kept as the records they become; classes and courses as
// their values. A fault met while reading (a number beyond 32 bits, a node that is no element
// where only elements may stand, a leg the runner cannot hold) is kept where the reading of the
// tree would raise it: reading a container first checks that all its children are elements, so a
// stray node inside <meta>, <class>, <courses> or <course> outranks any fault further inside.
#pragma once

#include <vesk/clsVeskCourseData.h>
#include <vesk/clsVeskRunnerData.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "text/Fault.h"

namespace vesk {

using TolvaroFault = std::optional<Fault>;  // the fault, at its line

// <event>: its attributes in document order, trimmed.
struct TolvaroEvent {
  std::vector<std::pair<std::string, std::string>> values;
  TolvaroFault fault;  // raised before any value is set
};

// <meta>: one entry per child, then the fault.
struct TolvaroMeta {
  struct File {
    std::string type, application, date, userName;
    bool hasDate = false;
  };
  std::vector<File> files;
  TolvaroFault fault;
};

// One child of <classes>: a class and the runners read into it, then its fault.
struct TolvaroClass {
  bool registers = true;  // false: the fault comes before the class is registered
  std::string name, fileName;
  int32_t length = 0, climb = 0, controlCount = 0, courseNum = 0, cutOffRank = 0;
  std::vector<std::shared_ptr<clsVeskRunnerData>> runners;
  TolvaroFault fault;
};

struct TolvaroClasses {
  size_t childCount = 0;  // every child, also those after a fault: progress counts them all
  std::vector<TolvaroClass> classes;
};

// One child of <courses>: the course with its number and control count, the controls read, then
// its fault.
struct TolvaroCourse {
  struct Control {
    int32_t position, unitNumber;
    long line;
  };
  std::shared_ptr<clsVeskCourseData> record;  // nullptr: the fault comes before registering it
  std::vector<Control> controls;
  TolvaroFault fault;
};

struct TolvaroCourses {
  std::vector<TolvaroCourse> courses;
  TolvaroFault fault;  // a child that is no element: raised before any course is read
};

using TolvaroPart = std::variant<TolvaroEvent, TolvaroMeta, TolvaroClasses, TolvaroCourses>;

struct TolvaroContent {
  bool isTolvaro = false;          // the root element is <tolvaro>
  std::string fileDate;            // the root's filedate, trimmed; empty when it has none
  TolvaroFault fault;              // the filedate could not be read
  std::vector<TolvaroPart> parts;  // the root's children that are read, in document order
};

}  // namespace vesk
