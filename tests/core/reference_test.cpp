/*
 * Checks the reference text from referenceText() as GBK lines. It checks that some lines are
 * present byte for byte, that empty lines, leading spaces and the 21 section titles are laid out
 * right, and that the counts in each block sit in the right column. All three tests take their
 * lines from referenceLines, which checks the text's first and last line breaks before splitting
 * it on CRLF.
 */
#include <gtest/gtest.h>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::model {
namespace {
using text::gbk;

std::vector<std::string> referenceLines() {
  const auto& t = referenceText();
  EXPECT_EQ(t.substr(0, 2), "\r\n") << "begins with an empty line";
  EXPECT_EQ(t.substr(t.size() - 2), "\r\n") << "ends with a line break";
  // Only the last line break is cut off before the split; the first one stays, which is why
  // LineAndSectionShape expects lines[0] to be empty.
  auto lines = text::split(t.substr(0, t.size() - 2), "\r\n");
  return lines;
}

TEST(ReferenceText, SampleLinesExactly) {
  const auto lines = referenceLines();
  // Each UTF-8 literal is converted to GBK and compared with whole lines, so the leading space and
  // the padding before a count must match too.
  auto has = [&](const char* utf8) { return std::find(lines.begin(), lines.end(), gbk(utf8)) != lines.end(); };
  EXPECT_TRUE(has(" 红：01 02 07 08 12 13 18 19 23 24 29 30 34 35 40 45 46  (17码)"));
  EXPECT_TRUE(has(" 蓝：03 04 09 10 14 15 20 25 26 31 36 37 41 42 47 48     (16码)"));
  EXPECT_TRUE(has(" 0尾：10 20 30 40"));
  EXPECT_TRUE(has(" 金：04 05 12 13 20 21 34 35 42 43"));
  EXPECT_TRUE(has(" 天肖：牛 兔 龙 马 猴 猪"));
  EXPECT_TRUE(has(" 土肖：牛 龙 羊 狗"));
  EXPECT_TRUE(has(" 0头（一门）：01 02 03 04 05 06 07 08 09"));
  EXPECT_TRUE(has(" 01肖：01 13 25 37 49"));
  EXPECT_TRUE(has(" [2011年五行]"));
}

TEST(ReferenceText, LineAndSectionShape) {
  const auto lines = referenceLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0].empty());
  EXPECT_EQ(lines[1], gbk(" 〓〓【尾数类】〓〓"));
  int titles = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) {
      // Two empty lines in a row are not allowed; the first test keeps i + 1 inside the vector.
      EXPECT_FALSE(i + 1 < lines.size() && lines[i + 1].empty()) << "two empty lines at " << i;
      continue;
    }
    EXPECT_EQ(lines[i][0], ' ') << "line " << i;
    // A title counts only when its marker starts right after the leading space, at position 1.
    if (lines[i].find(gbk("〓〓【")) == 1) {
      ++titles;
      // The first title, at index 1, is skipped here; the line before it is lines[0], which is
      // checked on its own.
      if (i > 1) EXPECT_TRUE(lines[i - 1].empty()) << "section title without an empty line before it";
    }
  }
  EXPECT_EQ(titles, 21);
}

// Counts start two columns after the longest line of their block, or at column
// 85 in the sections that fix it; a GBK byte is one display column.
TEST(ReferenceText, CountColumnRule) {
  const auto lines = referenceLines();
  const std::vector<std::string> fixed{gbk("单双类"), gbk("合单双"), gbk("大小类"), gbk("大小尾"), gbk("合大小")};
  std::string section;
  bool firstBlockOfCodes = false;
  std::vector<std::string> block;
  // Only blocks whose first line contains 码) are checked. The column of each line is its last '('
  // and its text end is found by backing over spaces. For example, if the longest text ends at
  // byte 60, the counts must start at 62.
  auto check = [&] {
    if (block.empty() || block[0].find(gbk("码)")) == std::string::npos) return;
    std::size_t column = 0;
    std::size_t longest = 0;
    for (const auto& l : block) {
      const auto open = l.rfind('(');
      std::size_t end = open;
      while (end > 0 && l[end - 1] == ' ') --end;
      longest = std::max(longest, end);
      if (column == 0) column = open;
      EXPECT_EQ(open, column) << text::utf8(l);
    }
    const bool isFixed = std::find(fixed.begin(), fixed.end(), section) != fixed.end() ||
                         (section == gbk("码　类") && !firstBlockOfCodes);
    EXPECT_EQ(column, isFixed ? 85u : longest + 2) << text::utf8(block[0]);
  };
  for (const auto& l : lines) {
    if (l.empty()) {
      check();
      if (!block.empty() && section == gbk("码　类")) firstBlockOfCodes = false;
      block.clear();
      continue;
    }
    const auto title = l.find(gbk("〓〓【"));
    if (title == 1) {
      const auto start = 1 + gbk("〓〓【").size();
      section = l.substr(start, l.find(gbk("】")) - start);
      firstBlockOfCodes = section == gbk("码　类");
      continue;
    }
    block.push_back(l);
  }
  // The last block has no empty line after it, so it is checked once the loop ends.
  check();
}

}  // namespace
}  // namespace corvanta::model
