/*
 * Charts how often each number came in the range against its expected count, and lists the ten
 * hottest and the ten coldest numbers in selectable labels below. showAnalysis rebuilds everything
 * from the analysis it is given.
 */
#include "ui/analysis/FrequencyTab.h"

#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/analysis/AnalysisCharts.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

FrequencyTab::FrequencyTab(QWidget* parent) : AnalysisTableTab(analysis::TableId::Frequency, parent) {
  auto* l = new QVBoxLayout(this);
  chart_ = chartView(this, "走势分析_冷热图");
  hot_ = new QLabel(this);
  hot_->setObjectName(u8("走势分析_热号"));
  cold_ = new QLabel(this);
  cold_->setObjectName(u8("走势分析_冷号"));
  for (auto* label : {hot_, cold_}) {
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  }
  l->addWidget(chart_, 1);
  l->addWidget(hot_);
  l->addWidget(cold_);
}

QWidget* FrequencyTab::picture() const { return chart_; }

void FrequencyTab::showAnalysis(const std::shared_ptr<const analysis::Analysis>& analysis) {
  AnalysisTableTab::showAnalysis(analysis);
  const analysis::Analysis& a = *analysis;
  const QString what = scopeName(a.scope);
  // Both arrays are indexed by the number itself, 1 to kNumbers; slot 0 is never written and stays
  // zero.
  std::array<double, analysis::kNumbers + 1> counts{}, expected{};
  for (int n = 1; n <= analysis::kNumbers; ++n) {
    counts[n] = a.numbers[n].count;
    expected[n] = a.numbers[n].expected;
  }
  replaceChart(chart_, numberChart(what + u8("各号码出现次数"), counts, expected));
  // With no draws in the range, both labels keep only their heading and no list.
  hot_->setText(u8("最热的十个号码：") + (a.drawCount() ? fromGbk(analysis::rankedText(a.hot)) : QString()));
  cold_->setText(u8("最冷的十个号码：") + (a.drawCount() ? fromGbk(analysis::rankedText(a.cold)) : QString()));
}

}  // namespace corvanta::ui
