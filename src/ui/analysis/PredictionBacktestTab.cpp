#include "ui/analysis/PredictionBacktestTab.h"

#include <QAbstractTableModel>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/analysis/AnalysisModels.h"
#include "ui/analysis/VerdictLook.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

// 预测项, 成立期数, 期望期数, 比值, p值, 校正p值, 结论: wide enough for "13260", "13010.90" and "<0.0001".
constexpr std::array<int, 7> kPartColumnWidths{62, 62, 70, 46, 58, 62, 70};
enum PartColumn { kPColumn = 4, kAdjustedPColumn = 5, kVerdictColumn = 6 };
// 期号, 日期, 特码, 特肖, 预测单双, 预测大小, 杀头, 杀尾, 杀肖, 成立项数, 期望项数.
constexpr std::array<int, 11> kDrawColumnWidths{62, 68, 40, 72, 62, 62, 56, 56, 150, 62, 62};
constexpr int kFirstMarkedColumn = 4, kLastMarkedColumn = 8;

const QColor kHeldTint(222, 242, 222), kMissedTint(252, 228, 218);

QTableView* rowTableView(QWidget* parent, const char* objectName, QAbstractItemModel* model) {
  auto* view = new QTableView(parent);
  view->setObjectName(u8(objectName));
  view->setModel(model);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->setVisible(false);
  view->verticalHeader()->setDefaultSectionSize(24);
  view->horizontalHeader()->setMinimumSectionSize(30);
  view->horizontalHeader()->setStretchLastSection(true);
  return view;
}

// Ticks 1, 2 or 5 times a power of ten apart, at most `ticks` of them up to
// `want`: whole numbers that never repeat as labels.
double tickStep(double want, int ticks) {
  for (double unit = 1;; unit *= 10)
    for (double m : {1.0, 2.0, 5.0})
      if (want / (m * unit) <= ticks) return m * unit;
}

int tableWidth(QTableView* view, const auto& widths) {
  int w = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width() + 4;
  for (int c : widths) w += c;
  return w;
}

}  // namespace

// The draws of the range, one row each, formatted only for the rows in
// sight: the whole history has thousands of rows, the view shows some twenty.
class PredictionDrawModel : public QAbstractTableModel {
 public:
  explicit PredictionDrawModel(QObject* parent) : QAbstractTableModel(parent) {
    for (const auto& h : analysis::predictionDrawHeader()) header_ << fromGbk(h);
  }

  void setBacktest(std::shared_ptr<const analysis::PredictionBacktest> b) {
    beginResetModel();
    b_ = std::move(b);
    cachedRow_ = -1;
    endResetModel();
  }

  int rowCount(const QModelIndex& = {}) const override { return b_ ? static_cast<int>(b_->rows.size()) : 0; }
  int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(header_.size()); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!b_ || !index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
    const int column = index.column();
    switch (role) {
      case Qt::DisplayRole: return cells(index.row()).value(column);
      case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
      case Qt::BackgroundRole:
      case Qt::ForegroundRole: {
        if (column < kFirstMarkedColumn || column > kLastMarkedColumn) return {};
        if (role == Qt::ForegroundRole) return kTintedCellText;
        const auto& held = b_->rows[static_cast<std::size_t>(index.row())].held;
        return held[static_cast<std::size_t>(column - kFirstMarkedColumn)] ? kHeldTint : kMissedTint;
      }
      default: return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return section < header_.size() ? header_[section] : QVariant();
    return section + 1;
  }

 private:
  // A view asks for the cells of one row one after another: the row is made once.
  const QStringList& cells(int row) const {
    if (row != cachedRow_) {
      cached_.clear();
      for (const auto& c : analysis::predictionDrawRow(*b_, static_cast<std::size_t>(row))) cached_ << fromGbk(c);
      cachedRow_ = row;
    }
    return cached_;
  }

