/*
 * Takes the window through a fixed sequence: opening a file replaces the held event and shows the
 * export panel, exporting writes the pages and puts a summary line in the panel's place, and, when
 * updating is ticked, a file watcher and a settling timer repeat the export after later changes.
 * The loaded event, its file name, the export folder, the options and the export memory are kept
 * between these steps, and a file that fails to load never replaces the held event. The work runs
 * on the window's thread, so what must show during it is repainted by hand.
 */
#include "tools/exporthtml/frmExportHtmlMain.h"

#include <vesk/VeskLapFileLoadModeCosnt.h>
#include <vesk/VeskLapFileTypeConst.h>
#include <vesk/clsVeskEventData.h>
#include <vesk/clsVeskFileManager.h>
#include <vesk/clsVeskMetaData.h>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <exception>
#include <utility>

#include "foundation/TextHelpers.h"
#include "resources/StringTable.h"
#include "tools/common/LoadWarnings.h"
#include "tools/exporthtml/CclsDiskTree.h"
#include "tools/exporthtml/ClassExport.h"
#include "tools/exporthtml/FolderRoutines.h"
#include "tools/exporthtml/WatchExport.h"

namespace vesk {
namespace {

constexpr const char* kCaption = "Export html files";
constexpr const char* kProductName = "VeskExportHtml";

// Positions are laid out in twips; a pixel is 15 twips.
QRect Twips(int left, int top, int width, int height) {
  // Whole-number division: Twips(240, 780, 7995, 1035) gives left 16, top 52, width 533 and height
  // 69.
  return QRect(left / 15, top / 15, width / 15, height / 15);
}

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A wait cursor for the life of the object.
class WaitCursor {
 public:
  // Tying the cursor to a scope ends the wait on the early returns and exceptions of the slots
  // too.
  explicit WaitCursor(ExportPrompts& prompts) : prompts_(prompts) { prompts_.BeginWait(); }
  ~WaitCursor() { prompts_.EndWait(); }
  // A copy would call EndWait a second time for one BeginWait.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  ExportPrompts& prompts_;
};

// Each page that cannot be made is reported as it happens; the export goes on.
class FailureBoxes : public ExportObserver {
 public:
  explicit FailureBoxes(ExportPrompts& prompts) : prompts_(prompts) {}
  void ClassFailed(const ExportFailure& Failure) override {
    // A missing style sheet writes no page and says nothing: the export still ends as done.
    if (Failure.What == ExportFailure::Kind::StyleSheet) return;
    prompts_.ShowMessage(
        MessageIcon::Error,
        "The page of class " + Failure.ClassName + " was not written.\n" + Failure.Reason,
        kCaption);
  }

 private:
  ExportPrompts& prompts_;
};

// Counts the pages written and shows which class is being made, repainting the label at once since
// the export holds the window's thread.
class ExportProgress : public FailureBoxes {
 public:
  ExportProgress(ExportPrompts& prompts, QLabel* label) : FailureBoxes(prompts), label_(label) {}
  void ClassStarted(int32_t Index, int32_t Count, const std::string&) override {
    label_->setText(QStringLiteral("Class %1 of %2").arg(Index).arg(Count));
    // No layout manages the label, so it must be fitted to each text or a longer one would be cut
    // off.
    label_->adjustSize();
    label_->repaint();
  }
  void PageWritten(const std::string&) override { ++pages; }

  // cmdExport_Click reads this after the export to word the summary and to decide whether the
  // folder button and the following make sense.
  int pages = 0;

