#pragma once
// 同出: the pairs of numbers that came together most often in the range,
// against their expected count, and a note on what that does not mean.
#include "ui/analysis/AnalysisTab.h"

class QLabel;
class QTableView;

namespace corvanta::ui {

class TextTableModel;

class PairTab : public AnalysisTableTab {
  Q_OBJECT
 public:
  explicit PairTab(QWidget* parent = nullptr);
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;

 private:
  TextTableModel* model_;
  QTableView* view_;
  QLabel* note_;
};

}  // namespace corvanta::ui
