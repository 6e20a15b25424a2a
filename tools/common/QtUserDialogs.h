// The dialogs of UserDialogs with Qt Widgets: QFileDialog, QMessageBox and the wait cursor.
#pragma once

#include <QString>

#include "tools/common/UserDialogs.h"

class QWidget;

namespace vesk {

class QtUserDialogs : public UserDialogs {
 public:
  explicit QtUserDialogs(QWidget* owner) : owner_(owner) {}
  // The window the dialogs belong to, once it exists.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  std::string ChooseFile(int32_t Mode, const std::string& Title, const std::string& Filter,
                         const std::string& FileName) override;
  std::string ChooseFolder(const std::string& Title) override;
  void ShowMessage(MessageIcon Icon, const std::string& Text, const std::string& Title) override;
  void BeginWait() override;
  void EndWait() override;

  // "description|pattern|..." as Qt's name filter list: "description (pattern);;...".
  static QString QtNameFilter(const std::string& Filter);

 private:
  QWidget* owner_;
};

}  // namespace vesk
