#include "ui/model/AttributesPage.h"

#include <QFont>

#include "model/NumberModel.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

AttributesPage::AttributesPage(MainWindow& window) : Page(window, QStringLiteral("号码属性页")) {
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("E编辑框"));
  text_->setGeometry(6, 6, 946, 606);
  text_->setReadOnly(true);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A face in which a Chinese character is exactly two ASCII characters wide,
  // so the member counts line up in their columns.
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Zen Hei Mono"), QString::fromUtf8("宋体")});
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(14);
  text_->setFont(font);
  text_->setPlainText(fromGbkText(model::referenceText()));
  year_ = model::kTableYear;
}

void AttributesPage::setNumberTable(const model::NumberTable& table) {
  if (table.year() == year_) return;
  year_ = table.year();
  text_->setPlainText(fromGbkText(model::referenceText(table)));
}

}  // namespace corvanta::ui
