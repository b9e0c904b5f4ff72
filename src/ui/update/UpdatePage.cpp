#include "ui/update/UpdatePage.h"

namespace corvanta::ui {

UpdatePage::UpdatePage(MainWindow& window) : Page(window, QStringLiteral("更新页")) {}

// The online-update work fills these in.
void UpdatePage::runUpdateCheck() {}
void UpdatePage::swapPendingUpdate() {}

}  // namespace corvanta::ui
