#pragma once
// Page 1: the statistics counter.
#include <QPlainTextEdit>

#include "ui/app/Page.h"

namespace corvanta::ui {

class StatsPage : public Page {
  Q_OBJECT
 public:
  explicit StatsPage(MainWindow& window);
  QPlainTextEdit* input() const { return input_; }
  // Appends lines to the statistics input (the record query's feed).
  void appendInputLines(const QStringList& lines);
  // The click of T按钮_统计.
  void runStatistics();

 private:
  QPlainTextEdit* input_;
};

}  // namespace corvanta::ui
