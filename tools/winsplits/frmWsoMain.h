// frmWsoMain is the window of the split download tool: a text box for the event's database id, OK
// to download it, Close to end the program, and a progress label showing the class page being
// fetched. The download itself is ctlWsoDownloader's; the window only wires widgets to it, and
// reaches message boxes, the beep, the save dialog and the lap data file writer through the
// services it is given, which tests replace.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/common/Dialogs.h"
#include "tools/winsplits/ctlWsoDownloader.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {

// The leading decimal number of the database id text, rounded to a whole number; 0 when there is
// none or it does not fit in 32 bits.
int32_t WsoDatabaseIdOf(const std::string& Text);

// A single-shot Qt timer behind the downloader's timer interface.
class QtWsoTimer : public WsoTimer {
 public:
  explicit QtWsoTimer(std::function<void()> OnTick);
  void Start(int32_t IntervalMs) override { timer_.start(IntervalMs); }
  void Stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

struct WsoFormServices {
  UserPrompts& Prompts;
  FileDialog& SaveDialog;
  std::function<bool(clsVeskSystem&, const std::string&)> SaveEvent;
  std::string ServiceUrl;
  HttpOptions Options;
};

class frmWsoMain : public QWidget, private WsoDownloaderHost {
 public:
  explicit frmWsoMain(WsoFormServices Services, QWidget* Parent = nullptr);
  ~frmWsoMain() override;

  // The OK button.
  void Command1_Click();

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;

 private:
  void Progress(int32_t CategoryId) override;
  void Finished(bool SuccessFlag) override;
  std::string ChooseSaveFile(const std::string& ProposedName) override;
  bool SaveEvent(clsVeskSystem& System, const std::string& FileName) override;
  void RestoreCursor();

  WsoFormServices services_;
  QLabel* Label1;
  QLineEdit* txtUrl;
  QPushButton* Command1;
  QPushButton* Command2;
  QLabel* Label2;
  QtWsoTimer timer_;
  ctlWsoDownloader pnlDownloader;
  bool waitCursor_ = false;
};

}  // namespace vesk
