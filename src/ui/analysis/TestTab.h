#pragma once
// 检验: the chi-squared tests of the range against a fair draw, one row each,
// the overall verdict over them, the sentence of the row chosen, and a note
// on how they are counted.
#include "ui/analysis/AnalysisTab.h"

class QLabel;
class QTableView;

namespace corvanta::ui {

class TextTableModel;

class TestTab : public AnalysisTableTab {
  Q_OBJECT
 public:
  explicit TestTab(QWidget* parent = nullptr);
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;

 private:
  void showTestSentence(int row);

  TextTableModel* model_;
  QTableView* view_;
  QLabel* overall_;
  QLabel* sentence_;
  QLabel* note_;
};

}  // namespace corvanta::ui