 private:
  QLabel* label_;
};

std::string PagesWritten(int pages, const std::string& folder) {
  return std::to_string(pages) + (pages == 1 ? " page" : " pages") + " written to " + folder;
}

}  // namespace

frmExportHtmlMain::frmExportHtmlMain(FileDialog& OpenDialog, ExportPrompts& Prompts,
                                     std::string StyleSheetPath, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      dlgOpen_(OpenDialog),
      prompts_(Prompts),
      styleSheetPath_(std::move(StyleSheetPath)) {
  setWindowTitle(QString::fromLatin1(kCaption));
  // 560 by 127 pixels.
  setFixedSize(8400 / 15, 1905 / 15);

  cmdOpen = new QPushButton(QStringLiteral("Open tvx file"), this);
  cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
  cmdOpen->setGeometry(Twips(240, 240, 1395, 435));

  lblEventInfo = new QLabel(this);
  lblEventInfo->setObjectName(QStringLiteral("lblEventInfo"));
  lblEventInfo->move(2100 / 15, 360 / 15);

  picMain = new QWidget(this);
  picMain->setObjectName(QStringLiteral("picMain"));
  picMain->setGeometry(Twips(240, 780, 7995, 1035));
  // Hidden until a file has been loaded. Its children (folder box, Select, Export and progress)
  // hide with it, so Export cannot be clicked before there is an event.
  picMain->hide();

  lblTargetFolderStatic = new QLabel(QStringLiteral("Export to"), picMain);
  lblTargetFolderStatic->setObjectName(QStringLiteral("lblTargetFolderStatic"));
  lblTargetFolderStatic->move(120 / 15, 120 / 15);
  lblTargetFolderStatic->adjustSize();

  txtExportFolder = new QLineEdit(picMain);
  txtExportFolder->setObjectName(QStringLiteral("txtExportFolder"));
  txtExportFolder->setGeometry(Twips(1140, 60, 5835, 315));

  cmdSelect = new QPushButton(QStringLiteral("Select"), picMain);
  cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
  cmdSelect->setGeometry(Twips(7080, 15, 795, 375));

  cmdExport = new QPushButton(QStringLiteral("Export"), picMain);
  cmdExport->setObjectName(QStringLiteral("cmdExport"));
  cmdExport->setGeometry(Twips(3300, 540, 1095, 435));

  lblProgress = new QLabel(picMain);
  lblProgress->setObjectName(QStringLiteral("lblProgress"));
  lblProgress->move(4560 / 15, 660 / 15);

  // A child of the window, not of picMain, though it lies in the same area: it must stay visible
  // when cmdExport_Click hides the panel.
  lblExportSummary = new QLabel(this);
  lblExportSummary->setObjectName(QStringLiteral("lblExportSummary"));
  lblExportSummary->setGeometry(Twips(240, 930, 6300, 255));
  // Without this a folder name that looks like markup would be rendered as rich text.
  lblExportSummary->setTextFormat(Qt::PlainText);
  lblExportSummary->hide();

  cmdOpenFolder = new QPushButton(QStringLiteral("Open folder"), this);
  cmdOpenFolder->setObjectName(QStringLiteral("cmdOpenFolder"));
  cmdOpenFolder->setGeometry(Twips(6720, 840, 1395, 435));
  cmdOpenFolder->hide();

  // Overlaps picMain but is created after it, so it is stacked on top. As a child of the window it
  // stays reachable once the panel is hidden, which is when following has to be ended.
  chkKeepUpdating = new QCheckBox(QStringLiteral("Keep updating"), this);
  chkKeepUpdating->setObjectName(QStringLiteral("chkKeepUpdating"));
  chkKeepUpdating->setGeometry(Twips(240, 1260, 3000, 300));

  connect(cmdOpen, &QPushButton::clicked, this, &frmExportHtmlMain::cmdOpen_Click);
  connect(chkKeepUpdating, &QCheckBox::toggled, this, &frmExportHtmlMain::chkKeepUpdating_Toggled);
  connect(cmdSelect, &QPushButton::clicked, this, &frmExportHtmlMain::cmdSelect_Click);
  connect(cmdExport, &QPushButton::clicked, this, &frmExportHtmlMain::cmdExport_Click);
  connect(cmdOpenFolder, &QPushButton::clicked, this, &frmExportHtmlMain::cmdOpenFolder_Click);
}

// Defined here because the header only forward-declares QTimer and QFileSystemWatcher, and their
// unique_ptr members need the complete types to delete them.
frmExportHtmlMain::~frmExportHtmlMain() = default;

namespace {

// Every kind of file the system reads first, then the lap data file alone.
std::string OpenFilter() {
  return LoadResString(118) + "|*.tvx *.xml *.csv *.htm *.html|" + LoadResString(112) + "|*.tvx";
}

}  // namespace

// Loads into a fresh system and swaps it in only after success, so a cancelled dialog or a failed
// load leaves the held event, the panel and any following as they were. Warnings are shown but do
// not stop the load.
void frmExportHtmlMain::cmdOpen_Click() {
  const std::string fileName = ShowFileDialog(dlgOpen_, 0, LoadResString(111), OpenFilter());
  if (fileName.empty()) return;

  const auto system = clsVeskSystem::Create();
  // The root refers to its form without keeping it alive.
  system->SetMainFormObject(std::shared_ptr<void>(std::shared_ptr<void>(), this));
  system->MetaData()->CreateApplication = kProductName;

  WaitCursor wait(prompts_);
  // Paints now what the dialog covered, since no paint event is handled until the load returns.
  repaint();
  bool loaded = false;
  try {
    loaded = system->FileControl()->LoadLapFile(fileName, VESK_FILETYPE_AUTODETECT,
                                                VESK_LOADMODE_NORMAL);
  } catch (const std::exception&) {
    // An exception counts as a refused load, so both end in the one message below.
    loaded = false;
  }
  if (!loaded) {
    prompts_.ShowMessage(MessageIcon::Error, system->ErrorComment(), LoadResString(111));
    return;
  }
  if (const std::vector<std::string> warnings = system->FileControl()->LoadWarnings();
      !warnings.empty()) {
    std::string list;
    for (const std::string& warning : warnings) list += warning + "\n";
    prompts_.ShowDetails(MessageIcon::Warning,
                         "The file was read with " + WarningCountText(warnings.size()) +
                             ": what had to be repaired or left out is listed in the details.",
                         list, LoadResString(111));
  }
  // Must come before fileName_ changes: the watcher still watches the old file and the memory
  // describes the old event's pages. The box stays ticked, so the next export starts following the
  // new file.
  StopFollowing();
  system_ = system;
  fileName_ = fileName;
  lblExportSummary->hide();
  cmdOpenFolder->hide();
  const auto event = system_->EventData();
  lblEventInfo->setText(
      FromUtf8(event->EventName + "  [" + event->EventDateToString("Short Date") + "]"));
  lblEventInfo->adjustSize();
  // This is only a proposal; cmdExport_Click reads the text box again.
  const std::string desktop = GetSpecialFolderPath(kDesktopFolder);
  // With no desktop and no home folder the export goes below the current folder.
  txtExportFolder->setText(FromUtf8((desktop.empty() ? std::string() : AddPathSeparator(desktop)) +
                                    SafePathStep(event->FileName)));
  picMain->show();
}

void frmExportHtmlMain::cmdSelect_Click() {
  CclsDiskTree tree(prompts_);
  tree.Show("Select Folder");
  if (!tree.Value().empty()) txtExportFolder->setText(FromUtf8(tree.Value()));
}

// Exports the event as it was loaded, without reading the file again. The panel is hidden
// afterwards and only cmdOpen_Click shows it, so a further export by hand begins with opening a
// file.
void frmExportHtmlMain::cmdExport_Click() {
  if (!system_) return;
  const std::string folder = txtExportFolder->text().toUtf8().toStdString();
  int pages = 0;
  {
    WaitCursor wait(prompts_);
    repaint();
    ExportOptions options;
    options.StyleSheetPath = styleSheetPath_;
    ExportProgress progress(prompts_, lblProgress);
    if (chkKeepUpdating->isChecked()) {
      // Pages that follow the file reload themselves and remember what they were made from.
      options.Live.RefreshSeconds = 30;
      options.Live.UpdatedAt = ClockTimeNow();
      // Filled by this first export, so that the updates can tell which pages changed. When the
      // box is unticked the memory is null, because StopFollowing dropped it.
      memory_ = std::make_unique<ExportMemory>();
      // UpdateFromFile exports with these again, changing only the time and failure fields.
      liveOptions_ = options;
    }
    ExportAllClasses(*system_, folder, options, &progress, memory_.get());
    // The block ends here so that the wait cursor is gone before the message box opens.
    pages = progress.pages;
  }
  lblProgress->clear();
  prompts_.ShowMessage(MessageIcon::Information, "Done !", kCaption);
  lblEventInfo->clear();
  lblEventInfo->adjustSize();
  picMain->hide();
  exportedFolder_ = ExportFolderPath(folder);
  lblExportSummary->setText(FromUtf8(PagesWritten(pages, exportedFolder_)));
  lblExportSummary->show();
  cmdOpenFolder->setVisible(pages > 0);
  cmdOpen->setFocus();
  // With no page written there is nothing to keep up to date.
  if (chkKeepUpdating->isChecked() && pages > 0) Follow();
}

// Ticking does nothing by itself, as the next export reads the box; unticking ends the following
// at once.
void frmExportHtmlMain::chkKeepUpdating_Toggled(bool On) {
  if (!On) StopFollowing();
}

// Replaces any earlier watcher and timer, whose connections go with them.
void frmExportHtmlMain::Follow() {
  watcher_ = std::make_unique<QFileSystemWatcher>();
  const QString file = FromUtf8(fileName_);
  watcher_->addPath(file);
  // A new file renamed over the old one ends the watch of the old: the folder says it came.
  watcher_->addPath(QFileInfo(file).absolutePath());
  settle_ = std::make_unique<QTimer>();
  settle_->setSingleShot(true);
  settle_->setInterval(200);
  connect(settle_.get(), &QTimer::timeout, this, &frmExportHtmlMain::UpdateFromFile);
  // Starting a running timer begins its 200 ms anew: changes at 0, 150 and 300 ms lead to one read
  // at 500 ms, so a file still being written is not read at every step.
  const auto changed = [this] { settle_->start(); };
  connect(watcher_.get(), &QFileSystemWatcher::fileChanged, this, changed);
  connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, changed);
}

// Dropping the timer cancels a read that is still waiting. Calling this when nothing is followed
// does nothing.
void frmExportHtmlMain::StopFollowing() {
  watcher_.reset();
  settle_.reset();
  memory_.reset();
}

void frmExportHtmlMain::UpdateFromFile() {
  if (!memory_ || !system_) return;
  const QString file = FromUtf8(fileName_);
  // Qt stops watching a file that was removed or renamed over, so the path is added again. If the
  // file is absent just now, the folder's watch brings the next call.
  if (!watcher_->files().contains(file)) watcher_->addPath(file);
  auto next = clsVeskSystem::Create();
  // The pointer carries the window's address but owns nothing, so releasing a replaced system
  // never deletes the window.
  next->SetMainFormObject(std::shared_ptr<void>(std::shared_ptr<void>(), this));
  next->MetaData()->CreateApplication = kProductName;
  bool loaded = false;
  try {
    loaded =
        next->FileControl()->LoadLapFile(fileName_, VESK_FILETYPE_AUTODETECT, VESK_LOADMODE_NORMAL);
  } catch (const std::exception&) {
    loaded = false;
  }
  const std::string now = ClockTimeNow();
  if (loaded) {
    system_ = next;
    liveOptions_.Live.UpdatedAt = now;
    // Clears an earlier failure, or the front door would go on reporting it.
    liveOptions_.Live.FailedAt.clear();
    liveOptions_.Live.FailedReason.clear();
  } else {
    // The last good pages stay; the front door says what befell the file.
    liveOptions_.Live.FailedAt = now;
    liveOptions_.Live.FailedReason = next->ErrorComment();
  }
  // Also runs after a failed read, with the old event, to bring the failure to the front door. No
  // observer is passed, so page failures open no boxes during unattended updates.
  ExportAllClasses(*system_, exportedFolder_, liveOptions_, nullptr, memory_.get());
  lblExportSummary->setText(FromUtf8(now + ": " + std::to_string(memory_->Made) +
                                     (memory_->Made == 1 ? " page" : " pages") + " updated in " +
                                     exportedFolder_ +
                                     (loaded ? std::string() : "; the file could not be read")));
}

void frmExportHtmlMain::cmdOpenFolder_Click() {
  if (!exportedFolder_.empty()) prompts_.OpenFolder(exportedFolder_);
}

}  // namespace vesk
