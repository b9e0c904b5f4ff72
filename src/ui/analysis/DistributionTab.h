#pragma once
// 属性分布: for the attribute chosen (zodiac, wave, element, head, tail ...),
// how often each class came against its expected count, as a chart beside
// the table of every attribute.
#include "ui/analysis/AnalysisTab.h"

class QChartView;
class QComboBox;
class QTableView;

namespace corvanta::ui {

class TextTableModel;

class DistributionTab : public AnalysisTableTab {
  Q_OBJECT
 public:
  explicit DistributionTab(QWidget* parent = nullptr);
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;
  QWidget* picture() const override;

 private:
  void showAttribute(int attribute);

  QComboBox* attribute_;
  QChartView* chart_;
  TextTableModel* model_;
  QTableView* view_;
};

}  // namespace corvanta::ui
