#include "ui/stats/StatsPage.h"

namespace corvanta::ui {

StatsPage::StatsPage(MainWindow& window) : Page(window, QStringLiteral("统计器页")) {
  input_ = new QPlainTextEdit(this);
  input_->setObjectName(QStringLiteral("T编辑框_统计内容框"));
  input_->setGeometry(10, 10, 500, 300);
}

// The statistics work fills these in.
void StatsPage::appendInputLines(const QStringList&) {}
void StatsPage::runStatistics() {}

}  // namespace corvanta::ui
