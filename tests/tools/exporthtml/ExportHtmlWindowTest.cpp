// The window of the export program, offscreen: every button pressed with scripted dialogs.
#include <gtest/gtest.h>
#include <vesk/clsVeskEventData.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <chrono>
#include <deque>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/TextHelpers.h"
#include "tools/exporthtml/ExportFixture.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/frmExportHtmlMain.h"

namespace vesk {
namespace {

using testing::IsFile;
using testing::TempFolder;

// Answers the open dialog and the prompts from queues and records what the window asked and said.
class ScriptedDialogs : public FileDialog, public ExportPrompts {
 public:
  // Title and Filter are copied at the call, so a later dialog that sets them anew leaves the
  // earlier records as they were.
  struct FileRequest {
    Kind kind;
    std::string title;
    std::string filter;
  };
  struct Message {
    MessageIcon icon;
    std::string text;
    std::string title;
  };

  // The request is recorded before the answer is taken, so a cancelled dialog leaves its record
  // too. Title, Filter and FileName are the dialog's own members: the first two are read here, and
  // FileName is written after a non-empty answer, so a cancel keeps its old value.
  bool Show(Kind DialogKind, bool) override {
    fileRequests.push_back({DialogKind, Title, Filter});
    std::string answer = Next(files);
    if (answer.empty()) return false;
    FileName = answer;
    return true;
  }
  std::string ChooseFolder(const std::string& Title) override {
    folderTitles.push_back(Title);
    return Next(folders);
  }
  // The progress text is copied during the call because the window changes the label afterwards.
  // The entries of progressShown line up with those of messages only if progress is set before the
  // first message.
  void ShowMessage(MessageIcon Icon, const std::string& Text, const std::string& Title) override {
    messages.push_back({Icon, Text, Title});
    if (progress != nullptr) progressShown.push_back(progress->text().toStdString());
  }
  void OpenFolder(const std::string& Folder) override { openedFolders.push_back(Folder); }
  // A running balance: matched calls bring waits back to 0, a missing EndWait leaves it above and
  // a surplus one below.
  void BeginWait() override { ++waits; }
  void EndWait() override { --waits; }

  std::deque<std::string> files;    // "" answers as a cancel
  std::deque<std::string> folders;  // "" answers as a cancel
  std::vector<FileRequest> fileRequests;
  std::vector<std::string> folderTitles;
  std::vector<Message> messages;
  std::vector<std::string> openedFolders;
  QLabel* progress = nullptr;              // read whenever a message is shown
  std::vector<std::string> progressShown;  // its text at each message
  int waits = 0;

 private:
  // An exhausted queue answers like a scripted cancel, so an unforeseen dialog returns at once;
  // front() on an empty deque would be undefined. The answer is copied before pop_front() destroys
  // the element.
  static std::string Next(std::deque<std::string>& queue) {
    if (queue.empty()) return std::string();
    std::string answer = queue.front();
    queue.pop_front();
    return answer;
  }
};

// GoogleTest builds a new fixture object for each test, so queues, records and the window's state
// do not carry over from one test to the next.
class ExportWindow : public ::testing::Test {
 protected:
  std::string Text(QLabel* label) { return label->text().toUtf8().toStdString(); }
  std::string Text(QLineEdit* edit) { return edit->text().toUtf8().toStdString(); }

