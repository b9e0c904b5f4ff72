#pragma once
// Keyboard use and names for assistive technology, for a window and every
// window it opens. The window hands in one table of rules per page; the rest
// is worked out from what is on screen:
//
// - the Tab order is the reading order of the controls' places (rows top to
//   bottom, each left to right, a group box or a column read as a whole before
//   the next), worked out again before every Tab, so a control added, moved
//   (the board's two arrangements) or made later (a web view) takes its place
//   without being listed anywhere;
// - picture buttons take the focus from the keyboard (not from a click, so
//   what a mouse user sees stays as it was), act on Space and Enter, and a
//   ring drawn over the window shows where the focus is while the keyboard
//   is in use, the same in every look;
// - the arrow keys move between the controls of a page's grid (the board's
//   balls and zodiac buttons);
// - multi-line boxes let Tab move on, except the boxes for free text, where
//   Tab types a tab and Ctrl+Tab / Ctrl+Shift+Tab move on;
// - Esc closes a secondary window, and closing it gives the focus back to the
//   control that had it before; switching pages gives the new page's first
//   control the focus; a control that loses the focus by being disabled
//   (a button while its work runs) gets it back when enabled again;
// - every control gets an accessible name (its rule, else its caption, else
//   the label before it, else the last part of its object name) and, inside a
//   group box, the group's title as its description.
#include <QObject>
#include <QPointer>
#include <QRegularExpression>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace corvanta::ui::access {

// Name or description of a control, worked out when it is needed.
using Text = std::function<QString(QWidget*)>;

// A rule for the controls whose objectName matches `pattern` (the whole name).
struct ControlRule {
  QString pattern;
  Text name;         // empty: derived (caption, label, object name)
  Text description;  // empty: the title of the group box the control is in
};

// Rules for the controls inside the widget named `page` (a page of the
// window, a secondary window, or the window itself for its own controls).
struct PageRules {
  QString page;
  std::vector<ControlRule> controls;
  // Controls moved over with the arrow keys (a regular expression on the
  // objectName), or empty.
  QString arrowGrid = {};
  // Multi-line boxes where Tab types a tab (objectNames).
  QStringList tabTypingBoxes = {};
};

// A fixed text as a rule's name or description.
Text fixed(const QString& text);

// The controls of `root` that take the focus from Tab, in reading order.
// Only what is visible counts.
QList<QWidget*> readingOrder(QWidget* root);
// The same, and in `covered` the controls that are hidden under another one.
QList<QWidget*> readingOrder(QWidget* root, QList<QWidget*>* covered);

// The name a control gets without a rule of its own.
QString derivedName(QWidget* control);

class FocusRing;

class KeyboardAccess : public QObject {
  Q_OBJECT
 public:
  // Looks after `window` and every window opened from it; lives as long as `window`.
  KeyboardAccess(QWidget* window, std::vector<PageRules> rules);
  ~KeyboardAccess() override;

  // Sets the Tab order and the names of what `window` now shows.
  void refresh(QWidget* window);
  // Names every control of every window looked after again (the table in
  // use or the state of a ball changed).
  void refreshNames();
  // Gives the first control of `page` in reading order the focus.
  void focusFirstControl(QWidget* page);
  // The ring that shows where the keyboard focus is, or nullptr.
  QWidget* focusRing(QWidget* window) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Opened {
    QPointer<QWidget> window;
    QPointer<QWidget> returnTo;
  };
  bool looksAfter(const QWidget* window) const;
  void prepare(QWidget* root);
  void applyOrder(QWidget* window);
  void nameAll(QWidget* window);
  void nameControl(QWidget* control);
  const PageRules* rulesOf(const QWidget* control) const;
  const ControlRule* ruleOf(const QWidget* control) const;
  bool moveInGrid(QWidget* from, int key);
  void moveFocus(QWidget* from, bool next);
  void showRing(QWidget* focus);
  void hideRings();
  void onFocusChanged(QWidget* old, QWidget* now);

  QPointer<QWidget> main_;
  std::vector<PageRules> rules_;
  std::vector<std::vector<QRegularExpression>> patterns_;  // of rules_[i].controls
  std::vector<QRegularExpression> grids_;                  // rules_[i].arrowGrid
  std::vector<Opened> secondary_;
  std::vector<QPointer<FocusRing>> rings_;
  bool keyboardInUse_ = false;
  // A control that lost the focus by being disabled (a button while its work
  // runs) and where the focus went: it comes back when the control is enabled.
  QPointer<QWidget> disabledFocus_;
  QPointer<QWidget> focusMovedTo_;
};

}  // namespace corvanta::ui::access
