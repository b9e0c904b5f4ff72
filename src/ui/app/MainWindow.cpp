#include "ui/app/MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QPainter>
#include <QTabBar>
#include <QWindow>

#include "board/Tips.h"
#include "settings/Options.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/NavButton.h"
#include "ui/app/Startup.h"
#include "ui/app/WindowAccess.h"
#include "ui/base/Artwork.h"
#include "ui/board/BoardPage.h"
#include "ui/board/CopyRemaining.h"
#include "ui/board/TipBalloon.h"
#include "ui/memo/MemoPage.h"
#include "ui/model/AttributesPage.h"
#include "ui/platform/Gbk.h"
#include "ui/predict/PredictPage.h"
#include "ui/records/RecordsPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/Skin.h"
#include "ui/stats/StatsPage.h"
#include "ui/update/UpdatePage.h"
#include "ui/web/Browser.h"
#include "ui/web/HelpPage.h"
#include "ui/web/LivePage.h"

namespace corvanta::ui {

const std::array<PageEntry, 9>& pageTable() {
  static const std::array<PageEntry, 9> t{{
      {"图形按钮1_首页", 0, "首页", 46, "H01"},
      {"图形按钮2_统计器", 1, "统计器", 96, "T编辑框_统计内容框"},
      {"图形按钮3_分析预测", 2, "分析预测", 146, "C编辑框_分析结果"},
      {"图形按钮4_开奖直播", 3, "开奖直播", 196, nullptr},
      {"图形按钮5_备忘录", 4, "备忘录", 246, "D编辑框"},
      {"图形按钮6_开奖记录", 5, "开奖记录", 296, nullptr},
      {"图形按钮7_号码属性", 6, "号码属性", 346, nullptr},
      {"图形按钮8_软件设置", 7, "软件设置", 396, "F分组框1"},
      {"图形按钮9_帮助", 8, "帮助", 446, nullptr},
  }};
  return t;
}

const std::array<const char*, 10>& tabTitles() {
  static const std::array<const char*, 10> t{"挑码",     "统计器",   "分析预测", "开奖直播", "备忘录",
                                             "开奖记录", "号码属性", "软件设置", "帮助",     "更新"};
  return t;
}

namespace {
const QString kPredictMark = QString::fromUtf8("分析预测=开");
const QString kLiveMark = QString::fromUtf8("开奖直播=开");
const QString kHelpMark = QString::fromUtf8("帮助=开");
}  // namespace

MainWindow::MainWindow(Platform platform, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), ctx_(std::move(platform)) {
  setObjectName(QStringLiteral("MainWindow"));
  setFixedSize(1024, 768);

  for (int k = 1; k <= 9; ++k) {
    const auto& entry = pageTable()[k - 1];
    auto* b = new NavButton(k, QString::fromUtf8(entry.button), this);
    b->setGeometry(46 + 50 * (k - 1), 34, 48, 48);
    connect(b, &NavButton::clicked, this, [this, k] { selectPage(k); });
    connect(b, &NavButton::pointerMoved, this, [this, k] { showHover(k); });
    nav_[k - 1] = b;
  }
  nav_[0]->setSelected(true);

  titleLabel_ = new QLabel(u8("首页"), this);
  titleLabel_->setObjectName(QStringLiteral("AA标签"));
  titleLabel_->setGeometry(46, 82, 48, 14);
  titleLabel_->setAlignment(Qt::AlignCenter);
  titleLabel_->setStyleSheet(QStringLiteral("color:white; font-size:11px;"));

  // Under the painted caption: the number table in use, whichever it is.
  tableLabel_ = new QLabel(this);
  tableLabel_->setObjectName(QStringLiteral("AA标签_号码表"));
  tableLabel_->setGeometry(520, 70, 340, 20);
  tableLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  tableLabel_->setStyleSheet(QStringLiteral("color:white; font-size:12px;"));
  connect(&ctx_.tableInUse, &TableInUse::changed, this, &MainWindow::showTableInUse);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("AAAAA高级选择夹"));
  tabs_->setGeometry(30, 94, 964, 644);
  // Pages are switched by the navigation row only, so the tab bar stays hidden.
  tabs_->tabBar()->hide();
  tabs_->setDocumentMode(true);
  // Ctrl+Tab and Ctrl+Shift+Tab step through the navigation row from every
  // control of the window: seen here before the control with the focus (a grid
  // or a date box would take them for itself, the tab control would bypass the
  // navigation row).
  QCoreApplication::instance()->installEventFilter(this);

