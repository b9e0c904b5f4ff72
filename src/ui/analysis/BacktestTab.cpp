#include "ui/analysis/BacktestTab.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "board/KillFilters.h"
#include "model/NumberModel.h"
#include "ui/analysis/AnalysisCharts.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/analysis/VerdictLook.h"
#include "ui/base/TableInUse.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

// The columns of the filter table: 标记, 分组, 过滤项, 号码数, 杀中期数, 期望期数, 比值, p值, 校正p值.
enum FilterColumn { kGroupColumn = 1, kPColumn = 7, kAdjustedPColumn = 8 };
// The widths of the columns shown (all but 分组), wide enough for "2129.24"
// and "<0.0001"; the filter names' (过滤项) grows to the longest name.
constexpr std::array<int, 8> kShownColumnWidths{36, 62, 50, 58, 66, 48, 60, 62};
constexpr std::size_t kShownFilterColumn = 1;
// The chart is drawn again on every board change: a line of more points has no more to show.
constexpr std::size_t kChartPoints = 2000;

// The width of shown column `shown`: the filter names ("双笔画生肖") are
// never cut, so their column is as wide as the longest one.
int shownColumnWidth(const QWidget* view, std::size_t shown) {
  int width = kShownColumnWidths[shown];
  if (shown == kShownFilterColumn) {
    const QFontMetrics metrics(view->font());
    for (const auto& f : board::killFilters())
      width = std::max(width, metrics.horizontalAdvance(fromGbk(f.className)) + 16);
  }
  return width;
}

}  // namespace

BacktestTab::BacktestTab(const TableInUse& table, QWidget* parent)
    : AnalysisTab(parent), table_(table), analysis_(std::make_shared<analysis::Analysis>()) {
  auto* l = new QVBoxLayout(this);
  boardLive_ = new QLabel(this);
  boardLive_->setObjectName(u8("杀码回测_当前挑码"));
  boardLive_->setWordWrap(true);
  boardLive_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  boardSentence_ = new QLabel(this);
  boardSentence_->setObjectName(u8("杀码回测_挑码结论"));
  boardSentence_->setWordWrap(true);
  auto* split = new QSplitter(Qt::Horizontal, this);
  model_ = new TextTableModel(this);
  // Filters ticked on the board stand out; p-values under the significance
  // level are tinted, the adjusted one (which the verdict goes by) more strongly.
  model_->setCellColours([this](int row, int column, const QString&) -> std::pair<QColor, QColor> {
    const auto& filters = backtest_.filters;
    if (row < 0 || row >= static_cast<int>(filters.size())) return {};
    const auto& f = filters[static_cast<std::size_t>(row)];
    if (column == kPColumn && f.test.significant()) return {kSignificantTint, kTintedCellText};
    if (column == kAdjustedPColumn && f.test.tested && analysis::significant(f.holmP))
      return {kAdjustedSignificantTint, kTintedCellText};
    if (f.ticked) return {QColor(255, 246, 190), kTintedCellText};
    return {};
  });
  view_ = tableView(split, "杀码回测_过滤表", model_, true);
  view_->horizontalHeader()->setMinimumSectionSize(30);
  view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  chart_ = chartView(split, "杀码回测_走势图");
  split->addWidget(view_);
  split->addWidget(chart_);
  // The table keeps room for the columns it shows; the chart takes what is left.
  int tableWidth = 2 * view_->frameWidth() + view_->verticalScrollBar()->sizeHint().width() + 4;
  for (std::size_t c = 0; c < kShownColumnWidths.size(); ++c) tableWidth += shownColumnWidth(view_, c);
  view_->setMinimumWidth(tableWidth);
  chart_->setMinimumWidth(260);
  // Lower than the other charts: at the smallest window the sentences above and below need the room.
  chart_->setMinimumHeight(150);
  view_->setMinimumHeight(150);
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  filtersSentence_ = new QLabel(this);
  filtersSentence_->setObjectName(u8("杀码回测_过滤结论"));
  filtersSentence_->setWordWrap(true);
  note_ = new QLabel(this);
  note_->setObjectName(u8("杀码回测_说明"));
  note_->setWordWrap(true);
  note_->setStyleSheet(QStringLiteral("font-size:9pt;"));
  l->addWidget(boardLive_);
  l->addWidget(boardSentence_);
  l->addWidget(split, 1);
  l->addWidget(filtersSentence_);
  l->addWidget(note_);
}

void BacktestTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) {
  // Worked out when it is shown: a range change on another tab costs it nothing.
  analysis_ = a;
  stale_ = true;
}

bool BacktestTab::setBoardChoice(const analysis::BoardChoice& choice) {
  if (choice == board_) return false;
  board_ = choice;
  boardStale_ = true;
  return true;
}

void BacktestTab::refresh() {
  if (stale_) {
    backtest_ = analysis::backtest(analysis_->draws, board_, table_.table());
    stale_ = boardStale_ = false;
    showBacktest(true);
  } else if (boardStale_) {
    // Only the board's part and the marks change; the filters' counts are the range's.
    backtest_.board = analysis::backtestBoard(analysis_->draws, board_.live);
    analysis::markTicked(backtest_, board_.ticked);
    boardStale_ = false;
    showBacktest(false);
  }
}

QString BacktestTab::tableText() const {
  return fromGbkText(analysis::tabText(analysis::backtestFilterTable(backtest_)));
}

std::string BacktestTab::tableCsv(const std::string& title) const {
  return analysis::backtestCsvText(backtest_, rowsOnScreen(), title);
}

QWidget* BacktestTab::picture() const { return chart_; }

QString BacktestTab::boardLine() const { return boardLive_->text(); }

std::vector<std::size_t> BacktestTab::rowsOnScreen() const {
  // The view sorts through a proxy: its rows, mapped back to the filters.
  std::vector<std::size_t> rows;
  const QAbstractItemModel* shown = view_->model();
  const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(shown);
  for (int r = 0; r < shown->rowCount(); ++r)
    rows.push_back(static_cast<std::size_t>(proxy ? proxy->mapToSource(proxy->index(r, 0)).row() : r));
  return rows;
}

void BacktestTab::showBacktest(bool wholeTable) {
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
  boardSentence_->setText(fromGbk(analysis::boardSentence(b)));
  boardSentence_->setStyleSheet(
      sentenceStyle(b.board.test.significant() ? verdictColour(analysis::Verdict::Inconsistent) : kPlainSentence));
  model_->setTable(analysis::backtestFilterTable(b));
  view_->setColumnHidden(kGroupColumn, true);  // in the copy and the CSV, too wide for the view
  for (int c = 0, shown = 0; c < model_->columnCount(); ++c)
    if (c != kGroupColumn) view_->setColumnWidth(c, shownColumnWidth(view_, static_cast<std::size_t>(shown++)));
  view_->horizontalHeader()->setSortIndicatorShown(true);
  if (wholeTable) {
    filtersSentence_->setText(fromGbk(analysis::filtersSentence(b)));
    filtersSentence_->setStyleSheet(verdictStyle(b.verdict));
    // One line here (the range line above says which number ranges the draws had); the whole note as its tip.
    // It names the number table the zodiac and element filters killed by.
    note_->setText(u8("只看特码。p值为双侧精确检验，校正p值按Holm方法把所有过滤项合起来；"
                      "过滤项按%1和挑码面板现在杀的号码计算。")
                       .arg(fromGbk(model::tableName(b.tableYear))));
    note_->setToolTip(fromGbk(analysis::backtestNote(b)));
  }
  showChart();
}

// What the test judges: the board's catches so far minus the fair expectation
// so far, inside the band a fair draw keeps that difference in 95% of the
// time at each draw. A shortfall shows as a line under zero, however long the
// range (two running totals would overlap at full range).
void BacktestTab::showChart() {
  const analysis::Backtest& b = backtest_;
  const FairBandChart c = newFairBandChart(u8("当前挑码：特码落中期数减期望期数（累计）"), u8("落中减期望"),
                                           QColor(200, 214, 232), QColor(160, 180, 210));
  const double reach =
      plotFairBand(c, b.board.runningHits.size(), kChartPoints, [&b](std::size_t i) -> std::pair<double, double> {
        return {b.board.runningHits[i] - b.board.runningExpected[i], analysis::fairBand(b.board, i)};
      });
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
  c.chart->addAxis(x, Qt::AlignBottom);
  c.chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{c.band, c.difference}) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
  replaceChart(chart_, c.chart);
}

}  // namespace corvanta::ui
