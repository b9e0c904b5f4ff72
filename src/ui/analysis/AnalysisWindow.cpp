#include "ui/analysis/AnalysisWindow.h"
#include "ui/base/SaveFileDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

#include "model/NumberModel.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/analysis/BacktestTab.h"
#include "ui/analysis/DistributionTab.h"
#include "ui/analysis/FrequencyTab.h"
#include "ui/analysis/GapTab.h"
#include "ui/analysis/PairTab.h"
#include "ui/analysis/PredictionBacktestTab.h"
#include "ui/analysis/TestTab.h"
#include "ui/analysis/TrendTab.h"
#include "ui/base/AppContext.h"
#include "ui/base/MessageLine.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

using analysis::TableId;

constexpr int kDefaultWidth = 1000, kDefaultHeight = 700;
// The tabs' titles, by AnalysisWindow::Tab.
const char* const kTabNames[AnalysisWindow::kTabCount] = {"冷热", "遗漏", "走势图",   "属性分布",
                                                          "检验", "同出", "杀码回测", "预测回测"};
// The entries of the range box (rangeChoices()) and the numbers box.
constexpr int kLast100 = 3;
constexpr int kAllSeven = 1;

QString name(const char* prefix, int tab) { return u8(prefix) + u8(kTabNames[tab]); }

// 杀码回测 and 预测回测 count the special number whatever the numbers box says.
bool specialOnly(int tab) {
  return tab == AnalysisWindow::kBacktestTab || tab == AnalysisWindow::kPredictionBacktestTab;
}

QString askWithDialog(QWidget* parent, const QString& suggested, const QString& filter) {
  return askSaveFileName(parent, u8("保存"), suggested, filter);
}

}  // namespace

const std::array<std::size_t, 6>& AnalysisWindow::rangeChoices() {
  static const std::array<std::size_t, 6> choices{10, 30, 50, 100, 200, 0};
  return choices;
}

