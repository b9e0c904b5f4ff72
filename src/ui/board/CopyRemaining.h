#pragma once
// A按钮_复制剩余号码: puts the numbers still Live on the board on the clipboard
// in the format the settings page chooses, and offers to keep them in the memo.
#include <QObject>
#include <string>

#include "ui/base/AppContext.h"
#include "ui/base/Requests.h"

namespace corvanta::ui {

class BoardPage;

class CopyRemaining : public QObject {
  Q_OBJECT
 public:
  // Follows the board's copy button; asks through `questions`, keeps the text through `memo`.
  CopyRemaining(AppContext& ctx, BoardPage& board, UserQuestions& questions, MemoKeeper& memo, QObject* parent);
  void copyRemainingNumbers();
  // The text of the last copy (GBK), empty before the first.
  const std::string& lastCopyText() const { return last_; }

 private:
  AppContext& ctx_;
  BoardPage& board_;
  UserQuestions& questions_;
  MemoKeeper& memo_;
  std::string last_;
};

}  // namespace corvanta::ui
