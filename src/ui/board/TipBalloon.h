#pragma once
// The balloon-tip control A气球提示框1: keeps the tip text set for each target
// control and shows it, rendered, while the pointer rests on the target.
#include <QHash>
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

 private:
  QHash<const QWidget*, std::string> tips_;
};

}  // namespace corvanta::ui
