/*
 * Drives the download window as a user would: type an id, click, wait, then look at what was
 * requested, shown and written. A FakeService answers the requests, and fakes for the messages and
 * the file dialog record their calls, so nothing waits for a person. The window tests share a
 * fixture that builds a new form for each test and runs Qt's events by hand until the download has
 * ended. The remaining tests call the file dialog routine, its filter conversion and the standard
 * fonts without the form; the fonts follow the LANG variable.
 */
#include <gtest/gtest.h>
#include <vesk/clsVeskSystem.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tools/common/StandardFonts.h"
#include "tools/winsplits/FakeService.h"
#include "tools/winsplits/frmWsoMain.h"

namespace vesk {
namespace {

using testing::ExportPage;
using testing::FakeAnswer;
using testing::FakeService;

struct FakePrompts : UserPrompts {
  int beeps = 0;
  std::vector<std::string> messages;  // "text|detail"
  void ShowMessage(const std::string& Text, const std::string& Detail) override {
    messages.push_back(Text + "|" + Detail);
  }
  void Beep() override { ++beeps; }
};

struct FakeDialog : FileDialog {
  std::string answer;              // the file the user picks; empty: cancel
  std::vector<std::string> shown;  // "title|filter|proposed|kind"
  // Records the call before FileName is overwritten, because until then it holds the name the
  // program proposed. On a cancel FileName keeps that proposal, so a caller has to go by the
  // return value.
  bool Show(Kind DialogKind, bool ConfirmOverwrite) override {
    shown.push_back(Title + "|" + Filter + "|" + FileName + "|" +
                    (DialogKind == Kind::Save ? (ConfirmOverwrite ? "save-ask" : "save") : "open"));
    if (answer.empty()) return false;
    FileName = answer;
    return true;
  }
};

// Writes the class names, so the test sees what reached the chosen file.
bool WriteClassList(clsVeskSystem& System, const std::string& FileName) {
  std::ofstream out(FileName);
  for (int32_t i = 1; i <= System.ClassCount(); ++i)
    out << System.ClassData(i)->ClassName() << "\n";
  return static_cast<bool>(out);
}

// The smallest complete class: one control, thus two legs, whose 2.00 and 8.00 add up to the
// result 10.00.
std::string ClassPage(const std::string& ClassName) {
  return ExportPage("WinSplits Online - Spring Cup [14/5/2006] - " + ClassName,
                    "Pos\tName\tName\tFinish time\t1\tF",
                    {"1\tAnna\tAnna\t10.00\t2.00\t8.00", "\tOK Linne"});
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.Set(0, FakeAnswer::Page(ClassPage("H21")));
    service.Set(1, FakeAnswer::Page(ClassPage("D21")));
    HttpOptions options;
    // Well below the 10 seconds that ClickOkAndWait allows, so that a stuck request ends as an
    // error of the form and not as a test that gave up waiting.
    options.TotalTimeoutMs = 2000;
    form = std::make_unique<frmWsoMain>(
        WsoFormServices{prompts, dialog, &WriteClassList, service.Url(), options});
    form->show();
    // Widgets are found by their object names. A renamed one gives nullptr, and the assertion
    // below then keeps the test body from running.
    txtUrl = form->findChild<QLineEdit*>("txtUrl");
    ok = form->findChild<QPushButton*>("Command1");
    progress = form->findChild<QLabel*>("Label2");
    ASSERT_TRUE(txtUrl && ok && progress);
  }

  void ClickOkAndWait(const QString& Text) {
    txtUrl->setText(Text);
    ok->click();
    // No event loop runs in the test, so the download advances only while events are processed
    // here. The enabled button is the sign that it has ended; the guard limits the wait to 2000
    // rounds of 5 ms.
    for (int guard = 0; !ok->isEnabled() && guard < 2000; ++guard) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    ASSERT_TRUE(ok->isEnabled());
  }

