#pragma once
// The balloon-tip control A气球提示框1: keeps the tip text set for each target
// control and shows it, rendered, while the pointer rests on the target.
//
// The tip is a window of its own that takes no input at all: a click or wheel
// turn where it stands reaches the control beneath it. It stands above the
// control it explains (below only where there is no room above), so the rows
// under the pointer stay in sight, and it goes as soon as the pointer leaves
// that control, a button is pressed or the wheel turns.
#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>

namespace corvanta::ui {

class TipBalloon : public QObject {
  Q_OBJECT
 public:
  explicit TipBalloon(QObject* parent);

  // Sets the tip of `target` to the GBK text (a small HTML subset: font colour,
  // line breaks and a coloured rule). `icon` -1 means no icon, the only kind used.
  void setTip(QWidget* target, const std::string& gbkText, int icon = -1);
  // The text given for `target` (GBK), empty when it has no tip.
  std::string tipText(const QWidget* target) const;
  int tipCount() const { return tips_.size(); }

  // The tip as Qt rich text: the known tags kept (the rule drawn in its colour),
  // every other '<', '>' and '&' shown as the character itself, runs of spaces
  // kept and a fixed-pitch face, so counts that the text lines up stay lined up.
  static QString renderHtml(const QString& tip);

  // Shows the tip of `target` for the pointer at `globalPos`, as when the
  // pointer rests there; nothing for a control without a tip.
  void showTip(QWidget* target, const QPoint& globalPos);
  void hideTip();
  // The tip window while a tip shows, else null.
  QLabel* shownTip() const;
  // Where a tip of `size` for `target` stands, in global coordinates: above the
  // control, starting at the pointer's x, kept on the screen; below the
  // control where there is no room above.
  static QRect placeTip(const QWidget* target, const QPoint& globalPos, const QSize& size);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QHash<const QWidget*, std::string> tips_;
  QPointer<QLabel> window_;
  QPointer<QWidget> shownFor_;
};

}  // namespace corvanta::ui
