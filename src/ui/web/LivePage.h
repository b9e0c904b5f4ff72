#pragma once
// Page 3: live-draw pages.
#include "ui/app/Page.h"

namespace corvanta::ui {

class Browser;

class LivePage : public Page {
  Q_OBJECT
 public:
  explicit LivePage(MainWindow& window);
  Browser* mainBrowser() const { return main_; }        // B超文本浏览框4
  Browser* partnerBrowser() const { return partner_; }  // B超文本浏览框
  // Start-up: the three stored live-draw addresses (GBK values of 网址1..3).
  void setAddresses(const QStringList& addresses);

 private:
  Browser* main_;
  Browser* partner_;
};

}  // namespace corvanta::ui
