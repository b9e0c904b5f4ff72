/*
 * Turns one style-sheet template and a row of eleven colours into a full Qt style sheet, and lays
 * it over a window. applySkin() registers the skin's picture resource on its first call, clears
 * the window's sheet, sets the sheet built from the matching palette when the skin number has one,
 * and records that number as a property on the window. appliedSkin() reads that property back, so
 * the record always matches what the window shows. Skin 0, or any number with no palette, leaves
 * the window with no sheet, in Qt's plain look, and is recorded as 0.
 */
#include "ui/settings/Skin.h"

#include <QString>
#include <QVariant>
#include <QWidget>

// The skin's pictures (tick, arrows) live in a resource of this static library,
// which has to be registered by hand.
static void initSkinResources() { Q_INIT_RESOURCE(skin); }

namespace corvanta::ui {
namespace {

// One palette: each field fills one %-placeholder of the template. kSchemes fills the fields by
// position, so a new field must go at the same place in every row.
struct Scheme {
  const char* page;   // page and dialog background
  const char* panel;  // group boxes
  const char* edit;   // edit boxes and grids
  // %border also greys out disabled text and menu items, and draws the grid lines.
  const char* border;
  // %accent is also the group-box title colour and the border of check and radio indicators.
  const char* accent;  // selections, headers, progress
  // %text also colours the indicator's border under the mouse.
  const char* text;
  // %btop: the top of the button gradient, for both free and hovered buttons.
  const char* buttonTop;  // button gradient
  // %bbottom also fills the spin-box, date, combo and scroll-bar arrow buttons.
  const char* buttonBottom;
  // %hover is also the scroll-bar handle's fill.
  const char* hover;
  // %alt: taken by views that turn alternating rows on.
  const char* alternate;  // alternate grid rows
  // %pressed also marks a checked tool button.
  const char* pressed;    // a pressed (checked) button: clearly darker than a free one
};

// Blue, green and silver: one skin, three palettes.
const Scheme kSchemes[] = {
    {"#e4eef9", "#f3f8fe", "#ffffff", "#7fa6d3", "#2f6db3", "#12365e", "#fbfdff", "#cfe0f4", "#b7d2f0", "#eef5fd",
     "#6f9bd0"},
    {"#e3f2e8", "#f3faf5", "#ffffff", "#83bd98", "#2e8553", "#16452a", "#fbfefc", "#cbe8d5", "#b1dcc0", "#edf7f0",
     "#6fb28a"},
    {"#e9ebee", "#f6f7f8", "#ffffff", "#a5adb7", "#5f6b78", "#262c33", "#ffffff", "#d6dbe1", "#c3c9d1", "#f1f3f5",
     "#8e98a5"},
};

// Builds the sheet by plain text replacement, with no parsing. A placeholder must not be the start
// of another one: a "%pag" replaced before "%page" would leave a stray "e" after every page
// colour.
QString styleSheet(const Scheme& s) {
  // White (#ffffff) for selected text, header text and menu selections is fixed, not taken from
  // the palette, so every palette's %accent has to stay dark enough for white text.
  QString css = QStringLiteral(R"(
QTabWidget::pane { background: %page; border: 1px solid %border; border-radius: 6px; }
QTabWidget > QStackedWidget > QWidget { background: transparent; }
QDialog, QMessageBox, QMenu { background: %page; color: %text; }
QGroupBox { background: %panel; border: 1px solid %border; border-radius: 6px; margin-top: 14px; padding-top: 6px; color: %text; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; color: %accent; font-weight: bold; }
QLabel, QCheckBox, QRadioButton { color: %text; background: transparent; }
QCheckBox::indicator, QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid %accent; background: %edit; }
QCheckBox::indicator { border-radius: 2px; }
QRadioButton::indicator { border-radius: 7px; }
QCheckBox::indicator:hover, QRadioButton::indicator:hover { border-color: %text; }
QCheckBox::indicator:checked { background: %accent; image: url(:/skin/tick.png); }
QCheckBox:disabled, QRadioButton:disabled { color: %border; }
QCheckBox::indicator:disabled, QRadioButton::indicator:disabled { background: %panel; border-color: %border; }
QCheckBox::indicator:checked:disabled { background: %border; border-color: %border; }
QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
  stop:0 %accent, stop:0.5 %accent, stop:0.6 %edit, stop:1 %edit); }
QPushButton { color: %text; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %btop, stop:1 %bbottom);
              border: 1px solid %border; border-radius: 5px; padding: 2px 3px; }
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %btop, stop:1 %hover); border-color: %accent; }
QPushButton:pressed { background: %pressed; border-color: %accent; }
QPushButton:disabled { color: %border; }
QToolButton { color: %text; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %btop, stop:1 %bbottom);
              border: 1px solid %border; border-radius: 5px; }
