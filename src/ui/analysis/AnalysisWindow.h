#pragma once
// 走势分析: the draw-history analysis window, opened from the records page. A
// range choice shared by eight tabs, each a widget of its own (冷热, 遗漏, 走势图, 属性分布, 检验, 同出,
// 杀码回测, fed the picking board's state by the main window, and 预测回测,
// which the prediction page opens through the main window);
// every table can be copied and saved as CSV, every chart saved as PNG. It
// follows the records page's store: after an update or restore it shows the
// new history. Its size and tab are kept in Corvanta.ini, section 走势分析窗口.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/AnalysisTables.h"
#include "analysis/Backtest.h"
#include "analysis/DrawAnalysis.h"
#include "analysis/PredictionBacktest.h"
#include "records/DrawRecords.h"
#include "ui/base/Accessibility.h"

class QComboBox;
class QLabel;
class QTabWidget;

namespace corvanta::ui {

class AnalysisTab;
class AppContext;
class BacktestTab;
class MessageLine;
class PredictionBacktestTab;

class AnalysisWindow : public QWidget {
  Q_OBJECT
 public:
  // Names of the window's controls for keyboard use and assistive technology.
  static access::PageRules accessRules();
  // The settings section and keys of the window's size and tab.
  static constexpr const char* kSection = "走势分析窗口";
  static constexpr const char* kWidthKey = "宽度";
  static constexpr const char* kHeightKey = "高度";
  static constexpr const char* kTabKey = "页";

  // The tabs, in the order of the tab bar (the tab saved in the settings is its index).
  enum Tab : int {
    kFrequencyTab,           // 冷热
    kGapTab,                 // 遗漏
    kTrendTab,               // 走势图
    kDistributionTab,        // 属性分布
    kTestTab,                // 检验
    kPairTab,                // 同出
    kBacktestTab,            // 杀码回测
    kPredictionBacktestTab,  // 预测回测
    kTabCount
  };

  // The choices of the range box: the last 10, 30, 50, 100, 200 draws, or all (0).
  static const std::array<std::size_t, 6>& rangeChoices();

  // `store` is the records page's store; it must outlive the window.
  AnalysisWindow(AppContext& ctx, const records::DrawRecordStore& store, QWidget* parent = nullptr);
  ~AnalysisWindow() override;

  // Shows the window (or brings it to the front) with the current history.
  void showAndRaise();
  // The record store was loaded again (update, restore): analyse it anew.
  void recordsChanged();

  const analysis::Analysis& analysis() const { return *analysis_; }
  std::size_t parsedDraws() const { return draws_->size(); }
  // A range of more draws than this is analysed on a worker thread; the
  // window shows the range it had until the new analysis is ready.
  static constexpr std::size_t kWorkerDraws = 2000;
  // A long range is being analysed.
  bool analysing() const { return analysing_ > 0; }

  // The picking board as it stands: its live numbers and ticked kill filters.
  // 杀码回测 follows it at once while it is the tab shown, else when it is shown.
  void setBoardChoice(const analysis::BoardChoice& choice);
  // 杀码回测 of the range and board shown (worked out now if it was left for later).
  const analysis::Backtest& backtest();

  // 预测回测 of the range shown (worked out now if it was left for later).
  const analysis::PredictionBacktest& predictionBacktest();
  // Shows the window (or brings it to the front) on 预测回测.
  void showPredictionBacktest();

  // The analysis table of tab `tab` (kFrequencyTab..kPairTab) as the buttons copy and save it.
  analysis::TableId tableOfTab(int tab) const;
  // A long trend grid is copied and saved by a worker thread: the call returns
  // at once (true when the work was started) and tableTextDone() follows on
  // the window's thread with the result in place. Other tables are done at once.
  void copyTable(int tab);
  bool saveTableCsv(int tab, const QString& path);
  // A copy or save of a long table is still being prepared.
  bool preparingTable() const { return preparing_; }
  // Trend grids with more draws than this are copied and saved off the window's thread.
  static constexpr std::size_t kWorkerRows = 1000;
  bool saveChartPng(int tab, const QString& path);
  // Asks where to save (suggested file name, filter); empty for cancel. Tests replace it.
  std::function<QString(const QString& suggested, const QString& filter)> askSavePath;

 signals:
  // A new analysis is shown.
  void analysisShown();
  // A copy or save of a table has finished (clipboard set or file written, or the failure reported).
  void tableTextDone(bool ok);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTabs();
  QWidget* buttonRow(int tab, bool withPicture);
  // Brings tab `tab` up to the range (and 杀码回测 to the board) while it is the one shown.
  void refreshIfShown(int tab);
  void analyse();
  void setAnalysis(std::shared_ptr<const analysis::Analysis> a, std::size_t requested, std::size_t history);
  void showAnalysis();
  void saveLayout();
  void message(const QString& text);
  QWidget* mainWindow() const;
  void followMainWindow();
  std::size_t requestedDraws() const;
  // "冷热：最近100期（...），特码", and the same for a file name.
  QString coverTitle(int tab) const;
  QString coverFileName(int tab, const QString& extension) const;
  // Runs `work` on a worker thread over the current analysis, then `done` on the window's thread.
  struct TableJob {
    QString text;
    bool ok = false;
  };
  void runTableJob(std::function<void(TableJob&)> work, std::function<void(const TableJob&)> done);

  AppContext& ctx_;
  const records::DrawRecordStore& store_;
  // Shared with a worker analysing a long range, which may outlive a reload of the store.
  std::shared_ptr<const std::vector<analysis::Draw>> draws_;
  std::size_t skipped_ = 0;
  std::shared_ptr<const analysis::Analysis> analysis_;
  // The range choice and history size the shown analysis was made for.
  std::size_t analysedRequested_ = 100, analysedHistory_ = 0;
  unsigned analysisRun_ = 0;  // each analysis asked for; a worker's result counts only if it is the latest
  int analysing_ = 0;         // workers analysing a long range
  bool stale_ = true;         // the store changed while the window was hidden
  bool placed_ = false;       // moved beside the main window on its first showing
  bool preparing_ = false;    // a worker is building a table's text

  QComboBox* range_;
  QComboBox* scope_;
  QLabel* rangeTitle_;
  QLabel* rangeNote_;
  QTabWidget* tabs_;
  std::array<AnalysisTab*, kTabCount> pages_{};
  BacktestTab* backtestTab_;
  PredictionBacktestTab* predictionTab_;
  std::unique_ptr<MessageLine> message_;
};

}  // namespace corvanta::ui
