#pragma once
// Page 6: the number attributes as the fixed reference text.
#include <QPlainTextEdit>

#include "ui/app/Page.h"

namespace corvanta::model { class NumberTable; }

namespace corvanta::ui {

class AttributesPage : public Page {
  Q_OBJECT
 public:
  explicit AttributesPage(MainWindow& window);
  QPlainTextEdit* text() const { return text_; }
  // Shows the reference text of a year's table (the page opens with 2018's).
  void setNumberTable(const model::NumberTable& table);

 private:
  QPlainTextEdit* text_;
  int year_ = 0;
};

}  // namespace corvanta::ui
