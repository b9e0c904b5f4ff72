#pragma once
// The window's colour schemes. Skin 0 is the toolkit's standard look; 1, 2 and
// 3 are the blue, green and silver schemes, applied to the main window and so
// to every page, dialog and question box that belongs to it.
class QWidget;

namespace corvanta::ui {

inline constexpr int kSkins = 4;
// Switches the skin off and, for 1..3, on again in that scheme.
void applySkin(QWidget* window, int skin);
// The skin last applied to `window` (0 before any).
int appliedSkin(const QWidget* window);

}  // namespace corvanta::ui