AnalysisWindow::AnalysisWindow(AppContext& ctx, const records::DrawRecordStore& store, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx_(ctx),
      store_(store),
      draws_(std::make_shared<const std::vector<analysis::Draw>>()),
      analysis_(std::make_shared<analysis::Analysis>()) {
  setObjectName(u8("走势分析窗口"));
  setWindowTitle(u8("走势分析"));
  // Closing the main window ends the program even while this window is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  // Every tab keeps its tables and charts readable down to this size.
  setMinimumSize(820, 600);
  askSavePath = [this](const QString& suggested, const QString& filter) {
    return askWithDialog(this, suggested, filter);
  };

  auto* layout = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(u8("范围："), this));
  range_ = new QComboBox(this);
  range_->setObjectName(u8("走势分析_期数"));
  for (std::size_t n : rangeChoices()) range_->addItem(n ? u8("最近%1期").arg(n) : u8("全部"));
  range_->setCurrentIndex(kLast100);
  scope_ = new QComboBox(this);
  scope_->setObjectName(u8("走势分析_号码"));
  scope_->addItems({u8("特码"), u8("全部七码")});  // the second is kAllSeven
  rangeTitle_ = new QLabel(this);
  rangeTitle_->setObjectName(u8("走势分析_范围说明"));
  bar->addWidget(range_);
  bar->addWidget(scope_);
  bar->addSpacing(12);
  bar->addWidget(rangeTitle_, 1);
  layout->addLayout(bar);
  // Which number ranges the draws had and how they were counted.
  rangeNote_ = new QLabel(this);
  rangeNote_->setObjectName(u8("走势分析_号码范围"));
  rangeNote_->setWordWrap(true);
  rangeNote_->hide();
  layout->addWidget(rangeNote_);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(u8("走势分析_页"));
  layout->addWidget(tabs_, 1);
  auto* note = new QLabel(this);
  note->setObjectName(u8("走势分析_提示"));
  note->setStyleSheet(QStringLiteral("color:#b00000;"));
  auto* timer = new QTimer(this);
  timer->setObjectName(u8("走势分析_提示时钟"));
  message_ = std::make_unique<MessageLine>(note, timer);
  note->hide();
  // The line keeps its height while hidden, so the buttons above it stay put.
  auto* noteBox = new QWidget(this);
  auto* nl = new QVBoxLayout(noteBox);
  nl->setContentsMargins(0, 0, 0, 0);
  nl->addWidget(note);
  noteBox->setFixedHeight(note->fontMetrics().height() + 6);
  layout->addWidget(noteBox);
  buildTabs();

  connect(range_, &QComboBox::currentIndexChanged, this, [this] { analyse(); });
  connect(scope_, &QComboBox::currentIndexChanged, this, [this] { analyse(); });

  // Size and tab of the last session.
  const auto width = ctx_.settings.readNumber(kSection, kWidthKey);
  const auto height = ctx_.settings.readNumber(kSection, kHeightKey);
  resize(width >= 400 && width <= 4000 ? int(width) : kDefaultWidth,
         height >= 300 && height <= 3000 ? int(height) : kDefaultHeight);
  const auto tab = ctx_.settings.readNumber(kSection, kTabKey);
  tabs_->setCurrentIndex(tab >= 0 && tab < kTabCount ? int(tab) : kFrequencyTab);
  // The program ends with the window still open: keep its size and tab too.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (isVisible()) saveLayout();
  });
  // And when the main window closes first.
  if (QWidget* main = mainWindow()) main->installEventFilter(this);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    refreshIfShown(index);
    ctx_.settings.write(kSection, kTabKey, std::to_string(index));
  });
  // The zodiac and element filters kill by the board's table in use: a new
  // table (号码表年份, or the lunar new year) makes every filter's set anew.
  connect(&ctx_.tableInUse, &TableInUse::changed, this, [this] {
    backtestTab_->tableChanged();
    refreshIfShown(kBacktestTab);
  });
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::buildTabs() {
  backtestTab_ = new BacktestTab(ctx_.tableInUse);
  predictionTab_ = new PredictionBacktestTab;
  pages_ = {new FrequencyTab, new GapTab,  new TrendTab, new DistributionTab,
            new TestTab,      new PairTab, backtestTab_, predictionTab_};
  for (int tab = 0; tab < kTabCount; ++tab) {
    AnalysisTab* page = pages_[tab];
    page->addButtonRow(buttonRow(tab, page->picture() != nullptr));
    tabs_->addTab(page, u8(kTabNames[tab]));
  }
}

void AnalysisWindow::refreshIfShown(int tab) {
  if (tab >= 0 && tab < kTabCount && tabs_->currentIndex() == tab) pages_[tab]->refresh();
}

QWidget* AnalysisWindow::buttonRow(int tab, bool withPicture) {
  auto* row = new QWidget;
  auto* l = new QHBoxLayout(row);
  l->setContentsMargins(0, 0, 0, 0);
  l->addStretch(1);
  auto add = [&](const char* prefix, const char* caption, auto slot) {
    auto* b = new QPushButton(u8(caption), row);
    b->setObjectName(name(prefix, tab));
    b->setMinimumWidth(96);
    connect(b, &QPushButton::clicked, this, slot);
    l->addWidget(b);
  };
  add("走势分析_复制表格_", "复制表格", [this, tab] { copyTable(tab); });
  add("走势分析_保存CSV_", "保存CSV", [this, tab] {
    const QString path = askSavePath(coverFileName(tab, QStringLiteral(".csv")), u8("CSV 表格 (*.csv)"));
    if (!path.isEmpty()) saveTableCsv(tab, path);
  });
  if (withPicture)
    add("走势分析_保存图片_", "保存图片", [this, tab] {
      const QString path = askSavePath(coverFileName(tab, QStringLiteral(".png")), u8("PNG 图片 (*.png)"));
      if (!path.isEmpty()) saveChartPng(tab, path);
    });
  return row;
}

QWidget* AnalysisWindow::mainWindow() const { return parentWidget() ? parentWidget()->window() : nullptr; }

