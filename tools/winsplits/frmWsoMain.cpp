/*
 * Connects the window's widgets to the downloader and acts as its host. OK turns the text into an
 * id, locks the input and starts the download; from then on the Qt timer drives TimerTick, which
 * calls back into Progress, ChooseSaveFile, SaveEvent and Finished. Finished unlocks the input
 * again, while closing the window cancels the download and raises no Finished. The wait cursor
 * spans these calls, and waitCursor_ records whether this window has one override cursor to take
 * back.
 */
#include "tools/winsplits/frmWsoMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "resources/StringTable.h"
#include "time/VariantConversions.h"
#include "tools/common/StandardFonts.h"

namespace vesk {
namespace {

// Positions are designed in twips; 15 twips make a pixel.
QRect Twips(int Left, int Top, int Width, int Height) {
  // Integer division drops any remainder. The text box at 1260, 240 with size 1635 by 315 becomes
  // 84, 16 with size 109 by 21.
  return QRect(Left / 15, Top / 15, Width / 15, Height / 15);
}

}  // namespace

int32_t WsoDatabaseIdOf(const std::string& Text) {
  // Rounding comes before the range test, so 2147483647.4 still fits. Halves go to the even
  // neighbour in the default rounding mode: 6396.5 gives 6396.
  const double value = std::nearbyint(LeadingNumber(Text));
  // The test is written as a negation so that a NaN, for which both comparisons are false, also
  // ends up as 0 and never reaches the cast, which would be undefined for it.
  if (!(value >= std::numeric_limits<int32_t>::min() &&
        value <= std::numeric_limits<int32_t>::max())) {
    return 0;
  }
  return static_cast<int32_t>(value);
}

QtWsoTimer::QtWsoTimer(std::function<void()> OnTick) {
  timer_.setSingleShot(true);
  QObject::connect(&timer_, &QTimer::timeout, std::move(OnTick));
}

// Member order matters here: services_ is initialised before pnlDownloader reads the address and
// options from it, and timer_ before pnlDownloader keeps a reference to it. The tick lambda names
// pnlDownloader before it exists, which works because the timer first starts in Download.
frmWsoMain::frmWsoMain(WsoFormServices Services, QWidget* Parent)
    : QWidget(Parent),
      services_(std::move(Services)),
      Label1(new QLabel(QStringLiteral("databaseId"), this)),
      txtUrl(new QLineEdit(QStringLiteral("6396"), this)),
      Command1(new QPushButton(QStringLiteral("OK"), this)),
      Command2(new QPushButton(QStringLiteral("Close"), this)),
      Label2(new QLabel(this)),
      timer_([this] { pnlDownloader.TimerTick(); }),
      pnlDownloader(timer_, *this, services_.ServiceUrl, services_.Options) {
  setObjectName(QStringLiteral("frmWsoMain"));
  setWindowTitle(QStringLiteral("Tolvaro File Maker (from Winsplits Online)"));
  setFixedSize(7215 / 15, 795 / 15);
  Label1->setObjectName(QStringLiteral("Label1"));
  // The label keeps its place and takes the size of its text, which the fixed width would cut.
  Label1->move(180 / 15, 300 / 15);
  Label1->adjustSize();
  txtUrl->setObjectName(QStringLiteral("txtUrl"));
  txtUrl->setGeometry(Twips(1260, 240, 1635, 315));
  txtUrl->installEventFilter(this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(Twips(3180, 180, 1215, 435));
  Command1->setDefault(true);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command2->setGeometry(Twips(5700, 180, 1215, 435));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(Twips(4620, 300, 915, 255));

  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  // Enter in the text box needs its own connection, since a default button reacts to Enter only
  // inside a QDialog and this is a plain QWidget.
  connect(txtUrl, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { close(); });
  ApplyStandardFonts(this);
}

frmWsoMain::~frmWsoMain() { RestoreCursor(); }

void frmWsoMain::Command1_Click() {
  // Command1 is disabled for as long as a download runs, so its state serves as the guard against
  // a second start, including one by Enter or a direct call.
  if (!Command1->isEnabled()) return;
  const int32_t databaseId = WsoDatabaseIdOf(txtUrl->text().toStdString());
  if (databaseId == 0) {
    services_.Prompts.Beep();
    return;
  }
  // Qt keeps override cursors on a stack. Pushing only when the flag is clear keeps it at one
  // entry, which a single RestoreCursor removes.
  if (!waitCursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
  waitCursor_ = true;
  repaint();
  txtUrl->setEnabled(false);
  Command1->setEnabled(false);
  pnlDownloader.Download(databaseId);
}

void frmWsoMain::Progress(int32_t CategoryId) {
  Label2->setText(QString::number(CategoryId));
  Label2->repaint();
  // The request that follows blocks the window, so pending clicks and repaints are handled here. A
  // close handled here runs Cancel, which TimerTick notices through busy_ when this returns.
  QCoreApplication::processEvents();
}

void frmWsoMain::Finished(bool SuccessFlag) {
  // The message belongs to the download that the OK button started, and is shown only once.
  const bool showFailure = !SuccessFlag && !Command1->isEnabled();
  // After a failure the id stays in the box, ready for another try.
  if (SuccessFlag) txtUrl->clear();
  Label2->clear();
  RestoreCursor();
  txtUrl->setEnabled(true);
  Command1->setEnabled(true);
  if (showFailure) services_.Prompts.ShowMessage("Failure!", pnlDownloader.FailureText());
}

std::string frmWsoMain::ChooseSaveFile(const std::string& ProposedName) {
  services_.SaveDialog.FileName = ProposedName;
  // The dialog brings its own arrow; the wait cursor returns for the save.
  RestoreCursor();
  const std::string file =
      ShowFileDialog(services_.SaveDialog, 1, "Save", LoadResString(112) + "|*.tvx");
  // An empty name means the dialog was cancelled. Save then calls Fail, so no wait cursor is
  // needed.
  if (!file.empty()) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor_ = true;
  }
  return file;
}

bool frmWsoMain::SaveEvent(clsVeskSystem& System, const std::string& FileName) {
  return services_.SaveEvent(System, FileName);
}

void frmWsoMain::RestoreCursor() {
  if (!waitCursor_) return;
  QApplication::restoreOverrideCursor();
  waitCursor_ = false;
}

bool frmWsoMain::eventFilter(QObject* Watched, QEvent* Event) {
  // The event is only observed: the base class result is returned, so the text box still handles
  // its focus change. Passing txtUrl as the context drops the delayed selection if the box is
  // destroyed first.
  if (Watched == txtUrl && Event->type() == QEvent::FocusIn) {
    // Selecting at once would be undone by the click that gave the focus.
    QTimer::singleShot(0, txtUrl, [edit = txtUrl] { edit->selectAll(); });
  }
  return QWidget::eventFilter(Watched, Event);
}

void frmWsoMain::closeEvent(QCloseEvent* Event) {
  // Cancel stops the timer and raises no Finished, so the cursor must be restored here as well.
  pnlDownloader.Cancel();
  RestoreCursor();
  Event->accept();
}

}  // namespace vesk