  // Members are destroyed in reverse order, so the form goes before the service and the fakes it
  // was given.
  FakeService service;
  FakePrompts prompts;
  FakeDialog dialog;
  std::unique_ptr<frmWsoMain> form;
  QLineEdit* txtUrl = nullptr;
  QPushButton* ok = nullptr;
  QLabel* progress = nullptr;
};

TEST_F(WindowTest, LayoutInPixels) {
  EXPECT_EQ(form->windowTitle(), "Tolvaro File Maker (from Winsplits Online)");
  EXPECT_EQ(form->size(), QSize(481, 53));
  EXPECT_EQ(txtUrl->text(), "6396");
  EXPECT_EQ(txtUrl->geometry(), QRect(84, 16, 109, 21));
  EXPECT_EQ(ok->geometry(), QRect(212, 12, 81, 29));
  EXPECT_EQ(form->findChild<QPushButton*>("Command2")->text(), "Close");
  const auto* label = form->findChild<QLabel*>("Label1");
  EXPECT_EQ(label->text(), "databaseId");
  // The label stays in its place and shows its whole text.
  EXPECT_EQ(label->pos(), QPoint(12, 20));
  // The width needed depends on the font in use, so it is measured with the label's own metrics
  // and not compared with a fixed number.
  EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
}

TEST_F(WindowTest, NoDatabaseIdBeepsAndDownloadsNothing) {
  // Zero, text without a number, nothing at all, and a number beyond 32 bits (the limit is
  // 2147483647) all count as no id.
  for (const char* text : {"0", "abc", "", "99999999999"}) {
    const int before = prompts.beeps;
    ClickOkAndWait(text);
    EXPECT_EQ(prompts.beeps, before + 1) << text;
  }
  EXPECT_TRUE(service.Requests().empty());
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(WindowTest, DownloadsToTheChosenFile) {
  // The process id keeps test runs at the same time from writing to one file.
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("wso-window-" + std::to_string(::getpid()) + ".tvx"))
                               .string();
  dialog.answer = file;
  ClickOkAndWait("6396");
  ASSERT_EQ(dialog.shown.size(), 1u);
  // The event name is proposed without an extension, and the dialog is told to ask before
  // overwriting.
  EXPECT_EQ(dialog.shown[0], "Save|Tolvaro 2 Data File (*.tvx)|*.tvx|Spring Cup|save-ask");
  std::ifstream in(file);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "H21\nD21\n");
  std::filesystem::remove(file);
  EXPECT_TRUE(prompts.messages.empty());
  // Success clears the id, while a failure leaves it in place for another try, as the next test
  // checks.
  EXPECT_EQ(txtUrl->text(), "");
  EXPECT_TRUE(txtUrl->isEnabled());
  EXPECT_EQ(progress->text(), "");
  // Qt keeps override cursors on a stack; nullptr shows that each one set during the download was
  // restored.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // Two classes take three requests, as only the answer to the third tells that there are no more.
  EXPECT_EQ(service.Requests().size(), 3u);
}

