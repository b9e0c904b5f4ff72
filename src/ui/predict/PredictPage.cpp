#include "ui/predict/PredictPage.h"

#include "ui/web/Browser.h"

namespace corvanta::ui {

PredictPage::PredictPage(MainWindow& window) : Page(window, QStringLiteral("分析预测页")) {
  result_ = new QPlainTextEdit(this);
  result_->setObjectName(QStringLiteral("C编辑框_分析结果"));
  result_->setGeometry(10, 10, 440, 400);
  browser1_ = new Browser(QStringLiteral("C超文本浏览框1"), this);
  browser1_->setGeometry(470, 10, 470, 290);
  browser2_ = new Browser(QStringLiteral("C超文本浏览框2"), this);
  browser2_->setGeometry(470, 310, 470, 290);
}

void PredictPage::setDateToToday() {
  // The lunar date control arrives with the prediction page.
}

}  // namespace corvanta::ui
