/*
 * Checks the settings store against a file in a temporary folder, which the fixture selects
 * through the VESK_SETTINGS_FILE variable. Values are written and read by item name, ignoring
 * ASCII case, with a default for what is not set. The last test lets two processes write to the
 * same file at once.
 */
#include <sys/wait.h>
#include <unistd.h>
#include <vesk/clsVeskConfigData.h>

#include <string>

#include "envutil.h"
#include "foundation/ConfigDataFactory.h"
#include "testutil.h"

namespace vesk {
namespace {

class ConfigDataTest : public ::testing::Test {
 protected:
  // The order of the members matters: the path needs the folder, and the variable needs the path.
  // They are destroyed in reverse, so the variable is restored before the folder is removed.
  testing::TempFolder folder_;
  const std::string file_ = (folder_.path() / "TolvaroSuite.conf").string();
  testing::ScopedEnv env_{"VESK_SETTINGS_FILE", file_.c_str()};
  std::shared_ptr<clsVeskConfigData> config_ = NewConfigData();
};

TEST_F(ConfigDataTest, NeverWrittenGivesTheDefault) {
  EXPECT_EQ(config_->Value("Last Folder"), "");
  EXPECT_EQ(config_->Value("Last Folder", "/tmp"), "/tmp");
}

TEST_F(ConfigDataTest, ItemNamesIgnoreAsciiCase) {
  config_->SetValue("Last Folder", "abc");
  EXPECT_EQ(config_->Value("LAST FOLDER"), "abc");
  EXPECT_EQ(config_->Value("last folder", "x"), "abc");
  config_->SetValue("LAST folder", "def");
  EXPECT_EQ(config_->Value("Last Folder"), "def");
}

TEST_F(ConfigDataTest, EmptyNewValueStoresTheDefault) {
  // The second argument is the default and the third the new value; an empty third argument stores
  // the default "x".
  config_->SetValue("A", "x", "");
  EXPECT_EQ(config_->Value("A"), "x");
  config_->SetValue("A", "x", "given");
  EXPECT_EQ(config_->Value("A"), "given");
  // Empty without a default stores empty text, which reads as not set.
  config_->SetValue("A", "");
  EXPECT_EQ(config_->Value("A"), "");
  EXPECT_EQ(config_->Value("A", "reader's default"), "reader's default");
}

TEST_F(ConfigDataTest, UnwritableFileIsSilent) {
  // config_ already exists when the variable changes, yet it must use the new path, so the path is
  // looked up on use and not kept from construction.
  testing::ScopedEnv env("VESK_SETTINGS_FILE", "/proc/vesk-none/TolvaroSuite.conf");
  config_->SetValue("A", "b");
  EXPECT_EQ(config_->Value("A", "default"), "default");
}

// Two processes writing different items at the same moment, many times: every item of both is kept.
TEST_F(ConfigDataTest, ConcurrentWritersLoseNothing) {
  constexpr int kWrites = 150;
  int start[2];
  // The pipe is a starting gate: both children block on reading it until the write ends are
  // closed, so their writes overlap. A child must close its own copy of the write end first, or
  // its read would not return.
  ASSERT_EQ(::pipe(start), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      ::close(start[1]);
      char go;
      (void)!::read(start[0], &go, 1);  // returns when the parent closes its end
      auto config = NewConfigData();
      for (int i = 0; i < kWrites; ++i) {
        config->SetValue("P" + std::to_string(c) + "_" + std::to_string(i),
                         "v" + std::to_string(i));
      }
      ::_exit(0);
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  // Waiting for both children comes before the check, since their writes must be finished. They
  // leave through _exit, which skips the destructor that would remove the shared folder.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int missing = 0;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kWrites; ++i) {
      // The items were written with a capital "P", so reading them back also relies on names
      // ignoring case. Counting the gaps reports one number instead of up to 300 failures.
      const std::string item = "p" + std::to_string(c) + "_" + std::to_string(i);
      if (config_->Value(item) != "v" + std::to_string(i)) ++missing;
    }
  }
  EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace vesk
