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

 private:
  QPlainTextEdit* input_;
};

}  // namespace corvanta::ui
