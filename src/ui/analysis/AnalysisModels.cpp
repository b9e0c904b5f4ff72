/*
 * Table models for the analysis window. TextTableModel holds a text table converted from GBK and
 * serves its display text, a numeric sort key, centred alignment and optional colours from a
 * callback. TrendModel holds a shared analysis and works out each trend cell as it is asked for,
 * from the cell's running gap, colouring it by the number's wave or by its zodiac, wave or tail
 * group. Both models reset completely whenever they are given new data.
 */
#include "ui/analysis/AnalysisModels.h"

#include <QFont>

#include "model/NumberModel.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {

// Offsets within the trend columns: the numbers first, then 12 zodiac columns, 3 wave columns and
// the tail columns.
constexpr int kZodiacFirst = analysis::kNumbers, kWaveFirst = analysis::kNumbers + 12,
              kTailFirst = analysis::kNumbers + 15;

// Tints that set the trend grid's three class groups apart from the numbers.
const QColor kZodiacTint(255, 248, 225), kWaveTint(234, 244, 255), kTailTint(240, 252, 240);
const QColor kZodiacHit(226, 132, 24), kTailHit(128, 88, 200), kGapText(140, 140, 140);

QVariant sortKey(const QString& text) {
  bool ok = false;
  // A cell that reads as a number sorts by its value; a text starting with '<' sorts as 0; any
  // other text sorts as itself.
  const double v = text.toDouble(&ok);
  if (ok) return v;
  if (text.startsWith('<')) return 0.0;  // "<0.0001"
  return text;
}

}  // namespace

QColor waveColour(int number) {
  switch (model::attributes(number).wave) {
    case model::Wave::Red: return QColor(214, 40, 40);
    case model::Wave::Blue: return QColor(30, 96, 210);
    case model::Wave::Green: return QColor(22, 150, 70);
  }
  // A wave outside the three cases gives an invalid colour.
  return {};
}

void TextTableModel::setTable(const analysis::Table& table) {
  // Each header and cell is converted from GBK once here, not on every paint; the reset makes
  // views read everything anew.
  beginResetModel();
  header_.clear();
  for (const auto& h : table.header) header_ << fromGbk(h);
  rows_.clear();
  rows_.reserve(table.rows.size());
  for (const auto& row : table.rows) {
    QStringList cells;
    for (const auto& c : row) cells << fromGbk(c);
    rows_.push_back(std::move(cells));
  }
  endResetModel();
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
  // Guards against an index left over from before a reset.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const QString& text = rows_[static_cast<std::size_t>(index.row())][index.column()];
  switch (role) {
    case Qt::DisplayRole: return text;
    case SortRole: return sortKey(text);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      if (!colours_) return {};
      // The callback is called once for each role, and an invalid colour leaves that role to the
      // view's default.
      const auto [background, foreground] = colours_(index.row(), index.column(), text);
      const QColor& c = role == Qt::BackgroundRole ? background : foreground;
      return c.isValid() ? QVariant(c) : QVariant();
    }
    default: return {};
  }
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < header_.size() ? header_[section] : QVariant();
  // Rows are numbered from 1 in the vertical header.
  return section + 1;
}

TrendModel::TrendModel(QObject* parent) : QAbstractTableModel(parent) {
  columnNames_ << u8("期数") << u8("日期");
  for (const auto& n : analysis::trendColumnNames()) columnNames_ << fromGbk(n);
  // The wave columns are headed by the colour alone to keep them narrow.
  for (int c = kWaveFirst; c < kTailFirst; ++c) columnNames_[kFirstTrendColumn + c].chop(1);
}

void TrendModel::setAnalysis(std::shared_ptr<const analysis::Analysis> a) {
  beginResetModel();
  a_ = std::move(a);
  endResetModel();
}

// Without an analysis there are no rows.
int TrendModel::rowCount(const QModelIndex&) const { return a_ ? static_cast<int>(a_->drawCount()) : 0; }

QVariant TrendModel::data(const QModelIndex& index, int role) const {
  if (!a_ || !index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const int column = index.column();
  if (column < kFirstTrendColumn) {
    if (role == Qt::DisplayRole)
      return QString::fromLatin1(column == kDrawColumn ? a_->draws[row].period : a_->draws[row].date);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    return {};
  }
  const int c = column - kFirstTrendColumn;
  // A gap of 0 means the column's number or class was hit in this draw; a positive gap counts the
  // draws since it was last hit; a negative gap means no draw so far could hold it.
  const int gap = a_->trendCell(row, c);
  const bool hit = gap == 0;
  const int special = a_->draws[row].special();
  switch (role) {
    // A number no draw so far could hold has an empty cell, not a gap.
    case Qt::DisplayRole: return hit ? columnNames_[column] : gap < 0 ? QString() : QString::number(gap);
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ForegroundRole: return hit ? QColor(Qt::white) : kGapText;
    case Qt::FontRole: {
      if (!hit) return {};
      QFont f;
      f.setBold(true);
      return f;
    }
    case Qt::BackgroundRole: {
      // Number cells that were not hit keep the default background; each class group has its own
      // tint, so the groups stand apart.
      if (c < kZodiacFirst) {
        if (!hit) return {};
        // With all seven numbers the special number keeps the full colour.
        const int number = c + 1;
        const QColor colour = waveColour(number);
        return a_->scope == analysis::Scope::AllSeven && number != special ? colour.lighter(135) : colour;
      }
      if (c < kWaveFirst) return hit ? kZodiacHit : kZodiacTint;
      // A hit in a wave column takes the colour of the special number's wave.
      if (c < kTailFirst) return hit ? waveColour(special) : kWaveTint;
      return hit ? kTailHit : kTailTint;
    }
    default: return {};
  }
}

QVariant TrendModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < columnNames_.size() ? columnNames_[section] : QVariant();
  return section + 1;
}

}  // namespace corvanta::ui
