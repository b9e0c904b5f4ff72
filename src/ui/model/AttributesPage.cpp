#include "ui/model/AttributesPage.h"

#include <QFont>

#include "model/NumberModel.h"
#include "ui/base/AppContext.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

AttributesPage::AttributesPage(AppContext& context) : Page(context, QStringLiteral("号码属性页")) {
  // Above the text, the table its animals and elements are of (the text itself stays as it is).
  table_ = new QLabel(this);
  table_->setObjectName(QStringLiteral("E标签_号码表"));
  table_->setGeometry(10, 20, 940, 22);
  QFont heading = table_->font();
  heading.setPixelSize(14);
  heading.setBold(true);
  table_->setFont(heading);
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("E编辑框"));
  text_->setGeometry(6, 44, 946, 568);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A face in which a Chinese character is exactly two ASCII characters wide,
  // so the member counts line up in their columns.
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QString::fromUtf8("宋体")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(14);
  text_->setFont(font);
  // The reference text of the number table in use (2018's until another is chosen).
  showReferenceText();
  connect(&ctx().tableInUse, &TableInUse::changed, this, &AttributesPage::showReferenceText);
}

void AttributesPage::showReferenceText() {
  const auto& in = ctx().tableInUse;
  table_->setText(u8("号码表：") + in.name());
  text_->setPlainText(fromGbkText(in.isStandard() ? model::referenceText() : model::referenceText(in.table())));
}

access::PageRules AttributesPage::accessRules() const {
  const TableInUse& table = ctx().tableInUse;
  return {objectName(),
          {{u8("E编辑框"), [&table](QWidget*) { return table.name(); }, access::fixed(u8("各号码的属性"))}}};
}

}  // namespace corvanta::ui
