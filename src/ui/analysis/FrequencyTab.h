#pragma once
// 冷热: how often each number came in the range, against its expected count,
// and the ten hottest and coldest numbers.
#include "ui/analysis/AnalysisTab.h"

class QChartView;
class QLabel;

namespace corvanta::ui {

class FrequencyTab : public AnalysisTableTab {
  Q_OBJECT
 public:
  explicit FrequencyTab(QWidget* parent = nullptr);
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;
  QWidget* picture() const override;

 private:
  QChartView* chart_;
  QLabel* hot_;
  QLabel* cold_;
};

}  // namespace corvanta::ui
