#pragma once
// The 预测回测 tab of the analysis window: how the prediction page's
// prediction for each draw's date did on the special numbers of the window's
// range, against a fair draw. A sentence with the verdict over the five parts,
// the table of the parts beside the chart of the running difference between
// the parts held and their fair expectation (with the band a fair draw stays
// in), the table of the draws, and a note on how it is counted. The window
// feeds it the range and adds its buttons.
#include <memory>
#include <span>

#include "analysis/PredictionBacktest.h"
#include "ui/analysis/AnalysisCharts.h"
#include "ui/analysis/AnalysisTab.h"

class QChartView;
class QLineSeries;
class QValueAxis;
class QLabel;
class QTableView;

namespace corvanta::ui {

class TextTableModel;
class PredictionDrawModel;

class PredictionBacktestTab : public AnalysisTab {
  Q_OBJECT
 public:
  explicit PredictionBacktestTab(QWidget* parent = nullptr);
  ~PredictionBacktestTab() override;

  // Leaves 预测回测 of the new range for refresh().
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;
  // Works out 预测回测 of the range shown if it was left for later.
  void refresh() override;
  // Both tables: the parts, an empty line, the draws.
  QString tableText() const override;
  std::string tableCsv(const std::string& title) const override;
  // The chart, as the picture button saves it.
  QWidget* picture() const override;

  // Works out 预测回测 of `range` and shows it.
  void showRange(std::span<const analysis::Draw> range);
  const analysis::PredictionBacktest& backtest() const { return *backtest_; }

 private:
  void buildChart();
  // The chart's points and axes for the backtest shown.
  void showChart();

  std::shared_ptr<const analysis::Analysis> analysis_;
  bool stale_ = false;  // the range changed since backtest_ was made
  std::shared_ptr<const analysis::PredictionBacktest> backtest_;
  QLabel* sentence_;
  TextTableModel* partModel_;
  QTableView* partView_;
  QChartView* chart_;
  FairBandChart band_;
  QLineSeries* zero_;
  QValueAxis* x_;
  QValueAxis* y_;
  PredictionDrawModel* drawModel_;
  QTableView* drawView_;
  QLabel* note_;
};

}  // namespace corvanta::ui
