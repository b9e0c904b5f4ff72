/*
 * Shows, for the attribute picked in the combo box, a bar chart of each class's observed count
 * beside its expected count, next to one table that lists the classes of every attribute.
 * showAnalysis hands the analysis to the base, fills the whole table once, then draws the chart
 * for the current pick. Changing the pick only redraws the chart and scrolls the table to that
 * attribute's rows. showAttribute reads analysis_, so it is only called after showAnalysis has
 * passed the analysis to the base.
 */
#include "ui/analysis/DistributionTab.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "ui/analysis/AnalysisCharts.h"
#include "ui/analysis/AnalysisModels.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

DistributionTab::DistributionTab(QWidget* parent) : AnalysisTableTab(analysis::TableId::Distributions, parent) {
  auto* l = new QVBoxLayout(this);
  auto* pick = new QHBoxLayout;
  pick->addWidget(new QLabel(u8("属性："), this));
  attribute_ = new QComboBox(this);
  attribute_->setObjectName(u8("走势分析_属性"));
  // Item k is Attribute k, and showAttribute uses the combo index as the index into distributions,
  // so both must list the attributes in the same order.
  for (int k = 0; k < analysis::kAttributes; ++k)
    attribute_->addItem(fromGbk(analysis::attributeName(static_cast<analysis::Attribute>(k))));
  pick->addWidget(attribute_);
  pick->addStretch(1);
  l->addLayout(pick);
  auto* split = new QSplitter(Qt::Horizontal, this);
  chart_ = chartView(split, "走势分析_分布图");
  model_ = new TextTableModel(this);
  view_ = tableView(split, "走势分析_分布表", model_, false);
  split->addWidget(chart_);
  split->addWidget(view_);
  // Of any extra width, the chart gets three parts and the table two.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  split->setChildrenCollapsible(false);
  chart_->setMinimumWidth(400);
  view_->setMinimumWidth(300);
  l->addWidget(split, 1);
  // Connected only after the items are added: the first addItem makes index 0 current and emits
  // currentIndexChanged, which would reach showAttribute before any analysis exists.
  connect(attribute_, &QComboBox::currentIndexChanged, this, [this](int k) { showAttribute(k); });
}

QWidget* DistributionTab::picture() const { return chart_; }

void DistributionTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) {
  AnalysisTableTab::showAnalysis(a);
  model_->setTable(analysis::buildTable(*a, analysis::TableId::Distributions));
  // The chart follows whatever attribute is already picked, so a new range keeps the user's
  // choice.
  showAttribute(attribute_->currentIndex());
}

void DistributionTab::showAttribute(int attribute) {
  const analysis::Analysis& a = *analysis_;
  // An empty combo gives -1, and an index past the distributions returns at once; in both cases
  // the old chart stays.
  if (attribute < 0 || attribute >= static_cast<int>(a.distributions.size())) return;
  const auto& d = a.distributions[static_cast<std::size_t>(attribute)];
  const QString attr = fromGbk(analysis::attributeName(d.attribute));
  QChart* chart = newChart(scopeName(a.scope) + u8("的") + attr + u8("分布：出现次数与期望次数"));
  auto* observed = new QBarSet(u8("出现次数"));
  auto* expected = new QBarSet(u8("期望次数"));
  observed->setColor(QColor(30, 96, 210));
  expected->setColor(QColor(190, 196, 206));
  QStringList categories;
  double top = 0;
  for (const auto& c : d.classes) {
    *observed << c.observed;
    *expected << c.expected;
    // The axis top covers the taller of the two bars in every class: observed 12 and expected 10.5
    // give 12.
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
  replaceChart(chart_, chart);
  // Bring the attribute's rows of the table into view.
  int first = 0;
  // The table lists each attribute's classes one row each, in distributions order. If attribute 0
  // has 12 classes and attribute 1 has 3, picking attribute 2 makes first equal to 15.
  for (int k = 0; k < attribute; ++k)
    first += static_cast<int>(a.distributions[static_cast<std::size_t>(k)].classes.size());
  view_->scrollTo(model_->index(first, 0), QAbstractItemView::PositionAtTop);
}

}  // namespace corvanta::ui