  // The pages, each handed only what it asks of the rest of the program.
  board_ = new BoardPage(ctx_);
  stats_ = new StatsPage(ctx_, *this);
  predict_ = new PredictPage(ctx_, *this);
  live_ = new LivePage(ctx_);
  memo_ = new MemoPage(ctx_, *board_, this);
  records_ = new RecordsPage(ctx_, *this, *stats_);
  attributes_ = new AttributesPage(ctx_);
  settings_ = new SettingsPage(ctx_);
  help_ = new HelpPage(ctx_);
  update_ = new UpdatePage(ctx_, *this);
  connect(settings_, &SettingsPage::skinChosen, this, [this](int skin) { applySkin(this, skin); });
  connect(settings_, &SettingsPage::keepOnTopChosen, this, &MainWindow::setAlwaysOnTop);
  connect(settings_, &SettingsPage::arrangementChosen, board_, &BoardPage::useArrangement);
  const QList<QWidget*> pages{board_, stats_, predict_, live_, memo_, records_, attributes_, settings_, help_, update_};
  for (int i = 0; i < pages.size(); ++i) tabs_->addTab(pages[i], u8(tabTitles()[i]));
  tabs_->setCurrentIndex(0);
  showTableInUse();
  copyRemaining_ = new CopyRemaining(ctx_, *board_, *this, *this, this);
  // 杀码回测 on the analysis window follows the picking board.
  connect(records_, &RecordsPage::analysisWindowOpened, this, [this] {
    AnalysisWindow* analysis = records_->analysisWindow();
    analysis->setBoardChoice(board_->boardChoice());
    connect(board_, &BoardPage::boardChoiceChanged, analysis, &AnalysisWindow::setBoardChoice);
  });
  // 预测回测 on the prediction page: the records page's analysis window, on
  // that tab, with the draw records read first if their page was never shown.
  connect(predict_, &PredictPage::predictionBacktestRequested, this, [this] {
    records_->openRecordsPage();
    records_->openAnalysisWindow();
    records_->analysisWindow()->showPredictionBacktest();
  });

  minimise_ = new WindowButton(false, QStringLiteral("图形按钮_最小化"), this);
  minimise_->setGeometry(886, 1, 45, 24);
  connect(minimise_, &QAbstractButton::clicked, this, [this] { setWindowState(windowState() | Qt::WindowMinimized); });
  close_ = new WindowButton(true, QStringLiteral("图形按钮_关闭"), this);
  close_->setGeometry(978, 1, 45, 24);
  connect(close_, &QAbstractButton::clicked, this, [this] { close(); });

  updateTimer_ = new QTimer(this);
  updateTimer_->setObjectName(QStringLiteral("AA时钟"));
  updateTimer_->setInterval(5000);
  connect(updateTimer_, &QTimer::timeout, this, &MainWindow::onUpdateCheckTick);
  boardTimer_ = new QTimer(this);
  boardTimer_->setObjectName(QStringLiteral("A时钟1"));
  boardTimer_->setInterval(100);
  connect(boardTimer_, &QTimer::timeout, this, &MainWindow::onBoardTick);

  // The web views draw through OpenGL, and a window that gets its first such
  // child while shown is destroyed and made again with another surface (it
  // vanishes for a moment). An idle, hidden OpenGL child makes the window
  // with that surface from its first show. Only where OpenGL can be used at
  // all: on a platform without it, such a child brings the program down.
  if (Browser::engineEnabled() && openGLAvailable()) {
    auto* surface = new QOpenGLWidget(this);
    surface->setObjectName(QStringLiteral("OpenGL表面"));
    surface->setGeometry(0, 0, 1, 1);
    surface->hide();
  }
  // Keyboard use and names for assistive technology, for every page; the
  // balls' names say at once when the board kills or frees them.
  auto* access = makeWindowAccessible(*this);
  connect(board_, &BoardPage::boardChoiceChanged, access, &access::KeyboardAccess::refreshNames);
}

MainWindow::~MainWindow() {
  // Shutdown: a downloaded update, if any, replaces the executable.
  update_->swapPendingUpdate();
}

void MainWindow::startUp() {
  QCoreApplication::processEvents();
  if (!settingsApplied_) applyStartupSettings();
  settingsApplied_ = true;
  memo_->loadMemo();
  registerTips();
  predict_->setDateToToday();
  // The home page's address is taken now; its view (which starts the web
  // engine, the longest step of a start) is made once the window has been
  // painted, so the window shows at once and answers meanwhile.
  board_->homeBrowser()->navigateLater(ctx_.siteUrl(QStringLiteral("/soft/soft.htm")));
  if (painted_) loadHomePageSoon();
  boardTimer_->start();
  updateTimer_->start();
}

