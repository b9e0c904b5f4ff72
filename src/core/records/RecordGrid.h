#pragma once
// The cells of the two record grids, kept without any window: the 19 columns,
// the derived texts of the special number (SpecialDetails) with their
// background colours, and the rows of a grid with the provisioning and the
// incremental fill that skips rows already showing the right draw.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/DrawRecords.h"

namespace corvanta::records {

inline constexpr int kColumns = 19;
inline constexpr int kBasicColumns = 8;   // columns 0..7, without SpecialDetails
inline constexpr int kPictureColumn = 5;  // the special number's ball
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

// A special number's text as a ball number 1..49, or 0 when it is none of them.
int ballNumber(std::string_view special);

// One row for draw `line`: `rowNumber` in column 0; columns 8..18 only when
// `detailed`; their colours only when `coloured` too.
GridRow recordRow(std::string_view line, int rowNumber, bool detailed, bool coloured);

// A grid's rows. Row 0 is the fixed header row, so a grid with n draws has
// n + 1 rows; data row r (1-based) is row(r).
//
// A row written from a draw keeps only the draw's line and how it was
// written (row number, with or without the detail cells and their colours);
// its cells are cut out of the line or taken from fixed tables when they are
// read. So filling a grid with a long history costs a copy of its lines, and
// the cells of a row are made only for the rows that are looked at. Rows
// appended whole (appendRow) are kept as given.
class RecordGrid {
 public:
  int rowCount() const { return static_cast<int>(slots_.size()) + 1; }
  // Empties the grid down to its header row.
  void reset();
  void appendRow(GridRow row = {});
  // Appends a row showing draw `line`, as recordRow(line, rowNumber, detailed, coloured) would.
  void appendDraw(std::string_view line, int rowNumber, bool detailed, bool coloured);
  // The text of cell (row, column); empty for the header row or a missing
  // cell. The view is valid until the grid is next changed.
  std::string_view cellText(int row, int column) const;
  // The background colour of a cell, kNoColour where none is set.
  int background(int row, int column) const;
  // The special number of a data row as a ball number 1..49, or 0.
  int ball(int row) const { return ballNumber(cellText(row, kPictureColumn)); }
  // Data row r (1-based) with every cell written out; throws std::out_of_range
  // for a row the grid does not have.
  GridRow row(int r) const;

  // Makes the grid hold exactly one row per draw plus the header: new rows are
  // empty, rows past the last draw go (a shorter history shows no stale draws).
  void provision(std::size_t draws);
  // Writes every data row that does not already show its draw (period key,
  // date, numbers, zodiac and element as in the line); returns the rows
  // written (1-based), in order.
  std::vector<int> fill(const DrawRecordStore& store, bool detailed);
  // Gives every draw row written without its detail cells (columns 8..18)
  // those cells, worked out from the row's own special number, zodiac and
  // regular numbers; with their colours when `coloured`. Returns whether a
  // row changed.
  bool completeDetails(bool coloured);

 private:
  enum class Kind : std::uint8_t { Empty, Draw, Whole };
  struct Slot {
    std::uint32_t index = 0;  // Draw: the line in lines_; Whole: the row in whole_
    Kind kind = Kind::Empty;
    bool detailed = false;
    bool coloured = false;
    std::uint8_t numberLength = 0;
    char number[12] = {};  // the row number as text
    // The six regular numbers sorted (18 bytes) and their sum, made on first use.
    mutable bool sortedReady = false;
    mutable std::uint16_t sum = 0;
    mutable char sorted[18] = {};
  };
  const Slot* slot(int row) const;
  void setDraw(Slot& s, std::uint32_t line, int rowNumber, bool detailed, bool coloured);
  void makeSorted(const Slot& s) const;
  bool showsDraw(const Slot& s, std::string_view line) const;

  std::vector<Slot> slots_;
  DrawRecordStore lines_;
  std::vector<GridRow> whole_;
};

}  // namespace corvanta::records