// dialog.answer stays empty here, which the fake treats as a cancel. Both parts use the same form
// and prompts, so the messages add up: index 0 is the cancel, index 1 the HTTP error.
TEST_F(WindowTest, FailuresShowOneMessage) {
  // The save dialog cancelled.
  ClickOkAndWait("6396");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Failure!|no file was chosen; nothing saved");
  EXPECT_EQ(txtUrl->text(), "6396");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // The service fails.
  service.Set(0, FakeAnswer::Http(500));
  ClickOkAndWait("77");
  ASSERT_EQ(prompts.messages.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test; the
  // rest of the message is free.
  EXPECT_EQ(prompts.messages[1].rfind("Failure!|class page 0: http", 0), 0u) << prompts.messages[1];
}

TEST(FileDialogRoutine, ModesAndFilters) {
  struct Case {
    int32_t mode;
    std::string answer;
    const char* expectedShown;  // nullptr: the dialog is not shown
    const char* expectedName;
  };
  // Mode 0 opens, 1 saves and asks before overwriting, 2 saves without asking; with 3 no dialog
  // appears. A cancel must give an empty name, although the dialog still holds "prop".
  const Case cases[] = {
      {0, "/a/b.tvx", "T|D (*.tvx)|*.tvx|prop|open", "/a/b.tvx"},
      {1, "/a/b.tvx", "T|D (*.tvx)|*.tvx|prop|save-ask", "/a/b.tvx"},
      {2, "/a/b.tvx", "T|D (*.tvx)|*.tvx|prop|save", "/a/b.tvx"},
      {1, "", "T|D (*.tvx)|*.tvx|prop|save-ask", ""},
      {3, "/a/b.tvx", nullptr, ""},
  };
  for (const Case& c : cases) {
    FakeDialog dialog;
    dialog.answer = c.answer;
    dialog.FileName = "prop";
    EXPECT_EQ(ShowFileDialog(dialog, c.mode, "T", "D (*.tvx)|*.tvx"), c.expectedName) << c.mode;
    if (c.expectedShown == nullptr) {
      EXPECT_TRUE(dialog.shown.empty()) << c.mode;
    } else {
      EXPECT_EQ(dialog.shown, std::vector<std::string>{c.expectedShown}) << c.mode;
    }
  }
  // Pairs of description and pattern become "description (pattern)", joined by ";;". A description
  // that already shows its pattern does not get it twice.
  EXPECT_EQ(QtNameFilters("Tolvaro 2 Data File (*.tvx)|*.tvx"), "Tolvaro 2 Data File (*.tvx)");
  EXPECT_EQ(QtNameFilters("Pages|*.htm|All|*"), "Pages (*.htm);;All (*)");
  EXPECT_EQ(QtNameFilters(""), "");
}

class FontTest : public ::testing::Test {
 protected:
  // LANG belongs to the whole process, so it is set back even when an assertion ends a test early;
  // later tests would otherwise run in the last case's language.
  void TearDown() override { setenv("LANG", "en_US.UTF-8", 1); }
};

TEST_F(FontTest, StandardFontsFollowTheUserLanguage) {
  struct Case {
    const char* lang;
    const char* family;
    int normalSize;
  };
  const Case cases[] = {{"ja_JP.UTF-8", "Noto Sans CJK JP", 9},
                        {"en_US.UTF-8", "DejaVu Sans", 8},
                        {"de_DE.UTF-8", "DejaVu Sans", 8}};
  for (const Case& c : cases) {
    // The language changes between cases in one process, so the fonts have to look it up at each
    // call and not remember the first answer.
    setenv("LANG", c.lang, 1);
    QWidget window;
    auto* label = new QLabel("x", &window);
    // Family and size differ from every expected value, so a label that was passed over would
    // fail; bold must be carried over.
    QFont designed("Serif", 20);
    designed.setBold(true);
    label->setFont(designed);
    auto* plain = new QLabel("y", &window);
    ApplyStandardFonts(&window);
    EXPECT_EQ(label->font().family(), c.family) << c.lang;
    EXPECT_EQ(label->font().pointSize(), c.normalSize) << c.lang;
    EXPECT_TRUE(label->font().bold()) << c.lang;  // design-time emphasis survives
    EXPECT_EQ(plain->font().family(), c.family) << c.lang;
    EXPECT_FALSE(plain->font().italic()) << c.lang;
  }
}

TEST_F(FontTest, SizeTypes) {
  setenv("LANG", "ja_JP.UTF-8", 1);
  struct Case {
    int sizeType;
    int expected;
  };
  // Types 1 to 4 each have a size; 0 and 5 lie outside and leave the font at its 30 points.
  for (const Case& c :
       {Case{1, 9}, Case{2, 12}, Case{3, 15}, Case{4, 21}, Case{0, 30}, Case{5, 30}}) {
    QFont font("Serif", 30);
    // The flags are bold, then italic; they differ, so a swap would show in the checks below.
    SetStandardFont(font, c.sizeType, false, true);
    EXPECT_EQ(font.pointSize(), c.expected) << c.sizeType;
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.bold());
  }
  ApplyStandardFontToControl(nullptr, 1, true, true);  // no control: nothing happens
}

}  // namespace
}  // namespace vesk
