#pragma once
// Page 3: the live draw. Three live channels of the user's choice side by
// side, a resting page over them, a second page of the maker's site below,
// and an editor for the three addresses (kept in Corvanta.ini).
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <memory>

#include "ui/base/MessageLine.h"
#include "ui/base/Page.h"

namespace corvanta::ui {

class Browser;

class LivePage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  explicit LivePage(AppContext& context);
  Browser* mainBrowser() const { return main_; }                 // B超文本浏览框4, the resting page
  Browser* partnerBrowser() const { return partner_; }           // B超文本浏览框
  Browser* channel(int k) const { return channels_.at(k - 1); }  // B超文本浏览框1..3
  // Start-up: the three stored live-draw addresses (values of 网址1..3).
  void setAddresses(const QStringList& addresses);
  QStringList addresses() const;

  void startLiveDraw();
  void stopLiveDraw();
  void openLiveAddressEditor();
  void saveLiveAddresses();
  void closeLiveAddressEditor();
  void showLiveMessage(const QString& text);
  // The page's own notice (outside the address editor).
  QLabel* liveNotice() const { return notice_->label(); }

 private:
  std::array<Browser*, 3> channels_{};
  Browser* main_;
  Browser* partner_;
  QPushButton* start_;
  QPushButton* stop_;
  QPushButton* edit_;
  QGroupBox* editor_;
  std::array<QLineEdit*, 3> addressBoxes_{};
  std::unique_ptr<MessageLine> message_;
  std::unique_ptr<MessageLine> notice_;  // B标签_直播提示, over the page
};

}  // namespace corvanta::ui