QToolButton:hover { border-color: %accent; }
QToolButton:checked, QToolButton:pressed { background: %pressed; border: 2px solid %accent; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDateEdit, QComboBox, QListView, QTableView, QTableWidget {
  background: %edit; color: %text; border: 1px solid %border; border-radius: 3px;
  selection-background-color: %accent; selection-color: #ffffff; alternate-background-color: %alt; gridline-color: %border; }
QSpinBox, QDateEdit { padding-right: 17px; }
QSpinBox::up-button { subcontrol-origin: padding; subcontrol-position: top right; width: 16px;
  border-left: 1px solid %border; border-bottom: 1px solid %border; border-top-right-radius: 2px; background: %bbottom; }
QSpinBox::down-button { subcontrol-origin: padding; subcontrol-position: bottom right; width: 16px;
  border-left: 1px solid %border; border-bottom-right-radius: 2px; background: %bbottom; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background: %hover; }
QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background: %pressed; }
QSpinBox::up-arrow { image: url(:/skin/arrow-up.png); width: 9px; height: 5px; }
QSpinBox::down-arrow, QDateEdit::down-arrow { image: url(:/skin/arrow-down.png); width: 9px; height: 5px; }
QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off { image: url(:/skin/arrow-up-disabled.png); }
QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off { image: url(:/skin/arrow-down-disabled.png); }
QDateEdit::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 16px;
  border-left: 1px solid %border; border-top-right-radius: 2px; border-bottom-right-radius: 2px; background: %bbottom; }
QComboBox { padding-right: 18px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: top right; width: 16px;
  border-left: 1px solid %border; background: %bbottom; }
