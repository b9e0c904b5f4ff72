#pragma once
// Page 2: the date-seeded prediction and its two browsers.
#include <QPlainTextEdit>

#include "ui/app/Page.h"

namespace corvanta::ui {

class Browser;

class PredictPage : public Page {
  Q_OBJECT
 public:
  explicit PredictPage(MainWindow& window);
  Browser* browser1() const { return browser1_; }
  Browser* browser2() const { return browser2_; }
  // Start-up: the date control shows today.
  void setDateToToday();

 private:
  QPlainTextEdit* result_;
  Browser* browser1_;
  Browser* browser2_;
};

}  // namespace corvanta::ui