// The window belongs to the main window: it is its transient, so the window
// manager keeps it above it, and it shares its stays-on-top state, so an
// always-on-top main window cannot cover it.
void AnalysisWindow::followMainWindow() {
  QWidget* main = mainWindow();
  if (!main) return;
  const bool onTop = main->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (QWindow* native = windowHandle()) {
      overrideWindowFlags(flags);  // changes the stacking without a new native window
      native->setFlags(flags);
    } else {
      setWindowFlags(flags);
    }
  }
  // Its own native window (not a native id, which would ask for native
  // widgets around it), so the transient parent can be set before it shows.
  if (!windowHandle()) create();
  if (main->windowHandle() && windowHandle()) windowHandle()->setTransientParent(main->windowHandle());
  if (!placed_) {
    // First showing: centred over the main window, inside its screen.
    placed_ = true;
    QRect r(QPoint(0, 0), size());
    r.moveCenter(main->frameGeometry().center());
    if (QScreen* screen = main->screen()) {
      const QRect free = screen->availableGeometry();
      r.moveLeft(std::clamp(r.left(), free.left(), std::max(free.left(), free.right() - r.width())));
      r.moveTop(std::clamp(r.top(), free.top(), std::max(free.top(), free.bottom() - r.height())));
    }
    move(r.topLeft());
  }
}

void AnalysisWindow::showAndRaise() {
  followMainWindow();
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  show();
  raise();
  activateWindow();
}

bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mainWindow() && event->type() == QEvent::Close && isVisible()) saveLayout();
  return QWidget::eventFilter(watched, event);
}

std::size_t AnalysisWindow::requestedDraws() const {
  return rangeChoices()[static_cast<std::size_t>(std::max(0, range_->currentIndex()))];
}

QString AnalysisWindow::coverTitle(int tab) const {
  // 杀码回测 also names the number table its filters killed by.
  const auto scope = specialOnly(tab) ? analysis::Scope::Special : analysis_->scope;
  const std::string range = analysis::rangeTitle(analysis_->draws, scope, analysedRequested_, analysedHistory_);
  if (tab == kBacktestTab) return fromGbk(analysis::backtestTitle(backtestTab_->backtest(), range));
  return u8(kTabNames[tab]) + u8("：") + fromGbk(range);
}

QString AnalysisWindow::coverFileName(int tab, const QString& extension) const {
  const analysis::Scope scope = specialOnly(tab) ? analysis::Scope::Special : analysis_->scope;
  const QString table =
      tab == kBacktestTab ? u8("_") + fromGbk(model::tableName(backtestTab_->backtest().tableYear)) : QString();
  return u8("走势分析_") + u8(kTabNames[tab]) + u8("_") +
         fromGbk(analysis::rangeFileName(*analysis_, analysedRequested_, analysedHistory_, scope)) + table + extension;
}

void AnalysisWindow::recordsChanged() {
  stale_ = true;
  if (isVisible()) analyse();
}

void AnalysisWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) analyse();
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
  saveLayout();
  QWidget::closeEvent(event);
}

void AnalysisWindow::saveLayout() {
  ctx_.settings.write(kSection, kWidthKey, std::to_string(width()));
  ctx_.settings.write(kSection, kHeightKey, std::to_string(height()));
  ctx_.settings.write(kSection, kTabKey, std::to_string(tabs_->currentIndex()));
}

void AnalysisWindow::message(const QString& text) { message_->show(text, 5000); }

