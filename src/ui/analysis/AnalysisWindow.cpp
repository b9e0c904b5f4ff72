#include "ui/analysis/AnalysisWindow.h"
#include "ui/base/SaveFileDialog.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QAreaSeries>
#include <QLineSeries>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QWindow>
#include <QStackedBarSeries>
#include <QTabWidget>
#include <QThread>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "board/KillFilters.h"
#include "model/NumberModel.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/analysis/PredictionBacktestTab.h"
#include "ui/base/AppContext.h"
#include "ui/base/MessageLine.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

using analysis::TableId;

constexpr int kDefaultWidth = 1000, kDefaultHeight = 700;
const char* const kTabNames[] = {"冷热", "遗漏", "走势图", "属性分布", "检验", "同出", "杀码回测", "预测回测"};
constexpr int kTabs = 8;
// 标记, 过滤项, 号码数, 杀中期数, 期望期数, 比值, p值, 校正p值: wide enough for "2129.24" and "<0.0001".
constexpr std::array<int, 8> kBacktestColumnWidths{36, 62, 50, 58, 66, 48, 60, 62};
constexpr int kFrequencyTab = 0, kGapTab = 1, kTrendTab = 2, kDistributionTab = 3;

QString name(const char* prefix, int tab) { return u8(prefix) + u8(kTabNames[tab]); }

// The width of the backtest view's shown column `shown`: the filter names
// ("双笔画生肖") are never cut, so their column is as wide as the longest one.
int backtestColumnWidth(const QWidget* view, std::size_t shown) {
  int width = kBacktestColumnWidths[shown];
  if (shown == 1) {
    const QFontMetrics metrics(view->font());
    for (const auto& f : board::killFilters()) width = std::max(width, metrics.horizontalAdvance(fromGbk(f.className)) + 16);
  }
  return width;
}

QTableView* tableView(QWidget* parent, const char* objectName, QAbstractItemModel* model, bool sortable) {
  auto* view = new QTableView(parent);
  view->setObjectName(u8(objectName));
  if (sortable) {
    auto* proxy = new QSortFilterProxyModel(view);
    proxy->setSourceModel(model);
    proxy->setSortRole(TextTableModel::SortRole);
    view->setModel(proxy);
    view->setSortingEnabled(true);
    view->sortByColumn(-1, Qt::AscendingOrder);  // the core's order until a header is clicked
  } else {
    view->setModel(model);
  }
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->setVisible(false);
  view->verticalHeader()->setDefaultSectionSize(24);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

QChartView* chartView(QWidget* parent, const char* objectName) {
  auto* view = new QChartView(parent);
  view->setObjectName(u8(objectName));
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumHeight(220);
  return view;
}

// Puts a new chart in the view and frees the one it showed before.
void replaceChart(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

QChart* newChart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignTop);
  chart->setMargins(QMargins(4, 4, 4, 4));
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

// A count axis from 0 with whole-number ticks (1, 2, 5 or a power of ten
// times them apart), so that no two labels read the same.
QValueAxis* countAxis(double top, const QString& title) {
  const double want = std::max(1.0, top * 1.1);
  double step = 1;
  for (double unit = 1;; unit *= 10) {
    if (want / unit <= 6) { step = unit; break; }
    if (want / (2 * unit) <= 6) { step = 2 * unit; break; }
    if (want / (5 * unit) <= 6) { step = 5 * unit; break; }
  }
  const double high = std::ceil(want / step) * step;
  auto* y = new QValueAxis;
  y->setRange(0, high);
  y->setTickCount(static_cast<int>(high / step) + 1);
  y->setLabelFormat("%d");
  y->setTitleText(title);
  return y;
}

// Draws a selected row of the tests with a frame instead of a filled
// background, so that its verdict tint stays visible in every skin and the
// row does not look like a second header.
class FramedSelection : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem o(option);
    const bool selected = o.state.testFlag(QStyle::State_Selected);
    o.state.setFlag(QStyle::State_Selected, false);
    o.state.setFlag(QStyle::State_HasFocus, false);
    // The view has already filled a selected row in the selection colour: cover it with the cell's own background.
    const QColor own = index.data(Qt::BackgroundRole).value<QColor>();
    const bool alternate = o.features.testFlag(QStyleOptionViewItem::Alternate);
    painter->fillRect(o.rect, own.isValid() ? own : o.palette.color(alternate ? QPalette::AlternateBase : QPalette::Base));
    QStyledItemDelegate::paint(painter, o, index);
    if (!selected) return;
    painter->save();
    painter->setPen(QPen(o.palette.color(QPalette::Highlight), 2));
    const QRect r = o.rect.adjusted(0, 1, 0, -1);
    painter->drawLine(r.topLeft(), r.topRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
  }
};

