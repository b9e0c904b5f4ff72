/*
 * Two picture buttons painted from artwork pixmaps: a navigation button picked by its index and
 * selected state, and a window button drawn as close or not. Each sets a hover flag on enter,
 * clears it on leave and repaints; hover lights a button only while it is enabled.
 */
#include "ui/app/NavButton.h"

#include <QPainter>

#include "ui/base/Artwork.h"

namespace corvanta::ui {

NavButton::NavButton(int index, const QString& objectName, QWidget* parent) : QAbstractButton(parent), index_(index) {
  setObjectName(objectName);
  // Tracking delivers moves without a pressed button, so pointerMoved fires on plain hover.
  setMouseTracking(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void NavButton::setSelected(bool selected) {
  selected_ = selected;
  update();
}

void NavButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, artwork::navigationButton(index_, selected_, hovered_ && isEnabled()));
  // Disabled buttons get a translucent dark layer, alpha 120 of 255, over the picture.
  if (!isEnabled()) p.fillRect(rect(), QColor(0x1c, 0x2b, 0x48, 120));
}

void NavButton::mouseMoveEvent(QMouseEvent* e) {
  emit pointerMoved();
  QAbstractButton::mouseMoveEvent(e);
}

void NavButton::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void NavButton::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

WindowButton::WindowButton(bool close, const QString& objectName, QWidget* parent)
    : QAbstractButton(parent), close_(close) {
  setObjectName(objectName);
  setFocusPolicy(Qt::NoFocus);
}

void WindowButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A disabled button (the close button during a download) does not light up.
  p.drawPixmap(0, 0, artwork::windowButton(close_, isLit()));
}

void WindowButton::enterEvent(QEnterEvent* e) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(e);
}

void WindowButton::leaveEvent(QEvent* e) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(e);
}

}  // namespace corvanta::ui
