#pragma once
// The cells of the two record grids, kept without any window: the 19 columns,
// the derived texts of the special number (SpecialDetails) with their
// background colours, and the rows of a grid with the provisioning and the
// incremental fill that skips rows already showing the right draw.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "records/DrawRecords.h"

namespace corvanta::records {

inline constexpr int kColumns = 19;
inline constexpr int kBasicColumns = 8;    // columns 0..7, without SpecialDetails
inline constexpr int kPictureColumn = 5;   // the special number's ball
inline constexpr int kNoColour = -1;

struct ColumnSpec {
  const char* header;  // UTF-8
  int width;           // pixels
};
const std::array<ColumnSpec, kColumns>& recordColumns();

// Colours are 24-bit values with red in the low byte.
constexpr int colourValue(int r, int g, int b) { return r + 256 * g + 65536 * b; }
inline constexpr int kGrey = colourValue(192, 192, 192);
inline constexpr int kLightGrey = colourValue(236, 236, 236);
inline constexpr int kRed = colourValue(255, 128, 192);
inline constexpr int kGreen = colourValue(0, 224, 128);
inline constexpr int kBlue = colourValue(0, 136, 255);
inline constexpr int kWhite = colourValue(255, 255, 255);

// Columns 8..18 for special number `special` (two digits), zodiac character
// `zodiac` and the sum `sumOfRegulars` of the six regular numbers. Texts are GBK.
struct SpecialDetails {
  std::array<std::string, 11> texts;
  std::array<int, 11> backgrounds;  // kNoColour for 8..11
};
SpecialDetails specialDetails(std::string_view special, std::string_view zodiac, int sumOfRegulars);

// The six regular numbers sorted ascending, each as two digits and a space
// (18 bytes); numbers that do not parse count as 0. `sum` gets their sum.
std::string sortedRegularNumbers(std::string_view line, int* sum = nullptr);

struct GridRow {
  std::array<std::string, kColumns> cells;  // GBK; column 5 holds the special number's text
  std::array<int, kColumns> backgrounds;    // kNoColour where none is set
  GridRow() { backgrounds.fill(kNoColour); }
  // The special number as a ball number 1..49, or 0 when it is none of them.
  int ball() const;
};

// One row for draw `line`: `rowNumber` in column 0; columns 8..18 only when
// `detailed`; their colours only when `coloured` too.
GridRow recordRow(std::string_view line, int rowNumber, bool detailed, bool coloured);

// A grid's rows. Row 0 is the fixed header row, so a grid with n draws has
// n + 1 rows; data row r (1-based) is rows()[r - 1].
class RecordGrid {
 public:
  int rowCount() const { return static_cast<int>(rows_.size()) + 1; }
  // Empties the grid down to its header row.
  void reset() { rows_.clear(); }
  void appendRow(GridRow row = {}) { rows_.push_back(std::move(row)); }
  // The text of cell (row, column); empty for the header row or a missing cell.
  std::string_view cellText(int row, int column) const;
  const GridRow& row(int r) const { return rows_.at(static_cast<std::size_t>(r - 1)); }
  const std::vector<GridRow>& rows() const { return rows_; }

  // Makes the grid hold exactly one row per draw plus the header: new rows are
  // empty, rows past the last draw go (a shorter history shows no stale draws).
  void provision(std::size_t draws);
  // Writes every data row that does not already show its draw (period key,
  // date, numbers, zodiac and element as in the line); returns the rows
  // written (1-based), in order.
  std::vector<int> fill(const DrawRecordStore& store, bool detailed);

 private:
  std::vector<GridRow> rows_;
};

}  // namespace corvanta::records
