// The export that follows its file: the program runs with --watch while the test rewrites a real
// result file as an event program would (runners finishing, a copy written half, a broken file, a
// new file renamed over the old one), and after every step checks that every page is whole, shows
// the latest good data, and that only the pages whose data changed were written again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/exporthtml/ExportFixture.h"

extern char** environ;

namespace vesk {
namespace {

using testing::ReadText;
using testing::TempFolder;

namespace fs = std::filesystem;

// The program with --watch, its error stream read line by line.
class WatchingProgram {
 public:
  WatchingProgram(const std::string& file, const std::string& folder) {
    int pipeEnds[2];
    EXPECT_EQ(pipe2(pipeEnds, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = {
        VESK_EXPORTHTML_PROGRAM, "--watch", "--lang", "en", file, folder};
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    EXPECT_EQ(posix_spawn(&pid_, VESK_EXPORTHTML_PROGRAM, &actions, nullptr, argv.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    err_ = pipeEnds[0];
  }
  ~WatchingProgram() {
    if (pid_ > 0) End();
    close(err_);
  }

  // The next line of the error stream that holds Text, within ten seconds; empty when none came.
  std::string LineWith(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (line.find(text) != std::string::npos) return line;
        continue;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      pollfd fd{err_, POLLIN, 0};
      if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) return "";
      char piece[4096];
      const ssize_t n = read(err_, piece, sizeof piece);
      if (n <= 0) return "";
      buffer_.append(piece, static_cast<size_t>(n));
    }
  }

  // Ends the program as Ctrl-C does; its exit status.
  int End() {
    kill(pid_, SIGINT);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
  std::string buffer_;
};

std::map<std::string, fs::file_time_type> Times(const std::string& folder) {
  std::map<std::string, fs::file_time_type> times;
  for (const auto& entry : fs::directory_iterator(folder)) {
    times[entry.path().filename().string()] = entry.last_write_time();
  }
  return times;
}

// Writes Text in place, as a program that opens, writes and closes the file.
void WriteInPlace(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// A new file renamed over the old one, as most event programs write.
void WriteByRename(const std::string& path, const std::string& text) {
  WriteInPlace(path + ".new", text);
  fs::rename(path + ".new", path);
}

// The classes of the list, each with the page it gets and the place of its first runner's time.
struct ListedClass {
  std::string page;
  size_t timeAt = 0;  // where the digits of the first <Time> of its first result stand
};

std::vector<ListedClass> ClassesOf(const std::string& list) {
  std::vector<ListedClass> classes;
  for (size_t at = list.find("<ClassResult>"); at != std::string::npos;
       at = list.find("<ClassResult>", at + 1)) {
    const size_t name = list.find("<Name>", at) + 6;
    std::string page;
    for (const char c : list.substr(name, list.find("</Name>", name) - name)) {
      if (c != ' ') page += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const size_t time = list.find("<Time>", list.find("<Result>", at)) + 6;
    classes.push_back(ListedClass{page + ".htm", time});
  }
  return classes;
}

// A time under an hour as the pages show it.
std::string PageTime(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
  return text;
}

TEST(Watch, FollowsARealResultFileThroughAHundredRewrites) {
  TempFolder temp;
  std::string list =
      ReadText(std::string(VESK_IMPORT_DATA) + "/iof3_oribos_VeNotte-2020_2020-02-01_8classes.xml");
  const std::vector<ListedClass> classes = ClassesOf(list);
  ASSERT_GE(classes.size(), 8u);
  const std::string file = temp.Path("results.xml");
  const std::string out = temp.Path("out");
  WriteInPlace(file, list);
  WatchingProgram program(file, out);
  ASSERT_NE(program.LineWith("watching "), "") << "the watch did not start";

  const auto wholePages = [&] {
    for (const auto& entry : fs::directory_iterator(out)) {
      const std::string text = ReadText(entry.path().string());
      EXPECT_TRUE(text.ends_with("</html>\n")) << entry.path() << " is not whole";
    }
  };
  for (int step = 0; step < 100; ++step) {
    const ListedClass& changed = classes[static_cast<size_t>(step) % classes.size()];
    // A runner of the class finishes: the first result's time, a new one at every step.
    const size_t end = list.find("</Time>", changed.timeAt);
    const int seconds = 3000 + step;
    list.replace(changed.timeAt, end - changed.timeAt, std::to_string(seconds));
    const auto before = Times(out);
    switch (step % 4) {
      case 0:
        WriteInPlace(file, list);
        break;
      case 1: {
        // Half a copy, closed: it does not read, and the pages stay as they were.
        WriteInPlace(file, list.substr(0, list.size() / 2));
        ASSERT_NE(program.LineWith("could not be read"), "") << "step " << step;
        ASSERT_NE(program.LineWith(" made"), "") << "step " << step;
        wholePages();
        const auto during = Times(out);
        for (const auto& [page, time] : before) {
          if (page != "index.htm") {
            EXPECT_EQ(during.at(page), time) << page << " step " << step;
          }
        }
        EXPECT_NE(ReadText(out + "/index.htm").find("could not be read"), std::string::npos);
        WriteInPlace(file, list);
        break;
      }
      case 2:
        // A broken file between two good ones.
        WriteInPlace(file, "<?xml version=\"1.0\"?><ResultList><Broken");
        ASSERT_NE(program.LineWith("could not be read"), "") << "step " << step;
        ASSERT_NE(program.LineWith(" made"), "") << "step " << step;
        WriteByRename(file, list);
        break;
      default:
        WriteByRename(file, list);
    }
    ASSERT_NE(program.LineWith(" made"), "") << "no update at step " << step;
    wholePages();
    const auto after = Times(out);
    // The changed class's page shows the new time; no other class's page was written again.
    const std::string page = ReadText(out + "/" + changed.page);
    EXPECT_NE(page.find(PageTime(seconds)), std::string::npos) << changed.page << " step " << step;
    EXPECT_NE(after.at(changed.page), before.at(changed.page)) << changed.page << " step " << step;
    for (const ListedClass& other : classes) {
      if (other.page != changed.page) {
        EXPECT_EQ(after.at(other.page), before.at(other.page)) << other.page << " step " << step;
      }
    }
    EXPECT_EQ(ReadText(out + "/index.htm").find("could not be read"), std::string::npos)
        << "step " << step;
  }
  EXPECT_EQ(program.End(), 0);
}

}  // namespace
}  // namespace vesk
