/*
 * Shows a text in a page's label and hides it again when a single-shot timer fires. createNotice
 * builds the styled label and timer as children of the page; MessageLine only points at them.
 */
#include "ui/base/MessageLine.h"

namespace corvanta::ui {

void keepOutOfTheWay(QWidget* notice) {
  // Clicks, the wheel and the right button reach whatever lies under the
  // notice, and it never takes the keyboard focus.
  notice->setAttribute(Qt::WA_TransparentForMouseEvents);
  notice->setFocusPolicy(Qt::NoFocus);
}

MessageLine::MessageLine(QLabel* label, QTimer* timer) : label_(label), timer_(timer) {
  keepOutOfTheWay(label_);
  label_->hide();
  timer_->setSingleShot(true);
  // The label is the connection's context, so the connection goes away if the label is destroyed
  // first.
  QObject::connect(timer_, &QTimer::timeout, label_, [this] { hide(); });
}

std::unique_ptr<MessageLine> MessageLine::createNotice(QWidget* page, const char* labelName, const char* timerName,
                                                       const QRect& place, NoticeText text) {
  auto* label = new QLabel(page);
  label->setObjectName(QString::fromUtf8(labelName));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(
      QStringLiteral(
          "QLabel{background:rgba(255,255,240,235);color:#b03000;border:2px solid #e0a030;border-radius:10px;"
          "font-size:%1px;font-weight:bold;}")
          .arg(text.pixelSize));
  label->setWordWrap(text.wrap);
  auto* timer = new QTimer(page);
  timer->setObjectName(QString::fromUtf8(timerName));
  return std::make_unique<MessageLine>(label, timer);
}

void MessageLine::show(const QString& text, int milliseconds) {
  label_->setText(text);
  label_->show();
  label_->raise();
  // Restarting the timer on each show gives the new text its full time; 0 or below stops any
  // running timer, so the text stays.
  if (milliseconds > 0) timer_->start(milliseconds);
  else timer_->stop();
}

void MessageLine::hide() {
  timer_->stop();
  label_->hide();
}

void MessageLine::hideIfShowing(const QString& text) {
  // An exact text comparison: a later message with different text is left up.
  if (label_->text() == text) hide();
}

}  // namespace corvanta::ui
