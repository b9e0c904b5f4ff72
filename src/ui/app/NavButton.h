#pragma once
// A picture button of the navigation row with a selected state.
#include <QAbstractButton>

namespace corvanta::ui {

class NavButton : public QAbstractButton {
  Q_OBJECT
 public:
  NavButton(int index, const QString& objectName, QWidget* parent);
  int index() const { return index_; }
  bool isSelected() const { return selected_; }
  void setSelected(bool selected);

 signals:
  void pointerMoved();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  int index_;
  bool selected_ = false;
  bool hovered_ = false;
};

// The small minimise and close buttons of the window's own title area.
class WindowButton : public QAbstractButton {
  Q_OBJECT
 public:
  WindowButton(bool close, const QString& objectName, QWidget* parent);
  // Whether it shows lit (under the pointer and enabled).
  bool isLit() const { return hovered_ && isEnabled(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  bool close_;
  bool hovered_ = false;
};

}  // namespace corvanta::ui
