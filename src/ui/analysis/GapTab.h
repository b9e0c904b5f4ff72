#pragma once
// 遗漏: how many draws ago each number last came (its current gap), with its
// longest and average gaps, as a sortable table beside a chart.
#include "ui/analysis/AnalysisTab.h"

class QChartView;
class QTableView;

namespace corvanta::ui {

class TextTableModel;

class GapTab : public AnalysisTableTab {
  Q_OBJECT
 public:
  explicit GapTab(QWidget* parent = nullptr);
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;
  QWidget* picture() const override;

 private:
  TextTableModel* model_;
  QTableView* view_;
  QChartView* chart_;
};

}  // namespace corvanta::ui
