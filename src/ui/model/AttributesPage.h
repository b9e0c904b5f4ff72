#pragma once
// Page 6: the number attributes as the fixed reference text.
#include <QPlainTextEdit>

#include "ui/app/Page.h"

namespace corvanta::ui {

class AttributesPage : public Page {
  Q_OBJECT
 public:
  explicit AttributesPage(MainWindow& window);
  QPlainTextEdit* text() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

}  // namespace corvanta::ui
