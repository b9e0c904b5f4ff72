#include "ui/records/RecordsPage.h"

namespace corvanta::ui {

RecordsPage::RecordsPage(MainWindow& window) : Page(window, QStringLiteral("开奖记录页")) {}

// The record file, grid and query work fills this in.
void RecordsPage::openRecordsPage() {}
void RecordsPage::setDetailColumns(bool) {}

}  // namespace corvanta::ui
