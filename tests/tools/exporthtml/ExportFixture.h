// A small event for the export tests, and temporary folders that clean up after themselves.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vesk::testing {

// Two classes on one course of three controls. H21 holds a skipped control (Carl), a
// disqualified leg and legs without a time (Dora), and texts that need escaping.
inline constexpr const char* kSpringCup = R"(<?xml version="1.0" encoding="UTF-8"?>
<tolvaro version="2.00" filedate="2024/05/01 10:00:00" type="application/x-tolvaro2">
<meta/>
<event name="Spring Cup" date="2024/05/01" terrain="Forest &amp; hills" filename="springcup"/>
<classes>
<class name="H21" length="5200" climb="120" controls="3" course="1">
<runner name="Anna Alm" club="OK Nord" seed="1" result="0:20:00">
<leg index="1" laptime="0:05:00"/><leg index="2" laptime="0:06:00"/><leg index="3" laptime="0:07:00"/><leg index="4" laptime="0:02:00"/></runner>
<runner name="Bert Berg" club="OK S&#252;d" result="0:22:30">
<leg index="1" laptime="0:05:30"/><leg index="2" laptime="0:08:00"/><leg index="3" laptime="0:07:00"/><leg index="4" laptime="0:02:00"/></runner>
<runner name="Carl Carr" club="IK &lt;Test&gt; &quot;A&quot;" result="MP">
<leg index="1" laptime="0:05:10"/><leg index="2" laptime="+"/><leg index="3" laptime="0:13:00"/><leg index="4" laptime="0:02:10"/></runner>
<runner name="Dora Dahl" result="DNF">
<leg index="1" laptime="0:06:00"/><leg index="2" laptime="X"/><leg index="3" laptime="-"/><leg index="4" laptime="-"/></runner>
</class>
<class name="D21" length="4100" controls="3" course="1">
<runner name="Eva Ek" club="OK Nord" result="0:25:00">
<leg index="1" laptime="0:06:00"/><leg index="2" laptime="0:07:00"/><leg index="3" laptime="0:09:00"/><leg index="4" laptime="0:03:00"/></runner>
<runner name="Frida Falk" club="&#26481;&#20140;OLC" result="0:27:00">
<leg index="1" laptime="0:07:00"/><leg index="2" laptime="0:07:30"/><leg index="3" laptime="0:09:30"/><leg index="4" laptime="0:03:00"/></runner>
</class>
</classes>
<courses><course number="1" controls="3"><control index="1" unit-number="31"/><control index="2" unit-number="32"/><control index="3" unit-number="33"/></course></courses>
</tolvaro>
)";

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  // An existing folder is no error to create_directories, so it is the two random numbers in the
  // name that keep one object's folder apart from another's.
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("vesk-exporthtml-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  // Both calls take an error code because an exception leaving a destructor would end the whole
  // test program. A folder that cannot be removed is left behind silently.
  ~TempFolder() {
    std::error_code error;
    // Entries can be removed only from a folder its owner may write to and search, so those rights
    // come back first in case a test took them away. Only the top folder is changed, and its other
    // permission bits stay.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, error);
    std::filesystem::remove_all(path_, error);
  }
  // A copy would hold the same path, and whichever object ended first would remove the folder
  // under the other.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Without a name this gives the folder itself, with no separator at the end, which joining an
  // empty name would add. The name has to be relative, since joining an absolute path drops the
  // folder.
  std::string Path(const std::string& name = std::string()) const {
    return name.empty() ? path_.string() : (path_ / name).string();
  }
  std::string Write(const std::string& name, const std::string& text) const {
    // Binary mode keeps line ends as given. The stream closes with this statement, so the file is
    // complete when its path is returned. An existing file is replaced, while a subfolder in the
    // name must already exist.
    std::ofstream(path_ / name, std::ios::binary) << text;
    return Path(name);
  }

 private:
  std::filesystem::path path_;
};

// A file that cannot be opened reads as an empty string and raises no error.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A folder or a missing path gives false, and a link is judged by what it leads to.
inline bool IsFile(const std::string& path) { return std::filesystem::is_regular_file(path); }

}  // namespace vesk::testing
