#pragma once
// Page 6: the number attributes as the fixed reference text.
#include <QLabel>
#include <QPlainTextEdit>

#include "ui/base/Page.h"

namespace corvanta::ui {

class AttributesPage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  explicit AttributesPage(AppContext& context);
  QPlainTextEdit* text() const { return text_; }
  QLabel* tableLabel() const { return table_; }  // E标签_号码表

 private:
  void showReferenceText();

 private:
  QPlainTextEdit* text_;
  QLabel* table_;
};

}  // namespace corvanta::ui