  // The order of these members matters: the two files are written through temp_ while the fixture
  // is built, and form_ needs dialogs_ to exist. Destruction runs backwards, so the window goes
  // before the dialogs it calls. One ScriptedDialogs fills both of the window's dialog roles, and
  // answers queued after construction still reach it.
  TempFolder temp_;
  std::string lapFile_ = temp_.Write("cup.tvx", testing::kSpringCup);
  std::string badFile_ = temp_.Write("bad.tvx", "<tolvaro");
  ScriptedDialogs dialogs_;
  frmExportHtmlMain form_{dialogs_, dialogs_, VESK_ANALYSIS_XSL};
};

TEST_F(ExportWindow, IsLaidOutInTwipsWithOnlyOpenUsableAtStart) {
  EXPECT_EQ(form_.windowTitle().toStdString(), "Export html files");
  EXPECT_EQ(form_.size(), QSize(560, 127));
  struct Case {
    QWidget* widget;
    QRect expected;
  };
  const Case cases[] = {
      {form_.cmdOpen, QRect(16, 16, 93, 29)},         {form_.picMain, QRect(16, 52, 533, 69)},
      {form_.txtExportFolder, QRect(76, 4, 389, 21)}, {form_.cmdSelect, QRect(472, 1, 53, 25)},
      {form_.cmdExport, QRect(220, 36, 73, 29)},
  };
  for (const Case& c : cases) {
    // QWidget::geometry() is relative to the parent widget, so the rectangle of a control inside a
    // container is no position in the window.
    EXPECT_EQ(c.widget->geometry(), c.expected) << c.widget->objectName().toStdString();
  }
  EXPECT_EQ(form_.cmdOpen->text().toStdString(), "Open tvx file");
  EXPECT_EQ(form_.cmdExport->text().toStdString(), "Export");
  EXPECT_EQ(form_.lblTargetFolderStatic->text().toStdString(), "Export to");
  // isHidden() tells the widget's own state; isVisible() would also be false for a child of a
  // window that is not shown.
  EXPECT_TRUE(form_.picMain->isHidden());
  EXPECT_EQ(Text(form_.lblEventInfo), "");
}

TEST_F(ExportWindow, CancelledOpenChangesNothing) {
  dialogs_.files = {""};
  form_.cmdOpen->click();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].kind, FileDialog::Kind::Open);
  EXPECT_EQ(dialogs_.fileRequests[0].title, "Open a file");
  EXPECT_EQ(dialogs_.fileRequests[0].filter,
            "Result files (*.tvx *.xml *.csv *.htm *.html)|*.tvx *.xml *.csv *.htm *.html|Tolvaro "
            "2 Data File (*.tvx)|*.tvx");
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(form_.System(), nullptr);
  EXPECT_TRUE(form_.picMain->isHidden());
}

TEST_F(ExportWindow, OpenShowsTheEventAndAFailedOpenKeepsIt) {
  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  ASSERT_NE(form_.System(), nullptr);
  const auto opened = form_.System();
  // The date text comes from the loaded event, so the test checks how the label is put together
  // and not how a date is formatted.
  const std::string shortDate = opened->EventData()->EventDateToString("Short Date");
  EXPECT_EQ(Text(form_.lblEventInfo), "Spring Cup  [" + shortDate + "]");
  // The proposed folder follows the event's name, not the file's: "Spring Cup" in cup.tvx gives
  // "springcup", placed under the desktop folder. Without a desktop folder the bare name remains.
  const std::string desktop = GetSpecialFolderPath(kDesktopFolder);
  EXPECT_EQ(Text(form_.txtExportFolder),
            (desktop.empty() ? std::string() : AddPathSeparator(desktop)) + "springcup");
  EXPECT_FALSE(form_.picMain->isHidden());
  EXPECT_EQ(dialogs_.waits, 0);

  dialogs_.files = {badFile_};
  form_.cmdOpen->click();
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
  EXPECT_EQ(dialogs_.messages[0].title, "Open a file");
  // rfind with start position 0 can match only at the very beginning, so this tests the prefix and
  // leaves the rest of the message free.
  EXPECT_EQ(dialogs_.messages[0].text.rfind("Cannot open the file", 0), 0u)
      << dialogs_.messages[0].text;
  // The same pointer as before shows that the failed open did not replace the event already
  // loaded.
  EXPECT_EQ(form_.System(), opened);
  EXPECT_EQ(Text(form_.lblEventInfo), "Spring Cup  [" + shortDate + "]");
  EXPECT_FALSE(form_.picMain->isHidden());
  EXPECT_EQ(dialogs_.waits, 0);
}

TEST_F(ExportWindow, OpenListsTheRepairsOfAResultFile) {
  dialogs_.files = {temp_.Write(
      "results.xml",
      "<?xml version=\"1.0\"?>\n<ResultList>\n<ClassResult><ClassShortName>H</ClassShortName>\n"
      "<PersonResult><Person><PersonName><Given>A</Given></PersonName></Person>\n<Result>"
      "<Time>-----</Time></Result></PersonResult></ClassResult></ResultList>\n")};
  form_.cmdOpen->click();
  ASSERT_NE(form_.System(), nullptr);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Warning);
  EXPECT_NE(dialogs_.messages[0].text.find("1 warning"), std::string::npos);
  EXPECT_NE(dialogs_.messages[0].text.find("line 5, H, A: the time \"-----\" is no time: no data"),
            std::string::npos)
      << dialogs_.messages[0].text;
  EXPECT_FALSE(form_.picMain->isHidden());
}

