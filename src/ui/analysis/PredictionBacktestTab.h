#pragma once
// The 预测回测 tab of the analysis window: how the prediction page's
// prediction for each draw's date did on the special numbers of the window's
// range, against a fair draw. A sentence with the verdict over the five parts,
// the table of the parts beside the chart of the running difference between
// the parts held and their fair expectation (with the band a fair draw stays
// in), the table of the draws, and a note on how it is counted. The window
// feeds it the range and adds its buttons.
#include <QWidget>
#include <memory>
#include <span>

#include "analysis/PredictionBacktest.h"

class QChartView;
class QLineSeries;
class QValueAxis;
class QLabel;
class QTableView;

namespace corvanta::ui {

class TextTableModel;
class PredictionDrawModel;

class PredictionBacktestTab : public QWidget {
  Q_OBJECT
 public:
  explicit PredictionBacktestTab(QWidget* parent = nullptr);
  ~PredictionBacktestTab() override;

  // Works out 预测回测 of `range` and shows it.
  void showRange(std::span<const analysis::Draw> range);
  const analysis::PredictionBacktest& backtest() const { return *backtest_; }
  // The chart, as the picture button saves it.
  QWidget* picture() const;
  // The window's row of buttons, under everything else.
  void addButtonRow(QWidget* row);

 private:
  void buildChart();
  // The chart's points and axes for the backtest shown.
  void showChart();

  std::shared_ptr<const analysis::PredictionBacktest> backtest_;
  QLabel* sentence_;
  TextTableModel* partModel_;
  QTableView* partView_;
  QChartView* chart_;
  QLineSeries* difference_;
  QLineSeries* upper_;  // the band's edges
  QLineSeries* lower_;
  QLineSeries* zero_;
  QValueAxis* x_;
  QValueAxis* y_;
  PredictionDrawModel* drawModel_;
  QTableView* drawView_;
  QLabel* note_;
};

}  // namespace corvanta::ui
