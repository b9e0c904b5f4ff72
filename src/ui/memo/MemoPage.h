#pragma once
// Page 4: the memo.
#include <QPlainTextEdit>

#include "ui/app/Page.h"

namespace corvanta::ui {

class MemoPage : public Page {
  Q_OBJECT
 public:
  explicit MemoPage(MainWindow& window);
  QPlainTextEdit* editor() const { return editor_; }
  void loadMemo();
  bool isMemoModified() const;
  void saveMemo();
  // Appends text at the end of the memo box (board export, statistics, prediction).
  void appendMemoText(const QString& text);

 private:
  QPlainTextEdit* editor_;
};

}  // namespace corvanta::ui