void AnalysisWindow::analyse() {
  if (stale_) {
    draws_ = std::make_shared<const std::vector<analysis::Draw>>(analysis::parseDraws(store_, &skipped_));
    stale_ = false;
  }
  const auto scope = scope_->currentIndex() == kAllSeven ? analysis::Scope::AllSeven : analysis::Scope::Special;
  const std::size_t requested = requestedDraws(), history = draws_->size();
  const auto range = analysis::lastDraws(*draws_, requested);
  const unsigned run = ++analysisRun_;
  if (range.size() <= kWorkerDraws) {
    setAnalysis(std::make_shared<analysis::Analysis>(analysis::analyse(range, scope)), requested, history);
    return;
  }
  // A long range: analysed by a worker, the window keeps answering meanwhile.
  ++analysing_;
  const QString note = u8("正在分析%1期开奖记录，请稍候……").arg(range.size());
  message_->show(note, 60000);
  auto result = std::make_shared<std::shared_ptr<const analysis::Analysis>>();
  QThread* worker = QThread::create([result, draws = draws_, range, scope] {
    *result = std::make_shared<analysis::Analysis>(analysis::analyse(range, scope));
  });
  connect(worker, &QThread::finished, this, [this, result, run, requested, history, note] {
    --analysing_;
    if (run != analysisRun_) return;  // another range was chosen meanwhile
    message_->hideIfShowing(note);
    setAnalysis(*result, requested, history);
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start();
}

void AnalysisWindow::setAnalysis(std::shared_ptr<const analysis::Analysis> a, std::size_t requested,
                                 std::size_t history) {
  analysis_ = std::move(a);
  analysedRequested_ = requested;
  analysedHistory_ = history;
  showAnalysis();
  emit analysisShown();
}

void AnalysisWindow::showAnalysis() {
  const analysis::Analysis& a = *analysis_;
  QString title = analysedHistory_ == 0 ? u8("没有开奖记录：请先在开奖记录页导入或更新开奖记录。")
                                        : fromGbk(analysis::rangeTitle(a, analysedRequested_, analysedHistory_));
  if (skipped_ > 0) title += u8("（另有%1行不是完整的开奖记录，未计入）").arg(skipped_);
  rangeTitle_->setText(title);

  const QString note = fromGbk(analysis::rangeNote(a));
  rangeNote_->setText(note);
  rangeNote_->setVisible(!note.isEmpty());

  for (AnalysisTab* page : pages_) page->showAnalysis(analysis_);
  // 杀码回测 and 预测回测 are worked out when they are shown: a range change on another tab costs them nothing.
  refreshIfShown(tabs_->currentIndex());
}

const analysis::PredictionBacktest& AnalysisWindow::predictionBacktest() {
  predictionTab_->refresh();
  return predictionTab_->backtest();
}

void AnalysisWindow::showPredictionBacktest() {
  tabs_->setCurrentIndex(kPredictionBacktestTab);
  showAndRaise();
}

const analysis::Backtest& AnalysisWindow::backtest() {
  backtestTab_->refresh();
  return backtestTab_->backtest();
}

void AnalysisWindow::setBoardChoice(const analysis::BoardChoice& choice) {
  if (backtestTab_->setBoardChoice(choice)) refreshIfShown(kBacktestTab);
}

analysis::TableId AnalysisWindow::tableOfTab(int tab) const {
  static const TableId ids[] = {TableId::Frequency,     TableId::Gaps,  TableId::Trend,
                                TableId::Distributions, TableId::Tests, TableId::Pairs};
  static_assert(std::size(ids) == kPairTab + 1);
  return ids[std::clamp(tab, int(kFrequencyTab), int(kPairTab))];
}

void AnalysisWindow::runTableJob(std::function<void(TableJob&)> work, std::function<void(const TableJob&)> done) {
  preparing_ = true;
  message_->show(u8("正在准备%1期的走势图表格，请稍候……").arg(analysis_->drawCount()), 60000);
  auto job = std::make_shared<TableJob>();
  // The worker holds its own reference to the analysis: a new range or a
  // closed window leaves the data it reads in place.
  QThread* worker = QThread::create([job, work = std::move(work)] { work(*job); });
  connect(worker, &QThread::finished, this, [this, job, done = std::move(done)] {
    preparing_ = false;
    done(*job);
    emit tableTextDone(job->ok);
  });
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  worker->start(QThread::LowPriority);
}

void AnalysisWindow::copyTable(int tab) {
  AnalysisTab* page = pages_[tab];
  page->refresh();
  const QString done = u8("已复制%1的表格。").arg(u8(kTabNames[tab]));
  if (tab != kTrendTab || analysis_->drawCount() <= kWorkerRows) {
    ctx_.platform.clipboard->setText(page->tableText());
    message(done);
    emit tableTextDone(true);
    return;
  }
  if (preparing_) return message(u8("上一个表格还在准备中，请稍候。"));
  runTableJob(
      [a = analysis_](TableJob& job) {
        job.text = TrendTab::textOf(*a);
        job.ok = true;
      },
      [this, done](const TableJob& job) {
        ctx_.platform.clipboard->setText(job.text);
        message(done);
      });
}

bool AnalysisWindow::saveTableCsv(int tab, const QString& path) {
  AnalysisTab* page = pages_[tab];
  page->refresh();
  const std::string title = toGbk(coverTitle(tab));
  const std::filesystem::path file(path.toStdString());
  auto report = [this, path](bool ok) {
    message(ok ? u8("已保存：%1").arg(path) : u8("保存失败！@_@ 无法写入 %1").arg(path));
  };
  if (tab != kTrendTab || analysis_->drawCount() <= kWorkerRows) {
    const bool ok = text::writeFileAtomically(file, page->tableCsv(title));
    report(ok);
    emit tableTextDone(ok);
    return ok;
  }
  if (preparing_) {
    message(u8("上一个表格还在准备中，请稍候。"));
    return false;
  }
  // The file is written whole (temporary file, then renamed) by the worker too.
  runTableJob([a = analysis_, title,
               file](TableJob& job) { job.ok = text::writeFileAtomically(file, TrendTab::csvOf(*a, title)); },
              [report](const TableJob& job) { report(job.ok); });
  return true;
}

bool AnalysisWindow::saveChartPng(int tab, const QString& path) {
  AnalysisTab* page = pages_[tab];
  page->refresh();
  QWidget* picture = page->picture();
  if (!picture) return false;
  // A hidden tab has no size of its own yet: lay it out at the visible tab's size.
  if (!picture->isVisible()) {
    page->resize(tabs_->currentWidget()->size());
    page->layout()->activate();
  }
  const QImage body = page->pictureImage();
  // A title line above the picture says which range and numbers it covers;
  // 杀码回测's also says what the board kept (its numbers and ticked filters),
  // wrapped to the picture's width.
  const QString title = coverTitle(tab);
  const QString board = tab == kBacktestTab ? backtestTab_->boardLine() : QString();
  const QFontMetrics metrics(font());
  const int line = metrics.height() + 12;
  const int width =
      std::max(body.width(), std::min(metrics.horizontalAdvance(title) + 16, std::max(body.width(), 1600)));
  const QRect boardText =
      board.isEmpty() ? QRect()
                      : metrics.boundingRect(QRect(8, 0, width - 16, 100000), Qt::AlignLeft | Qt::TextWordWrap, board);
  const int head = line + (board.isEmpty() ? 0 : boardText.height() + 8);
  QImage image(width, body.height() + head, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(font());
    p.setPen(Qt::black);
    p.drawText(QRect(8, 0, image.width() - 16, line), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, title);
    if (!board.isEmpty())
      p.drawText(QRect(8, line, image.width() - 16, boardText.height()), Qt::AlignLeft | Qt::TextWordWrap, board);
    p.drawImage(0, head, body);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool encoded = image.save(&buffer, "PNG");
  const bool ok = encoded && text::writeFileAtomically(std::filesystem::path(path.toStdString()),
                                                       std::string_view(bytes.constData(), bytes.size()));
  message(ok ? u8("已保存：%1").arg(path) : u8("保存失败！@_@ 无法写入 %1").arg(path));
  return ok;
}

access::PageRules AnalysisWindow::accessRules() {
  using access::fixed;
  return {u8("走势分析窗口"),
          {
              {u8("走势分析_期数"), fixed(u8("期数范围")), {}},
              {u8("走势分析_号码"), fixed(u8("号码范围")), {}},
          }};
}

}  // namespace corvanta::ui