// Bars for the 49 numbers in the colour of each number's wave, with an
// optional dashed line at `expected`. The x axis is a value axis from 0.5 to
// 49.5, labelled every five numbers with a minor tick at each number (49
// labels side by side are elided to dots); the bars of index 1..49 sit on
// their numbers, index 0 is an empty slot.
QChart* numberChart(const QString& title, const std::array<double, analysis::kNumbers + 1>& values,
                    const std::array<double, analysis::kNumbers + 1>& expected) {
  QChart* chart = newChart(title);
  auto* series = new QStackedBarSeries;
  std::array<QBarSet*, 3> sets{new QBarSet(u8("红波")), new QBarSet(u8("蓝波")), new QBarSet(u8("绿波"))};
  const std::array<int, 3> sample{1, 3, 5};  // a red, a blue and a green number
  double top = 0;
  bool withExpected = false;
  for (int n = 1; n <= analysis::kNumbers; ++n) {
    top = std::max(top, expected[n]);
    withExpected = withExpected || expected[n] > 0;
  }
  for (int w = 0; w < 3; ++w) *sets[w] << 0.0;
  for (int n = 1; n <= analysis::kNumbers; ++n) {
    const int wave = static_cast<int>(model::attributes(n).wave);
    for (int w = 0; w < 3; ++w) *sets[w] << (w == wave ? values[n] : 0.0);
    top = std::max(top, values[n]);
  }
  for (int w = 0; w < 3; ++w) {
    sets[w]->setColor(waveColour(sample[w]));
    sets[w]->setBorderColor(waveColour(sample[w]));
    series->append(sets[w]);
  }
  series->setBarWidth(0.75);
  chart->addSeries(series);
  auto* x = new QValueAxis;
  x->setRange(0.5, analysis::kNumbers + 0.5);
  x->setTickType(QValueAxis::TicksDynamic);
  x->setTickAnchor(5);
  x->setTickInterval(5);
  x->setMinorTickCount(4);
  x->setMinorGridLineVisible(false);
  x->setLabelFormat("%02d");
  x->setGridLineVisible(false);
  auto* y = countAxis(top, QString());
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);

  series->attachAxis(x);
  series->attachAxis(y);
  if (withExpected) {
    // The expected count of each number: a step where some draws could not hold the higher numbers.
    auto* line = new QLineSeries;
    const bool flat = std::all_of(expected.begin() + 2, expected.end(), [&](double e) { return e == expected[1]; });
    line->setName(flat ? u8("期望次数 %1").arg(expected[1], 0, 'f', 2) : u8("期望次数"));
    for (int n = 1; n <= analysis::kNumbers; ++n) {
      line->append(n - 0.5, expected[n]);
      line->append(n + 0.5, expected[n]);
    }
    QPen pen(QColor(60, 60, 60));
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  return chart;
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
    : QWidget(parent, Qt::Window), ctx_(ctx), store_(store),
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
  range_->setCurrentIndex(3);  // the last 100 draws
  scope_ = new QComboBox(this);
  scope_->setObjectName(u8("走势分析_号码"));
  scope_->addItems({u8("特码"), u8("全部七码")});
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
  tabs_->setCurrentIndex(tab >= 0 && tab < kTabs ? int(tab) : 0);
  // The program ends with the window still open: keep its size and tab too.
  connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
    if (isVisible()) saveLayout();
  });
  // And when the main window closes first.
  if (QWidget* main = mainWindow()) main->installEventFilter(this);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (index == kBacktestTab) refreshBacktest();
    if (index == kPredictionBacktestTab) refreshPredictionBacktest();
    ctx_.settings.write(kSection, kTabKey, std::to_string(index));
  });
  // The zodiac and element filters kill by the board's table in use: a new
  // table (号码表年份, or the lunar new year) makes every filter's set anew.
  connect(&ctx_.tableInUse, &TableInUse::changed, this, [this] {
    backtestStale_ = true;
    if (tabs_->currentIndex() == kBacktestTab) refreshBacktest();
  });
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::buildTabs() {
  // 冷热
  auto* frequency = new QWidget;
  auto* fl = new QVBoxLayout(frequency);
  frequencyChart_ = chartView(frequency, "走势分析_冷热图");
  hot_ = new QLabel(frequency);
  hot_->setObjectName(u8("走势分析_热号"));
  cold_ = new QLabel(frequency);
  cold_->setObjectName(u8("走势分析_冷号"));
  for (auto* l : {hot_, cold_}) {
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  fl->addWidget(frequencyChart_, 1);
  fl->addWidget(hot_);
  fl->addWidget(cold_);
  fl->addWidget(buttonRow(0, true));
  tabs_->addTab(frequency, u8(kTabNames[0]));

  // 遗漏
  auto* gaps = new QWidget;
  auto* gl = new QVBoxLayout(gaps);
  auto* split = new QSplitter(Qt::Horizontal, gaps);
  gapModel_ = new TextTableModel(this);
  gapView_ = tableView(split, "走势分析_遗漏表", gapModel_, true);
  gapChart_ = chartView(split, "走势分析_遗漏图");
  split->addWidget(gapView_);
  split->addWidget(gapChart_);
  gapView_->horizontalHeader()->setDefaultSectionSize(66);
  // The table keeps room for all five columns; the chart takes what is left.
  gapView_->setMinimumWidth(5 * 66 + 2 * gapView_->frameWidth() + gapView_->verticalScrollBar()->sizeHint().width() + 4);
  gapChart_->setMinimumWidth(300);
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({380, 600});
  gl->addWidget(split, 1);
  gl->addWidget(buttonRow(1, true));
  tabs_->addTab(gaps, u8(kTabNames[1]));

  // 走势图
  auto* trend = new QWidget;
  auto* tl = new QVBoxLayout(trend);
  trendModel_ = new TrendModel(this);
  trendView_ = tableView(trend, "走势分析_走势表", trendModel_, false);
  trendView_->setAlternatingRowColors(false);
  trendView_->horizontalHeader()->setStretchLastSection(false);
  trendView_->horizontalHeader()->setDefaultSectionSize(28);
  trendView_->setTextElideMode(Qt::ElideNone);
  trendView_->horizontalHeader()->setMinimumSectionSize(20);
  trendView_->verticalHeader()->setDefaultSectionSize(20);
  trendView_->setColumnWidth(0, 64);
  trendView_->setColumnWidth(1, 72);
  QFont small = trendView_->font();
  small.setPointSize(8);
  trendView_->setFont(small);
  trendView_->setShowGrid(true);
  tl->addWidget(trendView_, 1);
  tl->addWidget(buttonRow(2, true));
  tabs_->addTab(trend, u8(kTabNames[2]));

  // 属性分布
  auto* dist = new QWidget;
  auto* dl = new QVBoxLayout(dist);
  auto* pick = new QHBoxLayout;
  pick->addWidget(new QLabel(u8("属性："), dist));
  attribute_ = new QComboBox(dist);
  attribute_->setObjectName(u8("走势分析_属性"));
  for (int k = 0; k < analysis::kAttributes; ++k)
    attribute_->addItem(fromGbk(analysis::attributeName(static_cast<analysis::Attribute>(k))));
  pick->addWidget(attribute_);
  pick->addStretch(1);
  dl->addLayout(pick);
  auto* dsplit = new QSplitter(Qt::Horizontal, dist);
  distributionChart_ = chartView(dsplit, "走势分析_分布图");
  distributionModel_ = new TextTableModel(this);
  distributionView_ = tableView(dsplit, "走势分析_分布表", distributionModel_, false);
  dsplit->addWidget(distributionChart_);
  dsplit->addWidget(distributionView_);
  dsplit->setStretchFactor(0, 3);
  dsplit->setStretchFactor(1, 2);
  dsplit->setChildrenCollapsible(false);
  distributionChart_->setMinimumWidth(400);
  distributionView_->setMinimumWidth(300);
  dl->addWidget(dsplit, 1);
  dl->addWidget(buttonRow(3, true));
  tabs_->addTab(dist, u8(kTabNames[3]));
  connect(attribute_, &QComboBox::currentIndexChanged, this, [this](int k) { showDistribution(k); });

  // 检验
  auto* tests = new QWidget;
  auto* vl = new QVBoxLayout(tests);
  testModel_ = new TextTableModel(this);
  testModel_->setCellColours([](int, int column, const QString& text) -> std::pair<QColor, QColor> {
    if (column != 4) return {};
    if (text == u8("相符")) return {QColor(214, 240, 214), {}};
    if (text == u8("不相符")) return {QColor(255, 222, 200), {}};
    return {QColor(232, 232, 232), {}};
  });
  testView_ = tableView(tests, "走势分析_检验表", testModel_, false);
  testView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  testView_->setItemDelegate(new FramedSelection(testView_));
  overall_ = new QLabel(tests);
  overall_->setObjectName(u8("走势分析_综合结论"));
  overall_->setWordWrap(true);
  overall_->setStyleSheet(QStringLiteral("font-size:11pt; padding:6px; border:1px solid #c8d0dc;"));
  testView_->setSelectionMode(QAbstractItemView::SingleSelection);
  testSentence_ = new QLabel(tests);
  testSentence_->setObjectName(u8("走势分析_检验结论"));
  testSentence_->setWordWrap(true);
  testSentence_->setStyleSheet(QStringLiteral("font-size:11pt; padding:6px; background:#f4f7fb; border:1px solid #c8d0dc;"));
  testNote_ = new QLabel(tests);
  testNote_->setObjectName(u8("走势分析_检验说明"));
  testNote_->setWordWrap(true);
  vl->addWidget(testView_, 1);
  vl->addWidget(overall_);
  vl->addWidget(testSentence_);
  vl->addWidget(testNote_);
  vl->addWidget(buttonRow(4, false));
  tabs_->addTab(tests, u8(kTabNames[4]));
  connect(testView_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { showTestSentence(current.row()); });

  // 同出
  auto* pairs = new QWidget;
  auto* pl = new QVBoxLayout(pairs);
  pairModel_ = new TextTableModel(this);
  pairView_ = tableView(pairs, "走势分析_同出表", pairModel_, false);
  pairNote_ = new QLabel(pairs);
  pairNote_->setObjectName(u8("走势分析_同出说明"));
  pairNote_->setWordWrap(true);
  pl->addWidget(pairView_, 1);
  pl->addWidget(pairNote_);
  pl->addWidget(buttonRow(5, false));
  tabs_->addTab(pairs, u8(kTabNames[5]));

  buildBacktestTab();

  // 预测回测
  predictionTab_ = new PredictionBacktestTab;
  predictionTab_->addButtonRow(buttonRow(kPredictionBacktestTab, true));
  tabs_->addTab(predictionTab_, u8(kTabNames[kPredictionBacktestTab]));
}

void AnalysisWindow::buildBacktestTab() {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  boardLive_ = new QLabel(page);
  boardLive_->setObjectName(u8("杀码回测_当前挑码"));
  boardLive_->setWordWrap(true);
  boardLive_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  boardSentence_ = new QLabel(page);
  boardSentence_->setObjectName(u8("杀码回测_挑码结论"));
  boardSentence_->setWordWrap(true);
  auto* split = new QSplitter(Qt::Horizontal, page);
  backtestModel_ = new TextTableModel(this);
  // Filters ticked on the board stand out; p-values under 0.05 are tinted,
  // the adjusted one (which the verdict goes by) more strongly.
  backtestModel_->setCellColours([this](int row, int column, const QString& text) -> std::pair<QColor, QColor> {
    const auto& filters = backtest_.filters;
    if (row < 0 || row >= static_cast<int>(filters.size())) return {};
    const auto& f = filters[static_cast<std::size_t>(row)];
    if (column == 7 && f.test.tested && f.test.pValue < 0.05) return {QColor(255, 236, 214), QColor(32, 32, 32)};
    if (column == 8 && f.test.tested && f.holmP < 0.05) return {QColor(255, 205, 170), QColor(32, 32, 32)};
    if (f.ticked) return {QColor(255, 246, 190), QColor(32, 32, 32)};
    (void)text;
    return {};
  });
  backtestView_ = tableView(split, "杀码回测_过滤表", backtestModel_, true);
  backtestView_->horizontalHeader()->setMinimumSectionSize(30);
  backtestView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  backtestChart_ = chartView(split, "杀码回测_走势图");
  split->addWidget(backtestView_);
  split->addWidget(backtestChart_);
  // The table keeps room for its eight shown columns; the chart takes what is left.
  int tableWidth = 2 * backtestView_->frameWidth() + backtestView_->verticalScrollBar()->sizeHint().width() + 4;
  for (std::size_t c = 0; c < kBacktestColumnWidths.size(); ++c) tableWidth += backtestColumnWidth(backtestView_, c);
  backtestView_->setMinimumWidth(tableWidth);
  backtestChart_->setMinimumWidth(260);
  // Lower than the other charts: at the smallest window the sentences above and below need the room.
  backtestChart_->setMinimumHeight(150);
  backtestView_->setMinimumHeight(150);
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  filtersSentence_ = new QLabel(page);
  filtersSentence_->setObjectName(u8("杀码回测_过滤结论"));
  filtersSentence_->setWordWrap(true);
  backtestNote_ = new QLabel(page);
  backtestNote_->setObjectName(u8("杀码回测_说明"));
  backtestNote_->setWordWrap(true);
  backtestNote_->setStyleSheet(QStringLiteral("font-size:9pt;"));
  l->addWidget(boardLive_);
  l->addWidget(boardSentence_);
  l->addWidget(split, 1);
  l->addWidget(filtersSentence_);
  l->addWidget(backtestNote_);
  l->addWidget(buttonRow(kBacktestTab, true));
  tabs_->addTab(page, u8(kTabNames[kBacktestTab]));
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
  // 杀码回测 and 预测回测 look at the special number whatever the numbers box
  // says; 杀码回测 also names the number table its filters killed by.
  const auto scope = tab >= kBacktestTab ? analysis::Scope::Special : analysis_->scope;
  const std::string range = analysis::rangeTitle(analysis_->draws, scope, analysedRequested_, analysedHistory_);
  if (tab == kBacktestTab) return fromGbk(analysis::backtestTitle(backtest_, range));
  return u8(kTabNames[tab]) + u8("：") + fromGbk(range);
}

analysis::Table AnalysisWindow::tableForTab(int tab) const {
  if (tab == kBacktestTab) return analysis::backtestFilterTable(backtest_);
  return analysis::buildTable(*analysis_, tableOfTab(tab));
}

QString AnalysisWindow::coverFileName(int tab, const QString& extension) const {
  // 杀码回测 and 预测回测 always count the special number, whatever the numbers box says.
  const analysis::Scope scope = tab >= kBacktestTab ? analysis::Scope::Special : analysis_->scope;
  const QString table = tab == kBacktestTab ? u8("_") + fromGbk(model::tableName(backtest_.tableYear)) : QString();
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
  const auto scope = scope_->currentIndex() == 1 ? analysis::Scope::AllSeven : analysis::Scope::Special;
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
    if (message_->label()->text() == note) {
      message_->timer()->stop();
      message_->label()->hide();
    }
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
  const QString what = a.scope == analysis::Scope::Special ? u8("特码") : u8("全部七码");

  const QString note = fromGbk(analysis::rangeNote(a));
  rangeNote_->setText(note);
  rangeNote_->setVisible(!note.isEmpty());

  std::array<double, analysis::kNumbers + 1> counts{}, gaps{}, expected{}, none{};
  for (int n = 1; n <= analysis::kNumbers; ++n) {
    counts[n] = a.numbers[n].count;
    gaps[n] = a.numbers[n].currentGap;
    expected[n] = a.numbers[n].expected;
  }
  replaceChart(frequencyChart_, numberChart(what + u8("各号码出现次数"), counts, expected));
  hot_->setText(u8("最热的十个号码：") + (a.drawCount() ? fromGbk(analysis::rankedText(a.hot)) : QString()));
  cold_->setText(u8("最冷的十个号码：") + (a.drawCount() ? fromGbk(analysis::rankedText(a.cold)) : QString()));

  gapModel_->setTable(analysis::buildTable(a, TableId::Gaps));
  gapView_->horizontalHeader()->setSortIndicatorShown(true);
  replaceChart(gapChart_, numberChart(what + u8("当前遗漏（距上次出现的期数）"), gaps, none));

  trendModel_->setAnalysis(analysis_);
  trendView_->setColumnWidth(0, 64);
  trendView_->setColumnWidth(1, 72);
  trendView_->scrollToBottom();

  distributionModel_->setTable(analysis::buildTable(a, TableId::Distributions));
  showDistribution(attribute_->currentIndex());

  testModel_->setTable(analysis::buildTable(a, TableId::Tests));
  testView_->setColumnHidden(5, true);  // the sentence is shown below the table
  testView_->setColumnHidden(6, false);
  testView_->selectRow(0);
  showTestSentence(0);
  overall_->setText(fromGbk(analysis::overallSentence(a)).toHtmlEscaped().prepend(u8("<b>")).replace(u8("："), u8("：</b>")));
  {
    const auto v = a.overall.verdict;
    overall_->setStyleSheet(QStringLiteral("font-size:11pt; padding:6px; border:1px solid #c8d0dc; color:#202020; background:%1;")
                                .arg(v == analysis::Verdict::Consistent     ? QStringLiteral("#d6f0d6")
                                     : v == analysis::Verdict::Inconsistent ? QStringLiteral("#ffdec8")
                                                                            : QStringLiteral("#e8e8e8")));
  }
  testNote_->setText(
      u8("卡方检验把每一类的出现次数与公平开奖时的期望次数相比：p值是公平开奖下出现至少这么大偏差的机会，"
         "p值不小于0.05即与公平开奖相符。期望次数把每一期自己的机会加起来：号码只算那一期能开出的，"
         "生肖和五行按那一期所在农历年的号码表（特码用记录里自己的特肖和五行）。"
         "合并校正p值按Holm方法把各项检验合起来，综合结论以它为准。") +
      (a.scope == analysis::Scope::AllSeven
           ? u8("全部七码时同一期的七个号码互不重复，卡方值已乘以48/42加以修正。")
           : QString()));

  pairModel_->setTable(analysis::buildTable(a, TableId::Pairs));
  // 7*6 / (49*48) = 1/56 holds only for draws of all 49 numbers; in a range
  // that also holds smaller draws the figure is that of the pairs every draw
  // could hold, and the table gives each pair its own expectation.
  const bool mixed = !a.spans.empty() && !(a.spans.size() == 1 && a.spans[0].top == model::kNumbers);
  QString pairs = (mixed ? u8("49个号码的开奖中，任意两个号码在同一期七个号码中同时出现的机会是1/56，号码较少的开奖中机会更大。"
                              "这段记录中每期都能开出的两个号码，期望同出次数是%1；其余号码对的期望见表中各行。")
                         : u8("任意两个号码在同一期七个号码中同时出现的机会是1/56，这段记录中每对号码的期望同出次数是%1。"))
                      .arg(a.expectedPerPair, 0, 'f', 2) +
                  u8("号码对共有1176对，即使开奖完全公平，也总有一些号码对同出得比期望多，这并不说明它们以后会一起出现。");
  if (a.pairsTiedBeyond > 0 && !a.pairs.empty())
    pairs += u8("另有%1对号码也同出%2次，未列出。").arg(a.pairsTiedBeyond).arg(a.pairs.back().count);
  pairNote_->setText(pairs);

  // 杀码回测 is worked out when it is shown: a range change on another tab costs it nothing.
  backtestStale_ = true;
  if (tabs_->currentIndex() == kBacktestTab) refreshBacktest();
  predictionStale_ = true;
  if (tabs_->currentIndex() == kPredictionBacktestTab) refreshPredictionBacktest();
}

const analysis::PredictionBacktest& AnalysisWindow::predictionBacktest() {
  refreshPredictionBacktest();
  return predictionTab_->backtest();
}

void AnalysisWindow::refreshPredictionBacktest() {
  if (!predictionStale_) return;
  predictionTab_->showRange(analysis_->draws);
  predictionStale_ = false;
}

void AnalysisWindow::showPredictionBacktest() {
  tabs_->setCurrentIndex(kPredictionBacktestTab);
  showAndRaise();
}

const analysis::Backtest& AnalysisWindow::backtest() {
  refreshBacktest();
  return backtest_;
}

void AnalysisWindow::refreshBacktest() {
  if (backtestStale_) {
    backtest_ = analysis::backtest(analysis_->draws, board_, ctx_.tableInUse.table());
    backtestStale_ = boardStale_ = false;
    showBacktest(true);
  } else if (boardStale_) {
    // Only the board's part and the marks change; the filters' counts are the range's.
    backtest_.board = analysis::backtestBoard(analysis_->draws, board_.live);
    analysis::markTicked(backtest_, board_.ticked);
    boardStale_ = false;
    showBacktest(false);
  }
}

void AnalysisWindow::setBoardChoice(const analysis::BoardChoice& choice) {
  if (choice == board_) return;
  board_ = choice;
  boardStale_ = true;
  if (tabs_->currentIndex() == kBacktestTab) refreshBacktest();
}

void AnalysisWindow::showBacktest(bool wholeTable) {
  const analysis::Backtest& b = backtest_;
  const int live = analysis::setSize(b.board.live);
  QString ticked;
  const auto& filters = board::killFilters();
  for (std::size_t i = 0; i < b.filters.size(); ++i)
    if (b.filters[i].ticked) ticked += (ticked.isEmpty() ? QString() : u8("、")) + fromGbk(filters[i].className);
  QString board = live == analysis::kNumbers
                      ? u8("挑码面板还没有杀掉号码：49个号码都在。")
                      : u8("挑码面板现在留下%1个号码：%2").arg(live).arg(fromGbk(analysis::setText(b.board.live)));
  if (!ticked.isEmpty()) board += u8("（已勾选：%1）").arg(ticked);
  boardLive_->setText(board);
  const bool boardFlagged = b.board.test.tested && b.board.test.pValue < 0.05;
  boardSentence_->setText(fromGbk(analysis::boardSentence(b)));
  boardSentence_->setStyleSheet(QStringLiteral("font-size:10pt; padding:4px; border:1px solid #c8d0dc; color:#202020; background:%1;")
                                    .arg(boardFlagged ? QStringLiteral("#ffdec8") : QStringLiteral("#f4f7fb")));
  backtestModel_->setTable(analysis::backtestFilterTable(b));
  backtestView_->setColumnHidden(1, true);  // the group box: in the copy and the CSV, too wide for the view
  for (int c = 0, shown = 0; c < backtestModel_->columnCount(); ++c)
    if (c != 1) backtestView_->setColumnWidth(c, backtestColumnWidth(backtestView_, static_cast<std::size_t>(shown++)));
  backtestView_->horizontalHeader()->setSortIndicatorShown(true);
  if (wholeTable) {
    filtersSentence_->setText(fromGbk(analysis::filtersSentence(b)));
    filtersSentence_->setStyleSheet(
        QStringLiteral("font-size:10pt; padding:4px; border:1px solid #c8d0dc; color:#202020; background:%1;")
            .arg(b.verdict == analysis::Verdict::Consistent     ? QStringLiteral("#d6f0d6")
                 : b.verdict == analysis::Verdict::Inconsistent ? QStringLiteral("#ffdec8")
                                                                : QStringLiteral("#e8e8e8")));
    // One line here (the range line above says which number ranges the draws had); the whole note as its tip.
    // It names the number table the zodiac and element filters killed by.
    backtestNote_->setText(u8("只看特码。p值为双侧精确检验，校正p值按Holm方法把所有过滤项合起来；"
                              "过滤项按%1和挑码面板现在杀的号码计算。")
                               .arg(fromGbk(model::tableName(b.tableYear))));
    backtestNote_->setToolTip(fromGbk(analysis::backtestNote(b)));
  }

  // What the test judges: the board's catches so far minus the fair expectation
  // so far, inside the band a fair draw keeps that difference in 95% of the
  // time at each draw. A shortfall shows as a line under zero, however long
  // the range (two running totals would overlap at full range).
  QChart* chart = newChart(u8("当前挑码：特码落中期数减期望期数（累计）"));
  auto* difference = new QLineSeries;
  difference->setName(u8("落中减期望"));
  // An area series does not own its edges: the chart does, or they would
  // outlive it.
  auto* upper = new QLineSeries(chart);
  auto* lower = new QLineSeries(chart);
  QList<QPointF> differencePoints, upperPoints, lowerPoints;
  differencePoints << QPointF(0, 0);
  upperPoints << QPointF(0, 0);
  lowerPoints << QPointF(0, 0);
  double reach = 1;
  const auto add = [&](std::size_t i) {
    const double d = b.board.runningHits[i] - b.board.runningExpected[i], band = analysis::fairBand(b.board, i);
    differencePoints << QPointF(double(i + 1), d);
    upperPoints << QPointF(double(i + 1), band);
    lowerPoints << QPointF(double(i + 1), -band);
    reach = std::max({reach, std::abs(d), band});
  };
  // At most about 2,000 points: a line that long has no more to show, and
  // the chart is drawn again on every board change.
  const std::size_t n = b.board.runningHits.size(), step = std::max<std::size_t>(1, n / 2000);
  for (std::size_t i = step - 1; i < n; i += step) add(i);
  if (n > 0 && (n % step) != 0) add(n - 1);
  difference->replace(differencePoints);
  upper->replace(upperPoints);
  lower->replace(lowerPoints);
  auto* band = new QAreaSeries(upper, lower);
  band->setName(u8("公平开奖95%范围"));
  band->setColor(QColor(200, 214, 232));
  band->setBorderColor(QColor(160, 180, 210));
  difference->setPen(QPen(QColor(30, 96, 210), 2));
  chart->addSeries(band);
  chart->addSeries(difference);
  auto* x = new QValueAxis;
  x->setRange(0, std::max<double>(1, double(b.draws)));
  x->applyNiceNumbers();  // ticks at round numbers of draws
  x->setLabelFormat("%d");
  x->setTitleText(u8("期（从范围的第一期算起）"));
  auto* y = new QValueAxis;
  y->setRange(-reach * 1.1, reach * 1.1);
  y->applyNiceNumbers();
  y->setLabelFormat("%.0f");
  y->setTitleText(u8("期数差"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{band, difference}) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  replaceChart(backtestChart_, chart);
}

void AnalysisWindow::showDistribution(int attribute) {
  const analysis::Analysis& a = *analysis_;
  if (attribute < 0 || attribute >= static_cast<int>(a.distributions.size())) return;
  const auto& d = a.distributions[static_cast<std::size_t>(attribute)];
  const QString attr = fromGbk(analysis::attributeName(d.attribute));
  const QString what = a.scope == analysis::Scope::Special ? u8("特码") : u8("全部七码");
  QChart* chart = newChart(what + u8("的") + attr + u8("分布：出现次数与期望次数"));
  auto* observed = new QBarSet(u8("出现次数"));
  auto* expected = new QBarSet(u8("期望次数"));
  observed->setColor(QColor(30, 96, 210));
  expected->setColor(QColor(190, 196, 206));
  QStringList categories;
  double top = 0;
  for (const auto& c : d.classes) {
    *observed << c.observed;
    *expected << c.expected;
    top = std::max({top, double(c.observed), c.expected});
    categories << fromGbk(c.name);
  }
  auto* series = new QBarSeries;
  series->append(observed);
  series->append(expected);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  auto* y = countAxis(top, u8("次数"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  replaceChart(distributionChart_, chart);
  // Bring the attribute's rows of the table into view.
  int first = 0;
  for (int k = 0; k < attribute; ++k) first += static_cast<int>(a.distributions[static_cast<std::size_t>(k)].classes.size());
  distributionView_->scrollTo(distributionModel_->index(first, 0), QAbstractItemView::PositionAtTop);
}

void AnalysisWindow::showTestSentence(int row) {
  const analysis::Analysis& a = *analysis_;
  if (row < 0 || row >= static_cast<int>(a.tests.size())) {
    // The last row is the overall verdict, shown above.
    testSentence_->clear();
    testSentence_->setVisible(false);
    return;
  }
  testSentence_->setVisible(true);
  const auto& test = a.tests[static_cast<std::size_t>(row)];
  testSentence_->setText(u8("<b>%1：</b>%2")
                             .arg(fromGbk(test.subject).toHtmlEscaped(),
                                  fromGbk(analysis::verdictSentence(test.result, a.drawCount())).toHtmlEscaped()));
}

analysis::TableId AnalysisWindow::tableOfTab(int tab) const {
  static const TableId ids[] = {TableId::Frequency,     TableId::Gaps,  TableId::Trend,
                                TableId::Distributions, TableId::Tests, TableId::Pairs};
  return ids[std::clamp(tab, 0, static_cast<int>(std::size(ids)) - 1)];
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
  if (tab == kBacktestTab) refreshBacktest();
  const QString done = u8("已复制%1的表格。").arg(u8(kTabNames[tab]));
  if (tab == kPredictionBacktestTab) {
    // Both tables: the parts, an empty line, the draws.
    const auto& b = predictionBacktest();
    ctx_.platform.clipboard->setText(fromGbkText(analysis::tabText(analysis::predictionPartTable(b)) + "\r\n" +
                                                 analysis::tabText(analysis::predictionDrawTable(b))));
    message(done);
    emit tableTextDone(true);
    return;
  }
  if (tab == kBacktestTab || tableOfTab(tab) != TableId::Trend) {
    ctx_.platform.clipboard->setText(fromGbkText(analysis::tabText(tableForTab(tab))));
    message(done);
    emit tableTextDone(true);
    return;
  }
  if (analysis_->drawCount() <= kWorkerRows) {
    ctx_.platform.clipboard->setText(QString::fromStdString(analysis::trendTabTextUtf8(*analysis_, "\n")));
    message(done);
    emit tableTextDone(true);
    return;
  }
  if (preparing_) return message(u8("上一个表格还在准备中，请稍候。"));
  runTableJob(
      [a = analysis_](TableJob& job) {
        job.text = QString::fromStdString(analysis::trendTabTextUtf8(*a, "\n"));
        job.ok = true;
      },
      [this, done](const TableJob& job) {
        ctx_.platform.clipboard->setText(job.text);
        message(done);
      });
}

bool AnalysisWindow::saveTableCsv(int tab, const QString& path) {
  if (tab == kBacktestTab) refreshBacktest();
  const std::string title = toGbk(coverTitle(tab));
  const std::filesystem::path file(path.toStdString());
  auto report = [this, path](bool ok) {
    message(ok ? u8("已保存：%1").arg(path) : u8("保存失败！@_@ 无法写入 %1").arg(path));
  };
  const bool trend = tab != kBacktestTab && tab != kPredictionBacktestTab && tableOfTab(tab) == TableId::Trend;
  if (!trend || analysis_->drawCount() <= kWorkerRows) {
    const std::string csv = tab == kPredictionBacktestTab
                                ? analysis::predictionBacktestCsv(predictionBacktest(), title)
                            : trend               ? analysis::trendCsvText(*analysis_, title)
                            : tab == kBacktestTab ? analysis::backtestCsvText(backtest_, backtestRowsOnScreen(), title)
                                                  : analysis::csvText(tableForTab(tab), title);
    const bool ok = text::writeFileAtomically(file, csv);
    report(ok);
    emit tableTextDone(ok);
    return ok;
  }
  if (preparing_) {
    message(u8("上一个表格还在准备中，请稍候。"));
    return false;
  }
  // The file is written whole (temporary file, then renamed) by the worker too.
  runTableJob([a = analysis_, title, file](TableJob& job) {
    job.ok = text::writeFileAtomically(file, analysis::trendCsvText(*a, title));
  },
              [report](const TableJob& job) { report(job.ok); });
  return true;
}

QWidget* AnalysisWindow::pictureOfTab(int tab) const {
  switch (tab) {
    case kFrequencyTab: return frequencyChart_;
    case kGapTab: return gapChart_;
    case kTrendTab: return trendView_;
    case kDistributionTab: return distributionChart_;
    case kBacktestTab: return backtestChart_;
    case kPredictionBacktestTab: return predictionTab_->picture();
    default: return nullptr;
  }
}

std::vector<std::size_t> AnalysisWindow::backtestRowsOnScreen() const {
  // The view sorts through a proxy: its rows, mapped back to the filters.
  std::vector<std::size_t> rows;
  const QAbstractItemModel* shown = backtestView_->model();
  const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(shown);
  for (int r = 0; r < shown->rowCount(); ++r)
    rows.push_back(static_cast<std::size_t>(proxy ? proxy->mapToSource(proxy->index(r, 0)).row() : r));
  return rows;
}

bool AnalysisWindow::saveChartPng(int tab, const QString& path) {
  if (tab == kBacktestTab) refreshBacktest();
  if (tab == kPredictionBacktestTab) refreshPredictionBacktest();
  QWidget* picture = pictureOfTab(tab);
  if (!picture) return false;
  // A hidden tab has no size of its own yet: lay it out at the visible tab's size.
  if (!picture->isVisible()) {
    QWidget* page = tabs_->widget(tab);
    page->resize(tabs_->currentWidget()->size());
    page->layout()->activate();
  }
  const QImage body = tab == kTrendTab ? trendPicture() : picture->grab().toImage();
  // A title line above the picture says which range and numbers it covers;
  // 杀码回测's also says what the board kept (its numbers and ticked filters),
  // wrapped to the picture's width.
  const QString title = coverTitle(tab);
  const QString board = tab == kBacktestTab ? boardLive_->text() : QString();
  const QFontMetrics metrics(font());
  const int line = metrics.height() + 12;
  const int width = std::max(body.width(), std::min(metrics.horizontalAdvance(title) + 16, std::max(body.width(), 1600)));
  const QRect boardText = board.isEmpty() ? QRect()
                                          : metrics.boundingRect(QRect(8, 0, width - 16, 100000),
                                                                 Qt::AlignLeft | Qt::TextWordWrap, board);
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

// The whole trend grid, every column and no scroll bar: a view of its own
// as wide as all its columns and as tall as its rows (the latest ones when
// that would pass the largest picture a viewer opens well).
QImage AnalysisWindow::trendPicture() const {
  constexpr int kTallest = 16000;
  QTableView view;
  view.setModel(trendView_->model());
  view.setFont(trendView_->font());
  view.setShowGrid(true);
  view.setTextElideMode(Qt::ElideNone);
  view.verticalHeader()->setVisible(false);
  view.verticalHeader()->setDefaultSectionSize(trendView_->verticalHeader()->defaultSectionSize());
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  int width = 2 * view.frameWidth();
  for (int c = 0; c < view.model()->columnCount(); ++c) {
    view.setColumnWidth(c, trendView_->columnWidth(c));
    width += trendView_->columnWidth(c);
  }
  const int header = trendView_->horizontalHeader()->height();
  view.horizontalHeader()->setFixedHeight(header);
  const int rows = view.model()->rowCount();
  const int height = std::min(kTallest, 2 * view.frameWidth() + header +
                                            rows * view.verticalHeader()->defaultSectionSize());
  view.resize(width, height);
  view.scrollToBottom();
  return view.grab().toImage();
}

}  // namespace corvanta::ui
