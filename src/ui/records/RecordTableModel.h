#pragma once
// A record grid's cells for a QTableView: the rows of a core RecordGrid, the
// number of columns shown (8 or 19), the font colour and size, the centring
// and the alternating row colours. Column 5 shows the special number's ball.
#include <QAbstractTableModel>
#include <QFont>

#include "records/RecordGrid.h"

namespace corvanta::ui {

class RecordTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit RecordTableModel(QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  const records::RecordGrid& grid() const { return grid_; }
  // The grid's row count with its header row, as the records rules count rows.
  int gridRowCount() const { return grid_.rowCount(); }
  QString cellText(int row, int column) const;  // row 1.. are data rows

  void setShownColumns(int columns);
  void reset();
  void appendRow(records::GridRow row);
  void appendRows(std::vector<records::GridRow> rows);
  // Exactly one row per draw: rows are added or removed at the end.
  void provision(std::size_t draws);
  // Writes the rows that differ from the store; returns the rows written.
  std::vector<int> fill(const records::DrawRecordStore& store, bool detailed);
  // Gives every draw row written without its detail cells (columns 8..18)
  // those cells, worked out from the row's own special number, zodiac and
  // regular numbers; with their colours when `coloured`.
  void completeDetails(bool coloured);

  // Font colour (24-bit, red low) and size; size 0 keeps the view's font.
  void setFontColour(int colour);
  void setFontSize(int size);
  int fontColour() const { return fontColour_; }
  int fontSize() const { return fontSize_; }
  void setCentred(bool centred);
  // Background of data rows 1, 3, 5, ... and 2, 4, 6, ... (kNoColour: none).
  void setAlternatingColours(int odd, int even);
  int oddRowColour() const { return oddColour_; }
  int evenRowColour() const { return evenColour_; }

 private:
  void allChanged();
  // Qt::ForegroundRole or Qt::FontRole of any cell or header section.
  QVariant fontLook(int role) const;

  records::RecordGrid grid_;
  int columns_ = records::kBasicColumns;
  int fontColour_ = records::kNoColour;
  int fontSize_ = 0;
  bool centred_ = false;
  int oddColour_ = records::kNoColour;
  int evenColour_ = records::kNoColour;
};

// A colour with red in the low byte as a QColor.
QColor colourFromValue(int value);
int valueFromColour(const QColor& c);

}  // namespace corvanta::ui
