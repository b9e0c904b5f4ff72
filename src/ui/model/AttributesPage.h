#pragma once
// Page 6: the number attributes as the fixed reference text.
#include <QPlainTextEdit>

#include "ui/base/Page.h"

namespace corvanta::ui {

class AttributesPage : public Page {
  Q_OBJECT
 public:
  explicit AttributesPage(AppContext& context);
  QPlainTextEdit* text() const { return text_; }

 private:
  void showReferenceText();

 private:
  QPlainTextEdit* text_;
};

}  // namespace corvanta::ui
