#pragma once
// A按钮_复制剩余号码: puts the numbers still Live on the board on the clipboard
// in the format the settings page chooses, and offers to keep them in the memo.
#include <QObject>
#include <string>

namespace corvanta::ui {

class MainWindow;

class CopyRemaining : public QObject {
  Q_OBJECT
 public:
  explicit CopyRemaining(MainWindow& window);
  void copyRemainingNumbers();
  // The text of the last copy (GBK), empty before the first.
  const std::string& lastCopyText() const { return last_; }

 private:
  MainWindow& window_;
  std::string last_;
};

}  // namespace corvanta::ui
