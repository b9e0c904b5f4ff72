#pragma once
// Table models of the analysis window: one over a table of texts (sortable by
// the numbers in its cells), and one over the trend grid, which is too large to
// hold as texts and is read from the analysis' matrix of running gaps.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <functional>
#include <memory>

#include "analysis/AnalysisTables.h"
#include "analysis/DrawAnalysis.h"

namespace corvanta::ui {

// The colour of a number's wave, as the charts and grids draw it.
QColor waveColour(int number);

class TextTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // Background and text colour of a cell, or invalid colours for the defaults.
  using CellColours = std::function<std::pair<QColor, QColor>(int row, int column, const QString& text)>;
  explicit TextTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void setTable(const analysis::Table& table);
  void setCellColours(CellColours colours) { colours_ = std::move(colours); }

  int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(rows_.size()); }
  int columnCount(const QModelIndex& = {}) const override { return static_cast<int>(header_.size()); }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The role a sort proxy sorts by: the number in the cell when it holds one.
  static constexpr int SortRole = Qt::UserRole + 1;

 private:
  QStringList header_;
  std::vector<QStringList> rows_;
  CellColours colours_;
};

class TrendModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // The draw and its date, then the analysis' trend columns (numbers, classes).
  enum Column : int { kDrawColumn, kDateColumn, kFirstTrendColumn };
  explicit TrendModel(QObject* parent = nullptr);
  void setAnalysis(std::shared_ptr<const analysis::Analysis> a);

  int rowCount(const QModelIndex& = {}) const override;
  int columnCount(const QModelIndex& = {}) const override { return kFirstTrendColumn + analysis::kTrendColumns; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::shared_ptr<const analysis::Analysis> a_;
  QStringList columnNames_;
};

}  // namespace corvanta::ui