  std::shared_ptr<const analysis::PredictionBacktest> b_;
  QStringList header_;
  mutable int cachedRow_ = -1;
  mutable QStringList cached_;
};

PredictionBacktestTab::PredictionBacktestTab(QWidget* parent)
    : AnalysisTab(parent),
      analysis_(std::make_shared<analysis::Analysis>()),
      backtest_(std::make_shared<analysis::PredictionBacktest>()) {
  auto* l = new QVBoxLayout(this);
  sentence_ = new QLabel(this);
  sentence_->setObjectName(u8("预测回测_结论"));
  sentence_->setWordWrap(true);
  sentence_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  // The parts beside the chart above, the draws below; the line between them can be moved.
  auto* rows = new QSplitter(Qt::Vertical, this);
  rows->setObjectName(u8("预测回测_上下分隔"));
  auto* split = new QSplitter(Qt::Horizontal, rows);
  split->setObjectName(u8("预测回测_分隔"));
  partModel_ = new TextTableModel(this);
  // The parts whose count differs from chance after the adjustment stand out.
  partModel_->setCellColours([this](int row, int column, const QString&) -> std::pair<QColor, QColor> {
    if (row < 0 || row >= analysis::kPredictionParts) return {};
    const auto& p = backtest_->parts[static_cast<std::size_t>(row)];
    if (column == kPColumn && p.test.significant()) return {kSignificantTint, kTintedCellText};
    if ((column == kAdjustedPColumn || column == kVerdictColumn) && p.flagged())
      return {kAdjustedSignificantTint, kTintedCellText};
    return {};
  });
  partView_ = rowTableView(split, "预测回测_各项表", partModel_);
  chart_ = new QChartView(split);
  chart_->setObjectName(u8("预测回测_走势图"));
  chart_->setRenderHint(QPainter::Antialiasing);
  split->addWidget(partView_);
  split->addWidget(chart_);
  partView_->setMinimumWidth(tableWidth(partView_, kPartColumnWidths));
  partView_->setMinimumHeight(7 * 24 + partView_->horizontalHeader()->sizeHint().height() + 4);
  chart_->setMinimumWidth(260);
  chart_->setMinimumHeight(200);
  buildChart();
  split->setChildrenCollapsible(false);
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);

  drawModel_ = new PredictionDrawModel(this);
  drawView_ = rowTableView(rows, "预测回测_每期表", drawModel_);
  drawView_->setMinimumHeight(100);
  rows->addWidget(split);
  rows->addWidget(drawView_);
  rows->setChildrenCollapsible(false);
  rows->setStretchFactor(0, 3);
  rows->setStretchFactor(1, 2);
  for (std::size_t c = 0; c < kDrawColumnWidths.size(); ++c)
    drawView_->setColumnWidth(static_cast<int>(c), kDrawColumnWidths[c]);

  note_ = new QLabel(this);
  note_->setObjectName(u8("预测回测_说明"));
  note_->setWordWrap(true);
  note_->setStyleSheet(QStringLiteral("font-size:9pt;"));
  // Short here; the whole note is its tip and heads the report of corvanta-cli.
  note_->setText(
      u8("只看特码，每期用那一期开奖日期的预测；杀肖按那一期所在农历年的号码表换成号码（01肖是那一年的生肖）。"
         "p值为双侧精确检验，校正p值按Holm方法把五项合起来。"));

  l->addWidget(sentence_);
  l->addWidget(rows, 1);
  l->addWidget(note_);
  showRange({});
}

PredictionBacktestTab::~PredictionBacktestTab() = default;

QWidget* PredictionBacktestTab::picture() const { return chart_; }

void PredictionBacktestTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) {
  analysis_ = a;
  stale_ = true;
}

void PredictionBacktestTab::refresh() {
  if (!stale_) return;
  showRange(analysis_->draws);
  stale_ = false;
}

