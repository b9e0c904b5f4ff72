/*
 * Shows every number's current gap as a chart beside the sortable gap table. showAnalysis refills
 * both from the analysis it is given.
 */
#include "ui/analysis/GapTab.h"

#include <QChartView>
#include <QHeaderView>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/analysis/AnalysisCharts.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

// 号码, 出现次数, 当前遗漏, 最大遗漏, 平均遗漏, each this wide.
constexpr int kColumns = 5, kColumnWidth = 66;

}  // namespace

GapTab::GapTab(QWidget* parent) : AnalysisTableTab(analysis::TableId::Gaps, parent) {
  auto* l = new QVBoxLayout(this);
  auto* split = new QSplitter(Qt::Horizontal, this);
  model_ = new TextTableModel(this);
  view_ = tableView(split, "走势分析_遗漏表", model_, true);
  chart_ = chartView(split, "走势分析_遗漏图");
  split->addWidget(view_);
  split->addWidget(chart_);
  // Each column starts at kColumnWidth, which the minimum width below relies on: 5 × 66 = 330
  // pixels, plus both frames, the scroll bar and 4 pixels of slack.
  view_->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  // The table keeps room for all its columns; the chart takes what is left.
  view_->setMinimumWidth(kColumns * kColumnWidth + 2 * view_->frameWidth() +
                         view_->verticalScrollBar()->sizeHint().width() + 4);
  chart_->setMinimumWidth(300);
  split->setChildrenCollapsible(false);
  // When the window grows the table keeps its width and the chart takes all the extra.
  split->setStretchFactor(0, 0);
  split->setStretchFactor(1, 1);
  split->setSizes({380, 600});
  l->addWidget(split, 1);
}

QWidget* GapTab::picture() const { return chart_; }

void GapTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& analysis) {
  AnalysisTableTab::showAnalysis(analysis);
  const analysis::Analysis& a = *analysis;
  const QString what = scopeName(a.scope);
  // none stays all zero and goes where the frequency chart passes expected counts: a gap has no
  // expectation drawn beside it.
  std::array<double, analysis::kNumbers + 1> gaps{}, none{};
  for (int n = 1; n <= analysis::kNumbers; ++n) gaps[n] = a.numbers[n].currentGap;
  model_->setTable(analysis::buildTable(a, analysis::TableId::Gaps));
  // Set after setTable, so the sort indicator is shown for each new table.
  view_->horizontalHeader()->setSortIndicatorShown(true);
  replaceChart(chart_, numberChart(what + u8("当前遗漏（距上次出现的期数）"), gaps, none));
}

}  // namespace corvanta::ui
