// The record grid's derived columns and its incremental fill.
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "model/NumberModel.h"
#include "records/RecordGrid.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::records;

namespace {

std::string line(const char* key, const char* date, const char* regular, const char* special, const char* zodiac,
                 const char* element) {
  return std::string(key) + " " + date + " " + regular + " " + special + " " + text::gbk(zodiac) + " " +
         text::gbk(element);
}

TEST(RecordGrid, SpecialDetailsTextsAndColours) {
  struct Case {
    const char* special;
    const char* zodiac;
    std::vector<const char*> texts;  // columns 9..18
    std::vector<int> colours;        // columns 12..18
  };
  const Case cases[] = {
      {"08",
       "狗",
       {"0头", "8尾", "8合", "双", "小", "红", "合双", "合大", "大尾", "家畜"},
       {kLightGrey, kLightGrey, kRed, kLightGrey, kGrey, kGrey, kGrey}},
      {"49",
       "鼠",
       {"4头", "9尾", "13合", "单", "大", "绿", "合单", "合大", "大尾", "野兽"},
       {kGrey, kGrey, kGreen, kGrey, kGrey, kGrey, kLightGrey}},
      {"25",
       "龙",
       {"2头", "5尾", "7合", "单", "大", "蓝", "合单", "合大", "大尾", "野兽"},
       {kGrey, kGrey, kBlue, kGrey, kGrey, kGrey, kLightGrey}},
      {"24",
       "猪",
       {"2头", "4尾", "6合", "双", "小", "红", "合双", "合小", "小尾", "家畜"},
       {kLightGrey, kLightGrey, kRed, kLightGrey, kLightGrey, kLightGrey, kGrey}},
  };
  for (const auto& c : cases) {
    const SpecialDetails d = specialDetails(c.special, text::gbk(c.zodiac), 100);
    EXPECT_EQ(d.texts[0], std::to_string(100 + std::stoi(c.special)));
    for (int col = 9; col <= 18; ++col)
      EXPECT_EQ(text::utf8(d.texts[col - 8]), c.texts[col - 9]) << c.special << " col " << col;
    for (int col = 8; col <= 11; ++col) EXPECT_EQ(d.backgrounds[col - 8], kNoColour);
    for (int col = 12; col <= 18; ++col)
      EXPECT_EQ(d.backgrounds[col - 8], c.colours[col - 12]) << c.special << " col " << col;
  }
  // A special number in none of the wave sets gets no wave text and no colour.
  const SpecialDetails none = specialDetails("00", text::gbk("狗"), 0);
  EXPECT_EQ(none.texts[6], "");
  EXPECT_EQ(none.backgrounds[6], kNoColour);
  EXPECT_EQ(specialDetails("", "", 0).texts[6], "");
}

TEST(RecordGrid, WaveColoursAgreeWithTheNumberModel) {
  // The grid's fixed sets are the number model's wave classes.
  for (int n = 1; n <= 49; ++n) {
    const SpecialDetails d = specialDetails(text::twoDigits(n), "", 0);
    const model::Wave w = model::attributes(n).wave;
    EXPECT_EQ(d.texts[6], model::waveName(w)) << n;
    EXPECT_EQ(d.backgrounds[6], w == model::Wave::Red ? kRed : w == model::Wave::Green ? kGreen : kBlue) << n;
  }
}

TEST(RecordGrid, SortedRegularNumbersAndTheirSum) {
  int sum = 0;
  const std::string l = line("2014118", "20141009", "33 05 41 12 27 08", "08", "狗", "金");
  EXPECT_EQ(sortedRegularNumbers(l, &sum), "05 08 12 27 33 41 ");
  EXPECT_EQ(sum, 126);
  // Numbers that do not parse count as 0.
  EXPECT_EQ(sortedRegularNumbers("2014118 20141009 33 xx 41", &sum), "00 00 00 00 33 41 ");
  EXPECT_EQ(sum, 74);
  const GridRow row = recordRow(l, 7, true, true);
  EXPECT_EQ(row.cells[0], "7");
  EXPECT_EQ(row.cells[3], "05 08 12 27 33 41 ");
  EXPECT_EQ(row.cells[4], "33 05 41 12 27 08");
  EXPECT_EQ(row.cells[8], "134");  // 126 + 8
  EXPECT_EQ(row.ball(), 8);
  EXPECT_EQ(recordRow("2014118 20141009 33 05 41 12 27 08 50 x", 1, false, false).ball(), 0);
  EXPECT_EQ(recordRow("2014118 20141009 33 05 41 12 27 08 00 x", 1, false, false).ball(), 0);
}

TEST(RecordGrid, FillWritesOnlyRowsThatChanged) {
  DrawRecordStore store;
  for (int p = 1; p <= 5; ++p)
    store.push_back(line(("2018" + std::string(p < 10 ? "00" : "0") + std::to_string(p)).c_str(), "20180105",
                         "01 02 03 04 05 06", "07", "鸡", "火"));
  RecordGrid grid;
  EXPECT_EQ(grid.rowCount(), 1);
  grid.provision(store.size());
  EXPECT_EQ(grid.rowCount(), 6);
  EXPECT_EQ(grid.fill(store, true), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(grid.cellText(5, 1), "2018005");
  EXPECT_EQ(grid.cellText(5, 12), text::gbk("单"));
  EXPECT_EQ(grid.row(5).backgrounds[12], kGrey);
  EXPECT_TRUE(grid.fill(store, true).empty());  // unchanged data: nothing written

  for (int p = 6; p <= 8; ++p)
    store.push_back(line(("201800" + std::to_string(p)).c_str(), "20180120", "11 12 13 14 15 16", "17", "狗", "木"));
  grid.provision(store.size());
  EXPECT_EQ(grid.rowCount(), 9);
  EXPECT_EQ(grid.fill(store, false), (std::vector<int>{6, 7, 8}));
  // Filled with the detail option off: columns 8..18 stay empty on the new rows.
  EXPECT_EQ(grid.cellText(8, 8), "");
  EXPECT_EQ(grid.cellText(8, 18), "");
  EXPECT_EQ(grid.cellText(1, 8), "28");  // 1 + 2 + ... + 6 + 7

  // A shorter history leaves exactly its rows: the rows past it go.
  grid.provision(2);
  EXPECT_EQ(grid.rowCount(), 3);
  EXPECT_EQ(grid.cellText(2, 1), "2018002");
  EXPECT_EQ(grid.cellText(3, 1), "");
  EXPECT_TRUE(grid.fill(store.first(2), true).empty());
  grid.reset();
  EXPECT_EQ(grid.rowCount(), 1);
  EXPECT_EQ(grid.cellText(1, 1), "");
}

// The site corrects a draw it served before: same period, one field changed.
// The row is written again, so the grid never keeps the old number.
TEST(RecordGrid, FillRewritesACorrectedDraw) {
  const auto base = [](const char* regulars, const char* special, const char* zodiac, const char* element,
                       const char* date = "20180105") {
    DrawRecordStore s;
    s.push_back(line("2018001", "20180103", "01 02 03 04 05 06", "07", "鸡", "火"));
    s.push_back(line("2018002", date, regulars, special, zodiac, element));
    return s;
  };
  struct Case {
    const char* name;
    DrawRecordStore corrected;
  };
  const Case cases[] = {
      {"regular number", base("01 02 03 04 05 09", "07", "鸡", "火")},
      {"special number", base("01 02 03 04 05 06", "08", "鸡", "火")},
      {"zodiac", base("01 02 03 04 05 06", "07", "猴", "火")},
      {"element", base("01 02 03 04 05 06", "07", "鸡", "金")},
      {"date", base("01 02 03 04 05 06", "07", "鸡", "火", "20180106")},
  };
  for (const auto& c : cases) {
    RecordGrid grid;
    const DrawRecordStore original = base("01 02 03 04 05 06", "07", "鸡", "火");
    grid.provision(original.size());
    grid.fill(original, true);
    EXPECT_EQ(grid.fill(c.corrected, true), std::vector<int>{2}) << c.name;
    EXPECT_EQ(grid.row(2).cells, recordRow(c.corrected[1], 2, true, true).cells) << c.name;
    EXPECT_TRUE(grid.fill(c.corrected, true).empty()) << c.name;
  }
}

TEST(RecordGrid, ColumnTable) {
  const auto& c = recordColumns();
  EXPECT_STREQ(c[0].header, "序号");
  EXPECT_STREQ(c[5].header, "特别号码");
  EXPECT_EQ(c[5].width, 70);
  EXPECT_STREQ(c[18].header, "家野");
  int total = 0;
  for (const auto& col : c) total += col.width;
  EXPECT_EQ(total, 60 + 100 + 100 + 160 + 160 + 70 + 60 * 9 + 70 * 4);
}

// A row written from a draw is kept as its line and made into cells when it
// is read: every cell and colour must be what the row written out in full
// (recordRow) holds, for well-formed lines, lines cut short and lines of
// arbitrary bytes, written by fill or appended, with the detail cells at once
// or completed later.
TEST(RecordGrid, RowsReadFromTheLineMatchRowsWrittenInFull) {
  std::vector<std::string> lines = {
      line("2014118", "20141009", "33 05 41 12 27 08", "08", "狗", "金"),
      line("2014119", "20141011", "01 02 03 04 05 06", "49", "马", "火"),
      line("2018001", "20180103", "49 48 47 46 45 44", "00", "鼠", "水"),
      line("2018002", "20180105", "xx 5 41 1a 27 08", "50", "牛", "木"),
      "2014118 20141009 33 05 41",  // cut inside the regular numbers
      "2014118 20141009 33 05 41 12 27 08 2",
      "2014118",
      "",
  };
  std::mt19937 random(26);
  const std::string alphabet = "0123456789 x\r\n" + text::gbk("狗马鸡金");
  for (int i = 0; i < 300; ++i) {
    std::string l;
    const int length = static_cast<int>(random() % 60);
    for (int k = 0; k < length; ++k) l += alphabet[random() % alphabet.size()];
    lines.push_back(l);
  }
  DrawRecordStore store;
  for (const auto& l : lines) store.push_back(l);

  // `completed`: details completed later skip a row without a special number.
  auto expectRowsMatch = [&](const RecordGrid& grid, bool detailed, bool coloured, const char* how,
                             bool completed = false) {
    ASSERT_EQ(grid.rowCount(), static_cast<int>(lines.size()) + 1) << how;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int r = static_cast<int>(i + 1);
      const bool withDetails = detailed && !(completed && specialNumber(lines[i]).empty());
      const GridRow full = recordRow(lines[i], r, withDetails, coloured);
      const GridRow read = grid.row(r);
      ASSERT_EQ(read.cells, full.cells) << how << " line " << i;
      ASSERT_EQ(read.backgrounds, full.backgrounds) << how << " line " << i;
      for (int c = 0; c < kColumns; ++c) ASSERT_EQ(grid.cellText(r, c), full.cells[static_cast<std::size_t>(c)]);
      ASSERT_EQ(grid.ball(r), full.ball()) << how << " line " << i;
    }
  };
  for (bool detailed : {false, true}) {
    RecordGrid filled;
    filled.provision(store.size());
    filled.fill(store, detailed);
    expectRowsMatch(filled, detailed, true, detailed ? "filled with details" : "filled");
    for (bool coloured : {false, true}) {
      RecordGrid appended;
      for (std::size_t i = 0; i < lines.size(); ++i)
        appended.appendDraw(lines[i], static_cast<int>(i + 1), detailed, coloured);
      expectRowsMatch(appended, detailed, coloured, "appended");
    }
  }
  // Details completed later give the cells a detailed fill gives; a row
  // appended whole gets them the same way.
  for (bool coloured : {false, true}) {
    RecordGrid later, whole;
    later.provision(store.size());
    later.fill(store, false);
    for (std::size_t i = 0; i < lines.size(); ++i)
      whole.appendRow(recordRow(lines[i], static_cast<int>(i + 1), false, false));
    EXPECT_TRUE(later.completeDetails(coloured));
    EXPECT_FALSE(later.completeDetails(coloured));  // nothing left to complete
    expectRowsMatch(later, true, coloured, "completed", true);
    whole.completeDetails(coloured);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int r = static_cast<int>(i + 1);
      // A row without a special number gets no detail cells either way.
      EXPECT_EQ(whole.row(r).cells, later.row(r).cells) << "line " << i;
      EXPECT_EQ(whole.row(r).backgrounds, later.row(r).backgrounds) << "line " << i;
    }
  }
  EXPECT_THROW(RecordGrid().row(1), std::out_of_range);
}

// A fill over a shorter history (without provisioning first) leaves the rows
// past it as they were, and a later fill still sees them as written.
TEST(RecordGrid, RowsPastAShorterFillKeepTheirDraws) {
  DrawRecordStore store;
  for (int p = 1; p <= 5; ++p)
    store.push_back(line(("201800" + std::to_string(p)).c_str(), "20180105", "01 02 03 04 05 06", "07", "鸡", "火"));
  RecordGrid grid;
  grid.provision(5);
  grid.fill(store, true);
  DrawRecordStore shorter;
  shorter.push_back(line("2019001", "20190105", "11 12 13 14 15 16", "17", "狗", "木"));
  EXPECT_EQ(grid.fill(shorter, true), std::vector<int>{1});
  EXPECT_EQ(grid.cellText(1, 1), "2019001");
  EXPECT_EQ(grid.cellText(4, 1), "2018004");
  EXPECT_EQ(grid.row(5).cells, recordRow(store[4], 5, true, true).cells);
  EXPECT_EQ(grid.fill(store, true), std::vector<int>{1});
  EXPECT_EQ(grid.row(1).cells, recordRow(store[0], 1, true, true).cells);
}

}  // namespace