TEST_F(ExportWindow, SelectTakesThePickedFolderOnly) {
  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  const std::string proposed = Text(form_.txtExportFolder);
  // Two answers for two clicks: the first is a cancel and must leave the proposed folder, the
  // second replaces it.
  dialogs_.folders = {"", temp_.Path("picked")};
  form_.cmdSelect->click();
  EXPECT_EQ(Text(form_.txtExportFolder), proposed);
  form_.cmdSelect->click();
  EXPECT_EQ(Text(form_.txtExportFolder), temp_.Path("picked"));
  EXPECT_EQ(dialogs_.folderTitles, (std::vector<std::string>{"Select Folder", "Select Folder"}));
}

TEST_F(ExportWindow, ExportWritesThePagesAndEndsWithDone) {
  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  // The test creates neither "new" nor "pages", so the export has to make both levels, and the
  // separator at the end of the typed folder must do no harm.
  form_.txtExportFolder->setText(QString::fromStdString(temp_.Path("new/pages") + "/"));
  form_.cmdExport->click();
  EXPECT_TRUE(IsFile(temp_.Path("new/pages/h21.htm")));
  EXPECT_TRUE(IsFile(temp_.Path("new/pages/d21.htm")));
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Information);
  EXPECT_EQ(dialogs_.messages[0].text, "Done !");
  EXPECT_EQ(dialogs_.messages[0].title, "Export html files");
  // After an export the window is back in its starting state, so another export needs another
  // open.
  EXPECT_EQ(Text(form_.lblEventInfo), "");
  EXPECT_TRUE(form_.picMain->isHidden());
  EXPECT_EQ(dialogs_.waits, 0);
}

TEST_F(ExportWindow, PagesThatCannotBeWrittenAreReportedOneByOne) {
  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  // A regular file takes the name of the target folder, so no page can be created below it,
  // whatever rights the user running the test has.
  temp_.Write("file", "x");
  form_.txtExportFolder->setText(QString::fromStdString(temp_.Path("file")));
  form_.cmdExport->click();
  // The two classes, the course they share, then the end.
  ASSERT_EQ(dialogs_.messages.size(), 4u);
  EXPECT_EQ(dialogs_.messages[0].icon, MessageIcon::Error);
  EXPECT_NE(dialogs_.messages[0].text.find("H21"), std::string::npos);
  EXPECT_NE(dialogs_.messages[1].text.find("D21"), std::string::npos);
  EXPECT_NE(dialogs_.messages[2].text.find("Course 1"), std::string::npos);
  EXPECT_EQ(dialogs_.messages[3].text, "Done !");
  EXPECT_TRUE(form_.picMain->isHidden());
}

TEST_F(ExportWindow, ExportShowsItsProgressThenWhatWasWrittenWithTheFolderAtHand) {
  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  EXPECT_TRUE(form_.lblExportSummary->isHidden());
  EXPECT_TRUE(form_.cmdOpenFolder->isHidden());
  // A page that cannot be written shows its box while its class is the one in progress.
  temp_.Write("file", "x");
  dialogs_.progress = form_.lblProgress;
  form_.txtExportFolder->setText(QString::fromStdString(temp_.Path("file")));
  form_.cmdExport->click();
  // The count of 3 is the two classes plus the course they share. The last entry is empty because
  // the label is cleared before the closing "Done !" box.
  EXPECT_EQ(dialogs_.progressShown,
            (std::vector<std::string>{"Class 1 of 3", "Class 2 of 3", "Class 3 of 3", ""}));
  EXPECT_EQ(Text(form_.lblExportSummary), "0 pages written to " + temp_.Path("file"));
  EXPECT_TRUE(form_.cmdOpenFolder->isHidden());

  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  EXPECT_TRUE(form_.lblExportSummary->isHidden()) << "a new file starts without the last summary";
  // A backslash typed as separator is taken as a slash: "out\pages" is reported, and later opened,
  // as "out/pages".
  form_.txtExportFolder->setText(QString::fromStdString(temp_.Path("out\\pages")));
  form_.cmdExport->click();
  ASSERT_EQ(dialogs_.messages.back().text, "Done !");
  // The two classes' pages, the course's they share and the event's index.
  EXPECT_EQ(Text(form_.lblExportSummary), "4 pages written to " + temp_.Path("out/pages"));
  EXPECT_FALSE(form_.lblExportSummary->isHidden());
  ASSERT_FALSE(form_.cmdOpenFolder->isHidden());
  form_.cmdOpenFolder->click();
  EXPECT_EQ(dialogs_.openedFolders, (std::vector<std::string>{temp_.Path("out/pages")}));
}

