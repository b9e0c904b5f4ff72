#pragma once
// Page 8: the online help page, or the offline help text without a connection.
#include <QPlainTextEdit>

#include "ui/base/Page.h"

namespace corvanta::ui {

class Browser;

class HelpPage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  explicit HelpPage(AppContext& context);
  Browser* browser() const { return browser_; }
  QPlainTextEdit* offlineText() const { return offline_; }
  void showOnline();   // raises the browser
  void showOffline();  // raises the offline text

 private:
  Browser* browser_;
  QPlainTextEdit* offline_;
};

}  // namespace corvanta::ui
