#pragma once
// 走势分析: the draw-history analysis window, opened from the records page. A
// range choice shared by six tabs (冷热, 遗漏, 走势图, 属性分布, 检验, 同出);
// every table can be copied and saved as CSV, every chart saved as PNG. It
// follows the records page's store: after an update or restore it shows the
// new history. Its size and tab are kept in Corvanta.ini, section 走势分析窗口.
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"
#include "records/DrawRecords.h"

class QChart;
class QImage;
class QChartView;
class QComboBox;
class QLabel;
class QTabWidget;
class QTableView;

namespace corvanta::ui {

class AppContext;
class MessageLine;
class TextTableModel;
class TrendModel;

class AnalysisWindow : public QWidget {
  Q_OBJECT
 public:
  // The settings section and keys of the window's size and tab.
  static constexpr const char* kSection = "走势分析窗口";
  static constexpr const char* kWidthKey = "宽度";
  static constexpr const char* kHeightKey = "高度";
  static constexpr const char* kTabKey = "页";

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
  std::size_t parsedDraws() const { return draws_.size(); }

  // The table and chart of tab `tab` (0..5) as the buttons copy and save them.
  analysis::TableId tableOfTab(int tab) const;
  void copyTable(int tab);
  bool saveTableCsv(int tab, const QString& path);
  bool saveChartPng(int tab, const QString& path);
  // Asks where to save (suggested file name, filter); empty for cancel. Tests replace it.
  std::function<QString(const QString& suggested, const QString& filter)> askSavePath;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildTabs();
  QWidget* buttonRow(int tab, bool withPicture);
  void analyse();
  void showAnalysis();
  void showDistribution(int attribute);
  void showTestSentence(int row);
  QWidget* pictureOfTab(int tab) const;
  void saveLayout();
  void message(const QString& text);
  QWidget* mainWindow() const;
  void followMainWindow();
  std::size_t requestedDraws() const;
  // "冷热：最近100期（...），特码", and the same for a file name.
  QString coverTitle(int tab) const;
  QString coverFileName(int tab, const QString& extension) const;
  QImage trendPicture() const;

  AppContext& ctx_;
  const records::DrawRecordStore& store_;
  std::vector<analysis::Draw> draws_;
  std::size_t skipped_ = 0;
  std::shared_ptr<const analysis::Analysis> analysis_;
  bool stale_ = true;  // the store changed while the window was hidden
  bool placed_ = false;  // moved beside the main window on its first showing

  QComboBox* range_;
  QComboBox* scope_;
  QLabel* rangeTitle_;
  QTabWidget* tabs_;
  QChartView* frequencyChart_;
  QLabel* hot_;
  QLabel* cold_;
  TextTableModel* gapModel_;
  QTableView* gapView_;
  QChartView* gapChart_;
  TrendModel* trendModel_;
  QTableView* trendView_;
  QComboBox* attribute_;
  QChartView* distributionChart_;
  TextTableModel* distributionModel_;
  QTableView* distributionView_;
  TextTableModel* testModel_;
  QTableView* testView_;
  QLabel* overall_;
  QLabel* rangeNote_;
  QLabel* testSentence_;
  QLabel* testNote_;
  TextTableModel* pairModel_;
  QTableView* pairView_;
  QLabel* pairNote_;
  std::unique_ptr<MessageLine> message_;
};

}  // namespace corvanta::ui