// This test builds its own window because the fixture's is tied to the real style sheet. The
// single message shows that no error box precedes "Done !".
TEST(ExportWindowStyleSheet, AMissingStyleSheetWritesNothingAndStillEndsWithDone) {
  TempFolder temp;
  ScriptedDialogs dialogs;
  frmExportHtmlMain form(dialogs, dialogs, temp.Path("Analysis.xsl"));
  dialogs.files = {temp.Write("cup.tvx", testing::kSpringCup)};
  form.cmdOpen->click();
  form.txtExportFolder->setText(QString::fromStdString(temp.Path("out")));
  form.cmdExport->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Done !");
  EXPECT_FALSE(IsFile(temp.Path("out/h21.htm")));
}

// Keep updating: after the export the window follows the file, and a rewritten file remakes the
// pages whose data changed (H21's here, not D21's); unticked, it lets the file be.
TEST_F(ExportWindow, KeepUpdatingRemakesThePagesOfWhatChanged) {
  dialogs_.files = {lapFile_};
  form_.cmdOpen->click();
  form_.txtExportFolder->setText(QString::fromStdString(temp_.Path("live")));
  form_.chkKeepUpdating->setChecked(true);
  form_.cmdExport->click();
  const std::string h21 = temp_.Path("live/h21.htm"), d21 = temp_.Path("live/d21.htm");
  ASSERT_TRUE(IsFile(h21));
  EXPECT_NE(testing::ReadText(h21).find("data-refresh=\"30\""), std::string::npos);
  // Even a rewrite with identical content would move this time, so finding it unchanged later
  // proves that D21's page was left alone.
  const auto d21Written = std::filesystem::last_write_time(d21);
  // The summary label is the signal, so an update that yields the same text counts as none. The
  // window reacts while events are processed, which happens inside this loop; that is why the old
  // text can be read after the file was rewritten. With 100 rounds of a 50 ms sleep and up to
  // about 50 ms of events, it gives up after roughly 5 to 10 seconds.
  const auto waitForUpdate = [&] {
    const std::string before = Text(form_.lblExportSummary);
    for (int i = 0; i < 100 && Text(form_.lblExportSummary) == before; ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return Text(form_.lblExportSummary) != before;
  };

  std::string event = testing::kSpringCup;
  // 16 is the length of result="0:22:30" with its quotes. The new text is as long, so the file
  // keeps its size and the change shows in its content alone. If the text were not found,
  // replace() would throw.
  event.replace(event.find("result=\"0:22:30\""), 16, "result=\"0:22:31\"");
  temp_.Write("cup.tvx", event);
  ASSERT_TRUE(waitForUpdate()) << Text(form_.lblExportSummary);
  EXPECT_NE(Text(form_.lblExportSummary).find("pages updated in"), std::string::npos);
  EXPECT_NE(testing::ReadText(h21).find("22:31"), std::string::npos);
  EXPECT_EQ(std::filesystem::last_write_time(d21), d21Written);

  // A file that does not read keeps the pages and says so.
  temp_.Write("cup.tvx", "<tolvaro");
  ASSERT_TRUE(waitForUpdate());
  EXPECT_NE(Text(form_.lblExportSummary).find("could not be read"), std::string::npos);
  // The time from the previous update is still there, so the unreadable file did not cost the page
  // its content.
  EXPECT_NE(testing::ReadText(h21).find("22:31"), std::string::npos);

  form_.chkKeepUpdating->setChecked(false);
  // This content is valid and differs from what the file held, so a window still following it
  // would have something to report. The wait below therefore runs to its full limit when the test
  // passes.
  temp_.Write("cup.tvx", testing::kSpringCup);
  EXPECT_FALSE(waitForUpdate());
}

}  // namespace
}  // namespace vesk
