/*
 * Puts a read-only offline help text and a browser in the same rectangle; showOnline() and
 * showOffline() choose which lies on top by raising it.
 */
#include "ui/web/HelpPage.h"

#include "ui/platform/Gbk.h"
#include "ui/web/Browser.h"
#include "ui/web/OfflineHelp.h"

namespace corvanta::ui {

HelpPage::HelpPage(AppContext& context) : Page(context, QStringLiteral("帮助页")) {
  offline_ = new QPlainTextEdit(this);
  offline_->setObjectName(QStringLiteral("I编辑框_帮助"));
  offline_->setReadOnly(true);
  offline_->setGeometry(16, 16, 931, 611);
  // The text depends on whether the program runs installed.
  offline_->setPlainText(offlineHelpText(ctx().platform.installed));
  browser_ = new Browser(QStringLiteral("I超文本浏览框_帮助"), this);
  browser_->setGeometry(16, 16, 931, 611);
}

void HelpPage::showOnline() { browser_->raise(); }
void HelpPage::showOffline() { offline_->raise(); }

access::PageRules HelpPage::accessRules() const {
  using access::fixed;
  // The browser's pattern ends in ".*", so its "_view" child gets the same name.
  return {objectName(),
          {
              {u8("I编辑框_帮助"), fixed(u8("帮助")), {}},
              {u8("I超文本浏览框_帮助.*"), fixed(u8("在线帮助")), {}},
          }};
}

}  // namespace corvanta::ui
