/*
 * Writes and reads real files in temporary folders to check what an atomic write leaves behind:
 * the content, the mode, the links and the number of files. New content goes into a temporary file
 * that then takes the place of the target, so several tests count folder entries to see that none
 * is left. Small helpers prepare and inspect files with plain streams and system calls,
 * independent of the code under test.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "envutil.h"
#include "platform/AtomicFile.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

std::string Content(const fs::path& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const fs::path& path) {
  // Zeroed, so that a path lstat cannot find gives mode 0. lstat describes a link itself and does
  // not follow it.
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

void Make(const fs::path& path, const std::string& content, mode_t mode) {
  // The unnamed stream closes at the end of this statement, so the content is written before chmod
  // can take the write permission away.
  std::ofstream(path) << content;
  ::chmod(path.c_str(), mode);
}

TEST(AtomicFileTest, ARewrittenFileKeepsItsModeAndAReadOnlyOneIsRefused) {
  testing::TempFolder folder;
  const fs::path kept = folder.path() / "kept.tvx";
  Make(kept, "old", 0640);
  Fault error;
  ASSERT_TRUE(WriteFileAtomically(kept, "new", error)) << error;
  EXPECT_EQ(Content(kept), "new");
  EXPECT_EQ(ModeOf(kept), 0640u);

  const fs::path readOnly = folder.path() / "read-only.tvx";
  // Renaming over a file needs write permission for its folder, not for the file, so the mode 0444
  // alone would not stop a replacement.
  Make(readOnly, "old", 0444);
  EXPECT_FALSE(WriteFileAtomically(readOnly, "new", error));
  EXPECT_NE(FormatFault(error).find("read-only"), std::string::npos) << error;
  EXPECT_EQ(Content(readOnly), "old");
  EXPECT_EQ(ModeOf(readOnly), 0444u);
  // The two event files and nothing else: neither the successful nor the refused write left a
  // temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(AtomicFileTest, ALinkIsFollowedAndItsTargetReplacedBesideIt) {
  testing::TempFolder folder;
  fs::create_directory(folder.path() / "real");
  const fs::path target = folder.path() / "real" / "event.tvx";
  Make(target, "old", 0600);
  const fs::path link = folder.path() / "link.tvx";
  fs::create_symlink(target, link);
  Fault error;
  ASSERT_TRUE(WriteFileAtomically(link, "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Content(target), "new");
  EXPECT_EQ(ModeOf(target), 0600u);
  // A rename works only within one file system, so the temporary file belongs in the target's
  // folder. One entry there shows that it is gone again.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "real"), fs::directory_iterator()),
            1);
}

TEST(AtomicFileTest, NotFollowingALinkReplacesTheLinkItself) {
  testing::TempFolder folder;
  fs::create_directory(folder.path() / "outside");
  const fs::path target = folder.path() / "outside" / "notes.txt";
  Make(target, "mine", 0600);
  fs::create_directory(folder.path() / "out");
  const fs::path link = folder.path() / "out" / "page.htm";
  // A relative link is resolved from the folder that holds it, here from out, not from the working
  // directory.
  fs::create_symlink("../outside/notes.txt", link);
  Fault error;
  AtomicWriteOptions options;
  // With links followed, the page would go into notes.txt, outside the output folder.
  options.FollowLinks = false;
  ASSERT_TRUE(WriteFileAtomically(link, "page", error, options)) << error;
  EXPECT_FALSE(fs::is_symlink(link));
  EXPECT_EQ(Content(link), "page");
  EXPECT_EQ(Content(target), "mine");
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder.path() / "outside"), fs::directory_iterator()),
      1);
}

TEST(AtomicFileTest, ANewFileGetsTheModeOfAPlainlyCreatedOneOrTheOneAsked) {
  testing::TempFolder folder;
  // The umask belongs to the whole process, so it is put back before the modes are checked. With
  // 027 a plainly created file gets 0666 less 027, which is 0640, whereas the 0644 asked for below
  // must come out unchanged.
  const mode_t previous = ::umask(027);
  Fault error;
  // EXPECT and not ASSERT, as leaving the test here would keep the changed umask for the tests
  // that follow.
  EXPECT_TRUE(WriteFileAtomically(folder.path() / "plain", "x", error)) << error;
  AtomicWriteOptions options;
  options.NewFileMode = 0644;
  EXPECT_TRUE(WriteFileAtomically(folder.path() / "shared", "x", error, options)) << error;
  ::umask(previous);
  EXPECT_EQ(ModeOf(folder.path() / "plain"), 0640u);
  EXPECT_EQ(ModeOf(folder.path() / "shared"), 0644u);
}

TEST(AtomicFileTest, StaleTemporaryFilesAreRemovedByTheNextWrite) {
  testing::TempFolder folder;
  const auto make = [&](const std::string& name, bool old) {
    const fs::path path = folder.path() / name;
    std::ofstream(path) << "partial";
    if (old) {
      const time_t hourAgo = std::time(nullptr) - 3600;
      const utimbuf times{hourAgo, hourAgo};
      ::utime(path.c_str(), &times);
    }
    return path;
  };
  // Each of the other files differs from the stale one in a point that must spare it: a lock held
  // on it, a recent time, or a name of another form.
  const fs::path stale = make(TemporaryFileName("staleStale12"), true);
  const fs::path locked = make(TemporaryFileName("lockedLocked"), true);
  const fs::path fresh = make(TemporaryFileName("freshFresh12"), false);
  const fs::path foreign = make(".vesk-other", true);
  // Another program's file that only shares the prefix is not this system's to remove.
  const fs::path lookalike = make(".vesk-tmp-notes-of-someone", true);
  // A writer of another process holds its temporary file locked while it writes.
  FileHandle writer(::open(locked.c_str(), O_RDONLY));
  // flock ties the lock to this opening of the file, so another opening conflicts with it even
  // within one process. Closing the handle would release it, so it stays open during the write.
  ASSERT_EQ(::flock(writer.get(), LOCK_EX), 0);

  Fault error;
  ASSERT_TRUE(WriteFileAtomically(folder.path() / "event.tvx", "x", error)) << error;
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_TRUE(fs::exists(fresh));  // may be a writer's that has not locked it yet
  EXPECT_TRUE(fs::exists(foreign));
  EXPECT_TRUE(fs::exists(lookalike));
}

TEST(AtomicFileTest, ReadsRegularFilesOnly) {
  testing::TempFolder folder;
  std::string text;
  Fault error;
  struct Case {
    std::string path;
    const char* reasonPart;
  };
  // /dev/null can be opened and reads as empty, so it has to be refused for its kind, not for a
  // failed open.
  const Case cases[] = {
      {"/dev/null", "a device"},
      {folder.path().string(), "a folder"},
      {(folder.path() / "missing").string(), "cannot open"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ReadWholeFile(c.path, text, error)) << c.path;
    EXPECT_NE(FormatFault(error).find(c.reasonPart), std::string::npos) << c.path << ": " << error;
  }
}

}  // namespace
}  // namespace vesk
