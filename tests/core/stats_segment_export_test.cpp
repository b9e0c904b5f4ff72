// The segment range of the statistics page and the statistics export text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/SegmentRange.h"
#include "stats/StatsExport.h"
#include "text/Gbk.h"

namespace {

using corvanta::stats::SegmentRange;
using corvanta::text::gbk;
using corvanta::text::utf8;

TEST(SegmentRange, Cases) {
  using O = SegmentRange::Outcome;
  // A null or empty text means the case checks only the outcome.
  struct Case {
    const char* first;
    const char* last;
    O outcome;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"3", "7", O::Ok, "03 04 05 06 07 "},
      {"7", "3", O::Ok, "07 06 05 04 03 "},
      {"3", "4", O::Ok, "03 04 "},
      {"09", "12", O::Ok, "09 10 11 12 "},
      {"3.5", "7", O::Ok, "3.5 04 05 06 07 "},
      {"3", "3.5", O::Ok, "03 3.5 "},
      {"１", "４９", O::Ok, nullptr},
      {"49", "1", O::Ok, nullptr},
      {"", "5", O::Missing, ""},
      {"5", "", O::Missing, ""},
      {"0", "5", O::Invalid, ""},
      {"5", "50", O::Invalid, ""},
      {"a", "5", O::Invalid, ""},
      {"5", "05", O::Invalid, ""},
      {"-3", "5", O::Invalid, ""},
      {"49", "48.5", O::Ok, "49 48.5 "},
      {"49.001", "40", O::Invalid, ""},
  };
  for (const auto& c : cases) {
    const auto r = corvanta::stats::segmentRange(gbk(c.first), gbk(c.last));
    EXPECT_EQ(r.outcome, c.outcome) << c.first << " " << c.last;
    if (c.outcome == O::Ok && c.text && *c.text) EXPECT_EQ(utf8(r.text), c.text) << c.first << " " << c.last;
    // Any outcome other than Ok must come with empty text.
    if (c.outcome != O::Ok) EXPECT_TRUE(r.text.empty());
  }
  // A full-width bound counts by its value but is written as typed, with no "0" in front.
  const auto wide = corvanta::stats::segmentRange(gbk("５"), gbk("8"));
  // The full-width five counts as 5 but is written as typed; the numbers that follow are padded to
  // two digits.
  EXPECT_EQ(utf8(wide.text), "５ 06 07 08 ");
  const auto all = corvanta::stats::segmentRange(gbk("49"), gbk("1"));
  std::string down;
  for (int n = 49; n >= 1; --n) down += corvanta::text::twoDigits(n) + " ";
  // Bounds given high to low list all 49 numbers downward, each as two digits.
  EXPECT_EQ(utf8(all.text), down);
}

TEST(StatisticsExport, WrapsTheResultBetweenHeaderAndTime) {
  const std::string result = gbk("【综合统计】(总次数:０次)\r\n");
  const auto text =
      corvanta::stats::statisticsExportText(gbk("Corvanta2018"), corvanta::stats::siteLine("http://127.0.0.1:18049"),
                                            result, {2018, 2, 16, 14, 30, 0});
  // The header, site line and result come first, then two blank lines and the time in brackets.
  // With 0 seconds the time ends at minutes.
  EXPECT_EQ(utf8(text),
            "\r\nCorvanta2018\r\n官方网站：http://127.0.0.1:18049\r\n\r\n【综合统计】(总次数:０次)\r\n"
            "\r\n\r\n【2018年2月16日14时30分】\r\n");
  // Any result text goes out unchanged, even spaces only.
  const auto spaces = corvanta::stats::statisticsExportText("T", "S", "   ", {2018, 2, 16, 9, 5, 3});
  // With 3 seconds a seconds part follows, and hour and minute are not padded.
  EXPECT_EQ(utf8(spaces), "\r\nT\r\nS\r\n\r\n   \r\n\r\n【2018年2月16日9时5分3秒】\r\n");
}

}  // namespace