QComboBox::down-arrow { image: url(:/skin/arrow-down.png); width: 9px; height: 5px; }
QHeaderView::section { background: %accent; color: #ffffff; border: 0; border-right: 1px solid %border; padding: 3px; }
QMenu { border: 1px solid %border; }
QMenu::item { padding: 4px 24px; }
QMenu::item:selected { background: %accent; color: #ffffff; }
QMenu::item:disabled { color: %border; }
QMenu::separator { height: 1px; background: %border; margin: 3px 8px; }
QProgressBar { border: 1px solid %border; border-radius: 4px; background: %edit; text-align: center; color: %text; }
QProgressBar::chunk { background: %accent; border-radius: 3px; }
QScrollBar:vertical { background: %panel; width: 14px; margin: 12px 0 12px 0; }
QScrollBar:horizontal { background: %panel; height: 14px; margin: 0 12px 0 12px; }
QScrollBar::handle { background: %hover; border: 1px solid %border; border-radius: 5px; }
QScrollBar::handle:vertical { min-height: 16px; }
QScrollBar::handle:horizontal { min-width: 16px; }
QScrollBar::add-line, QScrollBar::sub-line { background: %bbottom; border: 1px solid %border; subcontrol-origin: margin; }
QScrollBar::add-line:hover, QScrollBar::sub-line:hover { background: %hover; }
QScrollBar::add-line:pressed, QScrollBar::sub-line:pressed { background: %pressed; }
QScrollBar::sub-line:vertical { subcontrol-position: top; height: 11px; border-top-left-radius: 3px; border-top-right-radius: 3px; }
QScrollBar::add-line:vertical { subcontrol-position: bottom; height: 11px; border-bottom-left-radius: 3px; border-bottom-right-radius: 3px; }
QScrollBar::sub-line:horizontal { subcontrol-position: left; width: 11px; border-top-left-radius: 3px; border-bottom-left-radius: 3px; }
QScrollBar::add-line:horizontal { subcontrol-position: right; width: 11px; border-top-right-radius: 3px; border-bottom-right-radius: 3px; }
QScrollBar::up-arrow { image: url(:/skin/arrow-up.png); width: 9px; height: 5px; }
QScrollBar::down-arrow { image: url(:/skin/arrow-down.png); width: 9px; height: 5px; }
QScrollBar::left-arrow { image: url(:/skin/arrow-left.png); width: 5px; height: 9px; }
QScrollBar::right-arrow { image: url(:/skin/arrow-right.png); width: 5px; height: 9px; }
QScrollBar::up-arrow:disabled { image: url(:/skin/arrow-up-disabled.png); }
QScrollBar::down-arrow:disabled { image: url(:/skin/arrow-down-disabled.png); }
QScrollBar::left-arrow:disabled { image: url(:/skin/arrow-left-disabled.png); }
QScrollBar::right-arrow:disabled { image: url(:/skin/arrow-right-disabled.png); }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QCalendarWidget QToolButton { padding: 1px 4px; }
QCalendarWidget QAbstractItemView:disabled { color: #a0a0a0; }
QCalendarWidget QToolButton#qt_calendar_monthbutton { padding-right: 16px; }
QCalendarWidget QToolButton#qt_calendar_monthbutton::menu-indicator { subcontrol-origin: padding;
  subcontrol-position: right center; right: 4px; image: url(:/skin/arrow-down.png); width: 9px; height: 5px; }
QCalendarWidget QToolButton#qt_calendar_prevmonth, QCalendarWidget QToolButton#qt_calendar_nextmonth {
  background: transparent; border: 0; padding: 1px; }
QToolTip, QLabel#tipBalloon { background: %panel; color: %text; border: 1px solid %accent; }
)");
  // QString::replace changes every occurrence and returns the string, so the chain fills all the
  // places of one placeholder in one step. %border, for example, appears in dozens of rules.
  css.replace(QStringLiteral("%page"), QLatin1String(s.page))
      .replace(QStringLiteral("%panel"), QLatin1String(s.panel))
      .replace(QStringLiteral("%edit"), QLatin1String(s.edit))
      .replace(QStringLiteral("%border"), QLatin1String(s.border))
      .replace(QStringLiteral("%accent"), QLatin1String(s.accent))
      .replace(QStringLiteral("%text"), QLatin1String(s.text))
      .replace(QStringLiteral("%btop"), QLatin1String(s.buttonTop))
      .replace(QStringLiteral("%bbottom"), QLatin1String(s.buttonBottom))
      .replace(QStringLiteral("%hover"), QLatin1String(s.hover))
      .replace(QStringLiteral("%alt"), QLatin1String(s.alternate))
      .replace(QStringLiteral("%pressed"), QLatin1String(s.pressed));
  // Any placeholder without a replace here would stay in the sheet as raw text, and Qt would drop
  // the rule that holds it.
  return css;
}

// The dynamic property on the window that remembers which skin applySkin() last set.
constexpr const char* kProperty = "corvantaSkin";

}  // namespace

// Skins are numbered from 1 for the palettes: skin 1 takes kSchemes[0], skin 2 the green row, and
// so on.
void applySkin(QWidget* window, int skin) {
  // A function-local static is initialised once, the first time this line runs, so the resource is
  // registered exactly once and before any sheet that points at :/skin/ pictures. Q_INIT_RESOURCE
  // cannot be used inside a namespace, which is why the helper that calls it sits outside one.
  static const bool resources = (initSkinResources(), true);
  (void)resources;
  // The old sheet is cleared first, so skin 0 or an unknown number leaves no earlier palette
  // behind.
  window->setStyleSheet(QString());
  // Only numbers in 1..kSkins-1 index the table. For example, skin 3 takes kSchemes[2], the silver
  // row, and skin 0 gets no sheet.
  if (skin >= 1 && skin < kSkins) window->setStyleSheet(styleSheet(kSchemes[skin - 1]));
  // The same range test as the line above, so an out-of-range number such as -1 is recorded as 0,
  // the look that is actually on screen.
  window->setProperty(kProperty, skin >= 1 && skin < kSkins ? skin : 0);
}

// A window applySkin() never touched has no such property, and the empty QVariant converts to 0,
// the plain look.
int appliedSkin(const QWidget* window) { return window->property(kProperty).toInt(); }

}  // namespace corvanta::ui
