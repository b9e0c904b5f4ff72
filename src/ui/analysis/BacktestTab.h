#pragma once
// 杀码回测: how the picking board's kill filters, one by one, and the numbers
// it keeps now did on the special numbers of the window's range, against a
// fair draw. The board's line and verdict above, the table of the filters
// beside the chart of the board's running difference from its expectation,
// the filters' verdict and a note below. The main window feeds it the board.
#include "analysis/Backtest.h"
#include "ui/analysis/AnalysisTab.h"

class QChartView;
class QLabel;
class QTableView;

namespace corvanta::ui {

class TableInUse;
class TextTableModel;

class BacktestTab : public AnalysisTab {
  Q_OBJECT
 public:
  // The zodiac and element filters kill by `table`'s number table.
  explicit BacktestTab(const TableInUse& table, QWidget* parent = nullptr);

  // Leaves the backtest of the new range for refresh().
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;
  // Brings the backtest up to the range and the board: the whole table after
  // a new range or number table, the board's part after a board change.
  void refresh() override;
  QString tableText() const override;
  // The filters in the order the view shows them (sorted or not).
  std::string tableCsv(const std::string& title) const override;
  QWidget* picture() const override;

  // The picking board as it stands; false when it is the one already kept.
  bool setBoardChoice(const analysis::BoardChoice& choice);
  // The number table in use changed: every filter's set is made anew.
  void tableChanged() { stale_ = true; }
  // The backtest shown (call refresh() first for the latest).
  const analysis::Backtest& backtest() const { return backtest_; }
  // The line that says what the board keeps, as the saved picture heads it.
  QString boardLine() const;

 private:
  void showBacktest(bool wholeTable);
  void showChart();
  // The view's rows as they stand on screen, as indexes into the filters.
  std::vector<std::size_t> rowsOnScreen() const;

  const TableInUse& table_;
  std::shared_ptr<const analysis::Analysis> analysis_;
  analysis::BoardChoice board_;
  analysis::Backtest backtest_;
  bool stale_ = true;        // the range or table changed since backtest_ was made
  bool boardStale_ = false;  // the board changed since its part was made
  QLabel* boardLive_;
  QLabel* boardSentence_;
  TextTableModel* model_;
  QTableView* view_;
  QChartView* chart_;
  QLabel* filtersSentence_;
  QLabel* note_;
};

}  // namespace corvanta::ui
