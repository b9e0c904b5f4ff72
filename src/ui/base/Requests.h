#pragma once
// What a page asks of the rest of the program. Each is a small interface that
// the main window hands to the pages that need it (implemented by the window
// or by another page); a page's test hands in a fake.
#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace corvanta::ui {

// Keeps a text in the memo: shows the memo page (its navigation button
// selected), appends the text at the end of the memo and saves the memo.
// Used by the board's copy, the statistics export and the prediction.
class MemoKeeper {
 public:
  virtual ~MemoKeeper() = default;
  virtual void keepInMemo(const QString& text) = 0;
};

// Asks the user a question, with the window's always-on-top state switched
// off around it. Used by the board's copy and the record update.
class UserQuestions {
 public:
  virtual ~UserQuestions() = default;
  virtual QMessageBox::StandardButton ask(const QString& title, const QString& text,
                                          QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) = 0;
};

// The statistics input as the record query feeds it: empty it, add lines,
// count them. Implemented by the statistics page.
class StatisticsFeed {
 public:
  virtual ~StatisticsFeed() = default;
  virtual void clearInput() = 0;
  virtual void appendInputLines(const QStringList& lines) = 0;
  virtual void runStatistics() = 0;
};

// The picking board as the memo's menu feeds it: the numbers of a text are
// put into the pasted-number box and kept (every other ball killed).
// Implemented by the board page.
class PastedNumbersTarget {
 public:
  virtual ~PastedNumbersTarget() = default;
  virtual void keepPastedNumbers(const QString& text) = 0;
};

// The window as the update page needs it: the once-only check's timer, the
// locked navigation while an update is offered, and the close that puts a
// downloaded update in place.
class UpdateHost {
 public:
  virtual ~UpdateHost() = default;
  virtual void stopUpdateCheck() = 0;
  // Shows the update page with the navigation locked.
  virtual void enterUpdateMode() = 0;
  // Unlocks the navigation; `backHome` also shows the home page with its button selected.
  virtual void leaveUpdateMode(bool backHome) = 0;
  // Closes the window (which may be called off); whether it closed.
  virtual bool closeForUpdate() = 0;
};

}  // namespace corvanta::ui
