/*
 * Picks a font face by the user's locale and writes it into the fonts of widgets. The calls run
 * from a window to the list of its widgets, to one widget, to its QFont, so SetStandardFont alone
 * decides what changes.
 */
#include "tools/common/StandardFonts.h"

#include <QFont>
#include <QWidget>

#include "text/UserLanguage.h"

namespace vesk {

namespace {
constexpr int32_t kJapaneseLocale = 1041;
}  // namespace

StandardFontFace StandardFontFor(int32_t UserLocaleId) {
  if (UserLocaleId == kJapaneseLocale) return {"Noto Sans CJK JP", {9, 12, 15, 21}};
  return {"DejaVu Sans", {8, 12, 14, 18}};
}

void SetStandardFont(QFont& Font, int32_t SizeType, bool Bold, bool Italic) {
  const StandardFontFace face = StandardFontFor(UserLocaleId());
  Font.setFamilies({QString::fromStdString(face.Name)});
  // Size types count from 1, the array from 0: type 3 for a Japanese user is Sizes[2], 15 points.
  if (SizeType >= 1 && SizeType <= 4) Font.setPointSize(face.Sizes[SizeType - 1]);
  if (Bold) Font.setBold(true);
  if (Italic) Font.setItalic(true);
}

void ApplyStandardFontToControl(QWidget* Control, int32_t SizeType, bool Bold, bool Italic) {
  if (Control == nullptr) return;
  // font() gives a copy, so the change reaches the widget only through setFont.
  QFont font = Control->font();
  SetStandardFont(font, SizeType, Bold, Italic);
  Control->setFont(font);
}

void ApplyStandardFonts(QWidget* Container) {
  if (Container == nullptr) return;
  ApplyStandardFonts(Container->findChildren<QWidget*>());
}

void ApplyStandardFonts(const QList<QWidget*>& Controls) {
  for (QWidget* control : Controls) ApplyStandardFontToControl(control, 1, false, false);
}

}  // namespace vesk