void MainWindow::launch(std::function<void()> then) {
  afterStartUp_ = std::move(then);
  launching_ = true;
  QTimer::singleShot(0, this, [this] {
    applyStartupSettings();
    settingsApplied_ = true;
    QTimer::singleShot(0, this, [this] {
      show();
      // A window that is never exposed (shown on a hidden desktop) gets no
      // paint: start-up must not wait for one for ever.
      launchTimer_ = new QTimer(this);
      launchTimer_->setObjectName(QStringLiteral("AA时钟_启动"));
      launchTimer_->setSingleShot(true);
      connect(launchTimer_, &QTimer::timeout, this, &MainWindow::startUpAfterLaunch);
      launchTimer_->start(1000);
    });
  });
}

void MainWindow::startUpAfterLaunch() {
  if (!launching_) return;
  launching_ = false;
  if (launchTimer_) launchTimer_->stop();
  startUp();
  if (afterStartUp_) std::exchange(afterStartUp_, {})();
}

void MainWindow::loadHomePageSoon() {
  QTimer::singleShot(0, this, [this] { board_->homeBrowser()->loadPending(); });
}

void MainWindow::applyStartupSettings() {
  // A first start has no settings file: write the defaults and keep the
  // window's initial state (standard look, number arrangement), but stay on
  // top as the ticked box says, as every later start does.
  if (!ctx_.settings.exists()) {
    settings_->restoreDefaultSettings(false);
    setAlwaysOnTop(settings_->keepOnTopTicked());
    return;
  }
  const auto o = settings::readStartupOptions(ctx_.settings);
  settings_->showStartupOptions(o);
  setAlwaysOnTop(o.keepOnTop);
  // 标准 or no value shows the standard look without applying a skin; an
  // unknown value changes nothing.
  if (o.style && *o.style != 0) applySkin(this, settings::styles()[*o.style].skin);
  board_->useArrangement(o.zodiacArrangement ? board::Arrangement::Zodiac : board::Arrangement::Number);
  records_->setDetailColumns(o.detailColumns);
  live_->setAddresses({fromGbk(o.addresses[0]), fromGbk(o.addresses[1]), fromGbk(o.addresses[2])});
}

void MainWindow::registerTips() {
  // Controls of any page carry their tip by existing: each is found by name in
  // the whole window.
  for (const auto& tip : board::tipTable(ctx_.tableInUse.table())) {
    auto* target = findChild<QWidget*>(fromGbk(tip.control));
    if (target) board_->tips()->setTip(target, tip.text, -1);
  }
}

void MainWindow::onBoardTick() {
  board_->updateLiveCount();
  refreshPageTitle();
  // The current lunar year's table changes at the lunar new year.
  ctx_.tableInUse.refresh();
}

void MainWindow::showTableInUse() {
  setWindowTitle(ctx_.tableInUse.windowTitle());
  tableLabel_->setText(ctx_.tableInUse.name());
  // Tips registered at start-up follow the table; before it they wait for it.
  if (board_->tips()->tipCount() > 0) registerTips();
}

void MainWindow::onUpdateCheckTick() {
  QCoreApplication::processEvents();
  if (ctx_.platform.connectivity->hasInternetConnection(ctx_.siteBase())) {
    updateTimer_->stop();
    update_->runUpdateCheck();
  } else {
    updateTimer_->stop();
  }
}

void MainWindow::showHover(int k) {
  const auto& entry = pageTable()[k - 1];
  titleLabel_->setText(u8(entry.title));
  titleLabel_->move(entry.labelLeft, titleLabel_->y());
}

void MainWindow::refreshPageTitle() {
  for (int k = 1; k <= 9; ++k)
    if (nav_[k - 1]->isSelected()) showHover(k);
}

void MainWindow::loadPageOnce(const QString& marker, Browser* first, const QString& firstPath, Browser* second,
                              const QString& secondPath) {
  if (loadedPageMarks_.contains(marker)) return;
  first->navigate(ctx_.siteUrl(firstPath));
  second->navigate(ctx_.siteUrl(secondPath));
  loadedPageMarks_ += marker + QLatin1Char(' ');
}

