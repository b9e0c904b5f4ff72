#pragma once
// One tab of the analysis window. The window analyses its range and hands
// every tab the analysis; a tab shows it, gives its table to the copy and CSV
// buttons and its picture to the picture button. The window adds the buttons
// under the tab and keeps the range box, the workers and the tab bar.
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"

class QAbstractItemModel;
class QImage;
class QTableView;

namespace corvanta::ui {

class AnalysisTab : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;

  // Shows the analysis of the window's range. A tab that takes long to work
  // out keeps it until refresh(), which the window calls when the tab is
  // shown, copied or saved.
  virtual void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) = 0;
  virtual void refresh() {}
  // The table as 复制表格 puts it on the clipboard.
  virtual QString tableText() const = 0;
  // The table as 保存CSV writes it, under the title line `title` (GBK).
  virtual std::string tableCsv(const std::string& title) const = 0;
  // What 保存图片 saves (null for a tab without a picture), as a widget and as its picture.
  virtual QWidget* picture() const { return nullptr; }
  virtual QImage pictureImage() const;

  // The window's row of buttons, under everything else.
  void addButtonRow(QWidget* row);
};

// A tab whose table is one of the analysis' own tables.
class AnalysisTableTab : public AnalysisTab {
  Q_OBJECT
 public:
  explicit AnalysisTableTab(analysis::TableId table, QWidget* parent = nullptr);

  void showAnalysis(const std::shared_ptr<const analysis::Analysis>& a) override { analysis_ = a; }
  QString tableText() const override;
  std::string tableCsv(const std::string& title) const override;

 protected:
  // The analysis shown.
  std::shared_ptr<const analysis::Analysis> analysis_;

 private:
  analysis::TableId table_;
};

// 特码 or 全部七码, as the charts' titles name the numbers they count.
QString scopeName(analysis::Scope scope);

// A table view of the tabs; a sortable one sorts its rows by the numbers in
// the cells (through a proxy) and starts in the model's order.
QTableView* tableView(QWidget* parent, const char* objectName, QAbstractItemModel* model, bool sortable);

}  // namespace corvanta::ui
