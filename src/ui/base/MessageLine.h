#pragma once
// A page's message line: a hidden label and its timer. Showing a message makes
// the label visible and starts the timer; its tick hides the label again.
#include <QLabel>
#include <QTimer>
#include <memory>

namespace corvanta::ui {

// A notice drawn over a page lets every click and key through to the controls
// under it.
void keepOutOfTheWay(QWidget* notice);

// How a notice's text is drawn.
struct NoticeText {
  int pixelSize = 22;
  bool wrap = false;
};

class MessageLine {
 public:
  MessageLine(QLabel* label, QTimer* timer);
  // A message line drawn as a notice over the page: its label and timer are
  // created as children of `page` under the given names.
  static std::unique_ptr<MessageLine> createNotice(QWidget* page, const char* labelName, const char* timerName,
                                                   const QRect& place, NoticeText text = {});
  // Shows `text` for `milliseconds`; 0 keeps it until the next message or
  // hide(), for work that takes as long as it takes.
  void show(const QString& text, int milliseconds = 5000);
  // Takes the message away at once.
  void hide();
  // Takes the message away at once if it still says `text`: a message shown
  // since stays for its own time.
  void hideIfShowing(const QString& text);
  QLabel* label() const { return label_; }
  QTimer* timer() const { return timer_; }

 private:
  QLabel* label_;
  QTimer* timer_;
};

}  // namespace corvanta::ui