QString PredictionBacktestTab::tableText() const {
  return fromGbkText(analysis::tabText(analysis::predictionPartTable(*backtest_)) + "\r\n" +
                     analysis::tabText(analysis::predictionDrawTable(*backtest_)));
}

std::string PredictionBacktestTab::tableCsv(const std::string& title) const {
  return analysis::predictionBacktestCsv(*backtest_, title);
}

void PredictionBacktestTab::showRange(std::span<const analysis::Draw> range) {
  backtest_ = std::make_shared<const analysis::PredictionBacktest>(analysis::predictionBacktest(range));
  const analysis::PredictionBacktest& b = *backtest_;
  sentence_->setText(fromGbk(analysis::predictionBacktestSentence(b)));
  const QString style = verdictStyle(b.verdict);
  if (sentence_->styleSheet() != style) sentence_->setStyleSheet(style);  // a new style sheet costs a restyle
  partModel_->setTable(analysis::predictionPartTable(b));
  for (std::size_t c = 0; c < kPartColumnWidths.size(); ++c)
    partView_->setColumnWidth(static_cast<int>(c), kPartColumnWidths[c]);
  drawModel_->setBacktest(backtest_);
  // The latest draws in sight, as in the trend grid; again once the view has
  // taken its size, when the tab is laid out for the first time.
  drawView_->scrollToBottom();
  QTimer::singleShot(0, drawView_, [view = drawView_] { view->scrollToBottom(); });
  note_->setToolTip(fromGbk(analysis::predictionBacktestNote(b)));
  showChart();
}

void PredictionBacktestTab::buildChart() {
  zero_ = new QLineSeries;
  QPen dashed(QColor(60, 60, 60));
  dashed.setStyle(Qt::DashLine);
  zero_->setPen(dashed);
  band_ =
      newFairBandChart(QString(), u8("五项累计：成立减期望"), QColor(200, 210, 226, 140), QColor(150, 165, 190), zero_);
  QChart* chart = band_.chart;
  chart->legend()->markers(zero_).value(0)->setVisible(false);
  x_ = new QValueAxis;
  x_->setLabelFormat("%d");
  x_->setTitleText(u8("期"));
  y_ = new QValueAxis;
  y_->setLabelFormat("%d");
  y_->setTitleText(u8("次数"));
  chart->addAxis(x_, Qt::AlignBottom);
  chart->addAxis(y_, Qt::AlignLeft);
  for (QAbstractSeries* series : std::initializer_list<QAbstractSeries*>{band_.band, zero_, band_.difference}) {
    series->attachAxis(x_);
    series->attachAxis(y_);
  }
  // The view gives up the chart it was made with without deleting it.
  replaceChart(chart_, chart);
}

void PredictionBacktestTab::showChart() {
  const analysis::PredictionBacktest& b = *backtest_;
  // At most about 600 points: the chart is narrower than that in pixels, so a
  // longer line has no more to show, and it is drawn anew on every range change.
  constexpr std::size_t kPoints = 600;
  const std::size_t n = b.runningDifference.size();
  const double top = plotFairBand(band_, n, kPoints, [&b](std::size_t i) -> std::pair<double, double> {
    return {b.runningDifference[i], b.runningBand[i]};
  });
  const double xWant = std::max<double>(1, double(n)), xStep = tickStep(xWant, 8);
  const double right = std::ceil(xWant / xStep) * xStep;
  zero_->replace(QList<QPointF>{{0, 0}, {right, 0}});
  x_->setRange(0, right);
  x_->setTickCount(static_cast<int>(std::lround(right / xStep)) + 1);
  // Symmetric about 0, so that better and worse than chance look alike.
  const double yWant = top * 1.1, yStep = tickStep(yWant, 3);
  const double high = std::ceil(yWant / yStep) * yStep;
  y_->setRange(-high, high);
  y_->setTickCount(2 * static_cast<int>(std::lround(high / yStep)) + 1);
}

}  // namespace corvanta::ui
