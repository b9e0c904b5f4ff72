#pragma once
// 走势图: the trend grid, one row per draw of the range and a column per
// number and class, each cell the draws since it last came.
#include <QImage>

#include "ui/analysis/AnalysisTab.h"

namespace corvanta::ui {

class TrendModel;

class TrendTab : public AnalysisTab {
  Q_OBJECT
 public:
  explicit TrendTab(QWidget* parent = nullptr);
  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override;
  QString tableText() const override;
  std::string tableCsv(const std::string& title) const override;
  QWidget* picture() const override;
  // The whole grid, every column and no scroll bar.
  QImage pictureImage() const override;

  // The grid's text and CSV of `a`: long grids are made on a worker thread.
  static QString textOf(const analysis::Analysis& a);
  static std::string csvOf(const analysis::Analysis& a, const std::string& title);

 private:
  std::shared_ptr<const analysis::Analysis> analysis_;
  TrendModel* model_;
  QTableView* view_;
};

}  // namespace corvanta::ui
