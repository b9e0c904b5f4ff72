/*
 * Presents a core RecordGrid to Qt views. The grid holds a header row, so model row r reads grid
 * row r + 1. Cell text is converted from GBK as it is read. The picture column shows the special
 * number's ball as a picture, backgrounds fall back to the alternating row colours, and the font
 * colour and size are shared by cells and headers. Every change to rows, columns or looks is
 * wrapped in the matching begin/end calls or followed by dataChanged, so attached views repaint.
 */
#include "ui/records/RecordTableModel.h"

#include <QColor>

#include "ui/base/Artwork.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

// Red is the low byte: 255 gives QColor(255, 0, 0).
QColor colourFromValue(int value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }
int valueFromColour(const QColor& c) { return records::colourValue(c.red(), c.green(), c.blue()); }

RecordTableModel::RecordTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The grid counts its header row, which the view shows as its own header, so a grid of 101 rows
// gives 100 model rows.
int RecordTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : grid_.rowCount() - 1; }

int RecordTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QString RecordTableModel::cellText(int row, int column) const {
  if (column >= columns_) return {};
  return fromGbk(grid_.cellText(row, column));
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const {
  // Columns beyond the shown count, such as the detail columns while only the basic ones are
  // shown, have no data.
  if (!index.isValid() || index.column() >= columns_) return {};
  // The grid makes a row's cells when they are read, so only the rows on
  // screen cost anything.
  const int row = index.row() + 1;
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      // The ball picture stands for a special number 01..49; anything else is shown as text.
      if (column == records::kPictureColumn && grid_.ball(row)) return {};
      return fromGbk(grid_.cellText(row, column));
    case Qt::DecorationRole:
      if (column == records::kPictureColumn) {
        // A zero ball means no picture, and the DisplayRole branch then shows the cell's text
        // instead.
        if (const int ball = grid_.ball(row)) return artwork::ball(ball);
      }
      return {};
    case Qt::BackgroundRole: {
      int colour = grid_.background(row, column);
      // A cell's own colour wins. Otherwise model row 0 (data row 1) takes the odd colour, model
      // row 1 the even colour, and so on.
      if (colour == records::kNoColour) colour = (index.row() % 2 == 0) ? oddColour_ : evenColour_;
      if (colour == records::kNoColour) return {};
      return colourFromValue(colour);
    }
    case Qt::ForegroundRole:
    case Qt::FontRole: return fontLook(role);
    case Qt::TextAlignmentRole:
      // When not centred, the view's default alignment applies.
      if (centred_) return int(Qt::AlignCenter);
      return {};
    default: return {};
  }
}

// The font colour and size, the same for the cells and the header.
QVariant RecordTableModel::fontLook(int role) const {
  if (role == Qt::ForegroundRole) {
    if (fontColour_ == records::kNoColour) return {};
    return colourFromValue(fontColour_);
  }
  // A size of 0 or less gives no font, so the view's own font is used.
  if (fontSize_ <= 0) return {};
  QFont f;
  f.setPointSize(fontSize_);
  return f;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_) return {};
  switch (role) {
    case Qt::DisplayRole: return u8(records::recordColumns()[static_cast<std::size_t>(section)].header);
    case Qt::ForegroundRole:
    case Qt::FontRole: return fontLook(role);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    default: return {};
  }
}

void RecordTableModel::setShownColumns(int columns) {
  // A new column count resets the model, since views cache the count; the same count changes
  // nothing.
  if (columns == columns_) return;
  beginResetModel();
  columns_ = columns;
  endResetModel();
}

void RecordTableModel::reset() {
  beginResetModel();
  // Cells and their formats go; the alternating row colours belong to the grid and stay.
  grid_.reset();
  centred_ = false;
  endResetModel();
}

void RecordTableModel::appendRow(records::GridRow row) {
  // The new row's model index is the row count before the grid grows.
  const int r = rowCount();
  beginInsertRows({}, r, r);
  grid_.appendRow(std::move(row));
  endInsertRows();
}

void RecordTableModel::appendRows(std::vector<records::GridRow> rows) {
  if (rows.empty()) return;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
  for (auto& row : rows) grid_.appendRow(std::move(row));
  endInsertRows();
}

void RecordTableModel::provision(std::size_t draws) {
  const auto before = static_cast<std::size_t>(rowCount());
  if (draws > before) {
    // With 100 rows and 120 draws, model rows 100..119 are inserted. With 90 draws, rows 90..99
    // are removed. Equal counts change nothing.
    beginInsertRows({}, static_cast<int>(before), static_cast<int>(draws) - 1);
    grid_.provision(draws);
    endInsertRows();
  } else if (draws < before) {
    beginRemoveRows({}, static_cast<int>(draws), static_cast<int>(before) - 1);
    grid_.provision(draws);
    endRemoveRows();
  }
}

std::vector<int> RecordTableModel::fill(const records::DrawRecordStore& store, bool detailed) {
  std::vector<int> written = grid_.fill(store, detailed);
  // fill reports grid row numbers, one above model rows. The span from the first to the last
  // written row, across all shown columns, is repainted, so written {5, 9} repaints model rows 4
  // to 8.
  if (!written.empty()) emit dataChanged(index(written.front() - 1, 0), index(written.back() - 1, columns_ - 1));
  return written;
}

void RecordTableModel::setFontColour(int colour) {
  fontColour_ = colour;
  allChanged();
  // Headers draw through fontLook too, so they are told to repaint as well.
  emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void RecordTableModel::setFontSize(int size) {
  fontSize_ = size;
  allChanged();
  emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void RecordTableModel::setCentred(bool centred) {
  centred_ = centred;
  allChanged();
}

void RecordTableModel::setAlternatingColours(int odd, int even) {
  oddColour_ = odd;
  evenColour_ = even;
  allChanged();
}

void RecordTableModel::completeDetails(bool coloured) {
  // Repaints only when the grid reports that it filled in some cells.
  if (grid_.completeDetails(coloured)) allChanged();
}

void RecordTableModel::allChanged() {
  // An empty model has no valid index to give a range, so nothing is emitted.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columns_ - 1));
}

}  // namespace corvanta::ui
