#pragma once
// A page's message line: a hidden label and its timer. Showing a message makes
// the label visible and starts the timer; its tick hides the label again.
#include <QLabel>
#include <QTimer>

namespace corvanta::ui {

class MessageLine {
 public:
  MessageLine(QLabel* label, QTimer* timer);
  void show(const QString& text, int milliseconds = 5000);
  QLabel* label() const { return label_; }
  QTimer* timer() const { return timer_; }

 private:
  QLabel* label_;
  QTimer* timer_;
};

}  // namespace corvanta::ui