void MainWindow::selectPage(int k) {
  QCoreApplication::processEvents();
  const auto& entry = pageTable().at(k - 1);
  for (auto* b : nav_) b->setSelected(b->index() == k);
  tabs_->setCurrentIndex(entry.tab);
  if (entry.focus) {
    if (auto* w = findChild<QWidget*>(QString::fromUtf8(entry.focus))) w->setFocus(Qt::OtherFocusReason);
  }
  switch (entry.tab) {
    case 2:
      loadPageOnce(kPredictMark, predict_->browser1(), QStringLiteral("/soft/kaijiangriqi.htm#Corvanta"),
                   predict_->browser2(), QStringLiteral("/soft/FenXiYuCe.htm#Corvanta"));
      break;
    case 3:
      loadPageOnce(kLiveMark, live_->mainBrowser(), QStringLiteral("/#Corvanta"), live_->partnerBrowser(),
                   QStringLiteral("/soft/HeZuoHuoBan.htm#Corvanta"));
      break;
    case 5: records_->openRecordsPage(); break;
    case 8:
      if (ctx_.platform.connectivity->hasInternetConnection(ctx_.siteBase())) {
        help_->showOnline();
        if (!loadedPageMarks_.contains(kHelpMark)) {
          help_->browser()->navigate(ctx_.siteUrl(QStringLiteral("/soft/help.html#Nimbra")));
          loadedPageMarks_ += kHelpMark + QLatin1Char(' ');
        }
      } else {
        help_->showOffline();
      }
      break;
    default: break;
  }
}

bool MainWindow::requestClose() {
  QCoreApplication::processEvents();
  // A save being written finishes first: the question is about what it
  // leaves unsaved.
  memo_->finishSaving();
  if (!memo_->isMemoModified()) return true;
  const auto answer = ask(u8("提醒"), u8("内容已经被修改，是否保存？"),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
  if (answer == QMessageBox::Yes) {
    // A failed save keeps the window open, so the memo text is not lost; the
    // memo page shows the failure.
    if (memo_->saveMemo()) return true;
    showPage(5);
    return false;
  }
  return answer == QMessageBox::No;
}

QMessageBox::StandardButton MainWindow::ask(const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
  setAlwaysOnTop(false);
  const auto answer = ctx_.platform.questions->ask(this, title, text, buttons, icon);
  if (settings_->keepOnTopTicked()) setAlwaysOnTop(true);
  return answer;
}

void MainWindow::setAlwaysOnTop(bool on) {
  if (isAlwaysOnTop() == on) return;
  Qt::WindowFlags flags = windowFlags();
  flags.setFlag(Qt::WindowStaysOnTopHint, on);
  // QWidget::setWindowFlags would destroy the native window and make a new
  // one (a visible flash); the native window changes its stacking in place.
  overrideWindowFlags(flags);
  if (QWindow* native = windowHandle()) native->setFlags(flags);
}

bool MainWindow::isAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void MainWindow::showPage(int k) {
  tabs_->setCurrentIndex(pageTable().at(k - 1).tab);
  for (auto* b : nav_) b->setSelected(b->index() == k);
}

void MainWindow::keepInMemo(const QString& text) {
  showPage(5);
  memo_->appendMemoText(text);
  memo_->saveMemo();
}

void MainWindow::enterUpdateMode() {
  for (auto* b : nav_) b->setEnabled(false);
  tabs_->setCurrentIndex(9);
}

void MainWindow::leaveUpdateMode(bool backHome) {
  for (auto* b : nav_) b->setEnabled(true);
  if (backHome) showPage(1);
}

void MainWindow::stopUpdateCheck() { updateTimer_->stop(); }

bool MainWindow::closeForUpdate() { return close(); }

void MainWindow::stepPage(int direction) {
  int selected = 0;
  for (auto* b : nav_) {
    if (!b->isEnabled()) return;
    if (b->isSelected()) selected = b->index();
  }
  if (selected == 0) return;
  const int next = (selected - 1 + (direction < 0 ? 8 : 1)) % 9 + 1;
  selectPage(next);
  // A page without a control of its own to focus would leave the focus on
  // the first of its controls that takes it (a button); the records page
  // gives it to its grid, where the arrow keys and Page Up/Down work.
  if (pageTable()[next - 1].tab == 5) records_->focusGridInFront();
}

void MainWindow::bringToFront() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
    auto* key = static_cast<QKeyEvent*>(e);
    const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
      const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
      stepPage(back ? -1 : 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void MainWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(0, 0, artwork::background());
  if (!painted_) {
    painted_ = true;
    if (board_->homeBrowser()->hasPendingLoad()) loadHomePageSoon();
    // The first screen is there: the rest of the start on a turn of its own.
    if (launching_) QTimer::singleShot(0, this, &MainWindow::startUpAfterLaunch);
  }
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (closeApproved_ || requestClose()) {
    closeApproved_ = true;
    e->accept();
  } else {
    e->ignore();
  }
}

// The window has no system frame: it is moved by dragging its background.
void MainWindow::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    dragging_ = true;
    dragOffset_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
  }
}

void MainWindow::mouseMoveEvent(QMouseEvent* e) {
  if (dragging_ && (e->buttons() & Qt::LeftButton)) move(e->globalPosition().toPoint() - dragOffset_);
}

void MainWindow::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

}  // namespace corvanta::ui
