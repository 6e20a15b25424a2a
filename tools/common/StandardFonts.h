// The standard fonts of the programs' windows. When a window loads, every control on it gets the
// standard font of the user's language, whatever font it was designed with: a Japanese user (user
// locale 1041) gets Noto Sans CJK JP, everyone else DejaVu Sans, in a small set of fixed sizes.
// Bold and italic are only ever switched on, never off, so design-time emphasis survives.
#pragma once

#include <QList>
#include <cstdint>
#include <string>

class QFont;
class QWidget;

namespace vesk {

struct StandardFontFace {
  std::string Name;
  int32_t Sizes[4];  // points of size types 1 (normal), 2 (12 pt), 3 (normal + 6), 4 (large)
};

// The standard face for a user locale identifier.
StandardFontFace StandardFontFor(int32_t UserLocaleId);

// Font takes the standard face of the user's locale; SizeType 1..4 sets its size from the table,
// any other leaves the size. Bold and Italic switch those on when true and leave them when false.
void SetStandardFont(QFont& Font, int32_t SizeType, bool Bold, bool Italic);

// SetStandardFont on the control's font. A null control is left alone.
void ApplyStandardFontToControl(QWidget* Control, int32_t SizeType, bool Bold, bool Italic);

// Every control of the window (all its descendant widgets, in creation order) gets the standard
// font at size type 1, neither bold nor italic. The window's own font is left as it is.
void ApplyStandardFonts(QWidget* Container);
// The same for a list of controls.
void ApplyStandardFonts(const QList<QWidget*>& Controls);

}  // namespace vesk
