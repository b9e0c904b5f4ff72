#include "ui/web/LivePage.h"

#include "ui/web/Browser.h"

namespace corvanta::ui {

LivePage::LivePage(MainWindow& window) : Page(window, QStringLiteral("开奖直播页")) {
  main_ = new Browser(QStringLiteral("B超文本浏览框4"), this);
  main_->setGeometry(10, 10, 600, 600);
  partner_ = new Browser(QStringLiteral("B超文本浏览框"), this);
  partner_->setGeometry(620, 10, 330, 600);
}

// The live-draw work fills this in (address editor and its states).
void LivePage::setAddresses(const QStringList&) {}

}  // namespace corvanta::ui
