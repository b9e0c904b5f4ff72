/*
 * Shows text on a hidden label until its single-shot timer runs out, then hides it.
 */
#include "ui/app/MessageLine.h"

namespace corvanta::ui {

MessageLine::MessageLine(QLabel* label, QTimer* timer) : label_(label), timer_(timer) {
  label_->hide();
  timer_->setSingleShot(true);
  QObject::connect(timer_, &QTimer::timeout, label_, [this] {
    label_->hide();
    timer_->stop();
  });
}

void MessageLine::show(const QString& text, int milliseconds) {
  label_->setText(text);
  label_->show();
  label_->raise();
  // A restart drops any earlier countdown.
  timer_->start(milliseconds);
}

}  // namespace corvanta::ui
