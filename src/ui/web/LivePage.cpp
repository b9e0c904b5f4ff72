/*
 * Builds the live-draw page: three channel browsers stacked in one column, a main browser covering
 * them, a partner browser below, three buttons, and an address editor with its own message line.
 * startLiveDraw() uncovers the channels and loads the boxes' addresses. stopLiveDraw() puts the
 * main browser back on top and points the channels at its address. The editor's open and close
 * actions switch which buttons are enabled and what is visible. Saving writes the three boxes to
 * the settings in GBK.
 */
#include "ui/web/LivePage.h"
#include "ui/base/Controls.h"

#include "ui/platform/Gbk.h"
#include "ui/web/Browser.h"

namespace corvanta::ui {
namespace {
// Indexed like addressBoxes_, so key i stores box i.
const char* const kAddressKeys[3] = {"网址1", "网址2", "网址3"};
}

LivePage::LivePage(AppContext& context) : Page(context, QStringLiteral("开奖直播页")) {
  // The channels come first so that the resting page, made later, lies over them.
  for (int k = 1; k <= 3; ++k) {
    auto* b = new Browser(u8("B超文本浏览框") + QString::number(k), this);
    // The tops are 16, 149 and 282, each 130 high with a gap of 3, filling 16 to 412, just inside
    // the main browser's 16 to 413.
    b->setGeometry(16, 16 + 133 * (k - 1), 680, 130);
    channels_[k - 1] = b;
  }
  main_ = new Browser(u8("B超文本浏览框4"), this);
  main_->setGeometry(16, 16, 680, 397);
  partner_ = new Browser(u8("B超文本浏览框"), this);
  partner_->setGeometry(16, 429, 930, 200);

  auto button = [](const char* name, const char* text, QRect place, QWidget* parent) {
    return makeControl<QPushButton>(parent, name, place, u8(text));
  };
  start_ = button("B按钮_现场直播", "现场直播", {730, 95, 200, 56}, this);
  stop_ = button("B按钮_停止直播", "停止直播", {730, 186, 200, 56}, this);
  edit_ = button("B按钮_设置开奖网址", "设置开奖网址", {730, 277, 200, 56}, this);

  editor_ = new QGroupBox(u8("设置开奖网址"), this);
  editor_->setObjectName(u8("B分组框"));
  // Below the window's dark header band, so its title stays readable.
  editor_->setGeometry(16, 20, 680, 393);
  editor_->setAutoFillBackground(true);
  for (int k = 1; k <= 3; ++k) {
    // Boxes at 66, 139 and 212, each with its caption 28 pixels above.
    const int top = 66 + 73 * (k - 1);
    auto* caption = new QLabel(u8("开奖网址") + QString::number(k) + u8("："), editor_);
    caption->setObjectName(u8("B标签") + QString::number(k));
    caption->setGeometry(24, top - 28, 300, 24);
    auto* box = new QLineEdit(editor_);
    box->setObjectName(u8("B编辑框_开奖网址") + QString::number(k));
    box->setGeometry(24, top, 632, 32);
    addressBoxes_[k - 1] = box;
  }
  auto* save = button("B按钮_保存", "保存", {100, 331, 200, 40}, editor_);
  auto* close = button("B按钮_关闭", "关闭", {380, 331, 200, 40}, editor_);
  auto* messageLabel = new QLabel(editor_);
  messageLabel->setObjectName(u8("B标签_设置开奖网址提示"));
  messageLabel->setGeometry(24, 270, 632, 32);
  messageLabel->setAlignment(Qt::AlignCenter);
  messageLabel->setStyleSheet(QStringLiteral("color:#c00000; font-size:15px;"));
  auto* timer = new QTimer(this);
  timer->setObjectName(u8("B时钟"));
  message_ = std::make_unique<MessageLine>(messageLabel, timer);
  editor_->hide();
  notice_ = MessageLine::createNotice(this, "B标签_直播提示", "B时钟_直播提示", QRect(40, 160, 632, 88));

  connect(start_, &QPushButton::clicked, this, &LivePage::startLiveDraw);
  connect(stop_, &QPushButton::clicked, this, &LivePage::stopLiveDraw);
  connect(edit_, &QPushButton::clicked, this, &LivePage::openLiveAddressEditor);
  connect(save, &QPushButton::clicked, this, &LivePage::saveLiveAddresses);
  connect(close, &QPushButton::clicked, this, &LivePage::closeLiveAddressEditor);
}

void LivePage::setAddresses(const QStringList& addresses) {
  // Missing entries clear their box; entries beyond the third are ignored.
  for (int i = 0; i < 3; ++i) addressBoxes_[i]->setText(i < addresses.size() ? addresses[i] : QString());
}

QStringList LivePage::addresses() const {
  QStringList list;
  for (auto* box : addressBoxes_) list << box->text();
  return list;
}

void LivePage::startLiveDraw() {
  // Without a single address there is nothing to show: the page says where
  // the addresses are set instead of showing three empty panes.
  bool none = true;
  // Whitespace-only text counts as empty; one non-empty box is enough to start.
  for (auto* box : addressBoxes_) none = none && box->text().trimmed().isEmpty();
  if (none) {
    notice_->show(u8("还没有开奖直播网址，请先点“设置开奖网址”填写。"), 5000);
    return;
  }
  // Stop stays enabled, so the live draw can be ended.
  start_->setEnabled(false);
  edit_->setEnabled(false);
  for (auto* c : channels_) c->show();
  main_->hide();
  // Whatever is in the boxes now counts, saved or not; an address without a
  // scheme is taken the way a browser's address bar takes it.
  for (int i = 0; i < 3; ++i) channels_[i]->navigate(QUrl::fromUserInput(addressBoxes_[i]->text().trimmed()));
}

void LivePage::stopLiveDraw() {
  main_->show();
  main_->raise();
  start_->setEnabled(true);
  edit_->setEnabled(true);
  // The channels stop playing by showing the resting page; they stay under it.
  const QUrl resting = main_->currentUrl();
  for (auto* c : channels_) c->navigate(resting);
}

void LivePage::openLiveAddressEditor() {
  editor_->show();
  start_->setEnabled(false);
  stop_->setEnabled(false);
  edit_->setEnabled(false);
  for (auto* c : channels_) c->hide();
  main_->hide();
  editor_->raise();
}

void LivePage::saveLiveAddresses() {
  // Every box is written, changed or not; the channels are not reloaded here.
  for (int i = 0; i < 3; ++i) ctx().settings.write("开奖网址", kAddressKeys[i], toGbk(addressBoxes_[i]->text()));
  showLiveMessage(u8("保存成功！＾_＾"));
  for (auto* c : channels_) c->hide();
  main_->hide();
}

// Only the main browser is shown again; it covers the channels' area.
void LivePage::closeLiveAddressEditor() {
  start_->setEnabled(true);
  stop_->setEnabled(true);
  edit_->setEnabled(true);
  editor_->hide();
  main_->show();
  editor_->lower();
}

void LivePage::showLiveMessage(const QString& text) { message_->show(text, 5000); }

access::PageRules LivePage::accessRules() const {
  using access::fixed;
  // The channel and main browser names end in a digit and the partner's does not, which sets the
  // third pattern apart.
  return {objectName(),
          {
              {u8("B超文本浏览框4.*"), fixed(u8("开奖直播网页")), {}},
              {u8("B超文本浏览框[123].*"), fixed(u8("开奖直播网页")), {}},
              {u8("B超文本浏览框(_view)?"), fixed(u8("合作伙伴网页")), {}},
          }};
}

}  // namespace corvanta::ui
