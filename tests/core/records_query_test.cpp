// The record query: kinds, following draws and the statistics feed.
#include <gtest/gtest.h>

#include "records/RecordQuery.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::records;

namespace {

// A small history with the cases the query distinguishes.
DrawRecordStore fixture() {
  const char* lines[] = {
      "1988018 19880108 01 02 03 04 05 06 07 龙 火",
      "2014018 20140108 06 02 03 04 05 07 08 马 金",  // 08, p1 06, period 018, 8 January
      "2014019 20140110 10 11 12 13 14 15 26 羊 土",  // follows 018
      "2014150 20141213 06 13 24 35 46 03 08 马 金",  // 08, p1 06
      "2014152 20141216 14 25 36 47 04 05 30 马 水",  // not the period after 150
      "2014999 20141230 21 22 23 24 25 26 08 马 木",  // 08
      "2015000 20150101 06 12 13 14 15 16 00 羊 火",  // follows 999; special 00; p1 06
      "2015001 20150103 31 32 33 34 35 36 08 羊 火",  // 08 at the last record
  };
  DrawRecordStore s;
  for (const char* l : lines) s.push_back(text::gbk(l));
  return s;
}

std::vector<int> indices(const QueryResult& r) {
  std::vector<int> out;
  for (const auto& row : r.rows) out.push_back(row.isNext ? -row.index : row.index);
  return out;
}

TEST(RecordQuery, KindsOfQueryText) {
  struct Case {
    const char* text;
    QueryKind kind;
    int position;
    const char* value;
  };
  const Case cases[] = {
      {"08", QueryKind::Special, 0, "08"},
      {"8", QueryKind::None, 0, "8"},
      {"018", QueryKind::Period, 0, "018"},
      {"p106", QueryKind::Position, 1, "06"},
      {"p618", QueryKind::Position, 6, "18"},
      {"p706", QueryKind::None, 0, "p706"},
      {"p006", QueryKind::None, 0, "p006"},
      {"1988", QueryKind::Year, 0, "1988"},
      {"2014", QueryKind::Year, 0, "2014"},
      {"0108", QueryKind::MonthDay, 0, "0108"},
      {"P106", QueryKind::MonthDay, 0, "P106"},
      {"08 ", QueryKind::Period, 0, "08 "},
      {"", QueryKind::None, 0, ""},
      {"20140", QueryKind::None, 0, "20140"},
  };
  for (const auto& c : cases) {
    const RecordQuery q = parseQuery(c.text);
    EXPECT_EQ(q.kind, c.kind) << c.text;
    EXPECT_EQ(q.position, c.position) << c.text;
    EXPECT_EQ(q.value, c.value) << c.text;
  }
  // A two-byte Chinese character is a two-byte query: a special number that never matches.
  EXPECT_EQ(parseQuery(text::gbk("龙")).kind, QueryKind::Special);
}

TEST(RecordQuery, MatchesWithoutFollowingDraws) {
  const DrawRecordStore s = fixture();
  struct Case {
    const char* text;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"08", {1, 3, 5, 7}},
      {"8", {}},
      {"p106", {1, 3, 6}},
      {"p706", {}},
      {"P106", {}},
      {"018", {0, 1}},
      {"0108", {0, 1}},
      {"2014", {1, 2, 3, 4, 5}},
      {"1988", {0}},
      {"150", {3}},
      {"", {}},
  };
  for (const auto& c : cases) {
    const QueryResult r = runRecordQuery(s, c.text, {});
    EXPECT_EQ(indices(r), c.rows) << c.text;
    EXPECT_FALSE(r.greenOddRows) << c.text;
    EXPECT_TRUE(r.feedLines.empty()) << c.text;
  }
}

TEST(RecordQuery, FollowingDrawsAndFeedLines) {
  const DrawRecordStore s = fixture();
  // 08: 018 is followed by 019; 150 by 152 (no row); 999 by 000 (special 00: no line);
  // the match at the last record ends the search.
  QueryResult r = runRecordQuery(s, "08", {true, true});
  EXPECT_EQ(indices(r), (std::vector<int>{1, -2, 3, 5, -6, 7}));
  EXPECT_EQ(r.feedLines, std::vector<std::string>{text::gbk("26 双 大 合双 合大 大尾 \r\n")});
  EXPECT_TRUE(r.greenOddRows);
  EXPECT_TRUE(r.clearFeedInput);
  EXPECT_TRUE(r.optionsAfter.showNext && r.optionsAfter.feed);

  // p106 feeds the first regular number of each following draw.
  r = runRecordQuery(s, "p106", {true, true});
  EXPECT_EQ(indices(r), (std::vector<int>{1, -2, 3, 6, -7}));
  EXPECT_EQ(r.feedLines, (std::vector<std::string>{text::gbk("10 双 小 合单 合小 小尾 \r\n"),
                                                   text::gbk("31 单 大 合双 合小 小尾 \r\n")}));

  // Following rows without the feed.
  r = runRecordQuery(s, "08", {true, false});
  EXPECT_EQ(indices(r), (std::vector<int>{1, -2, 3, 5, -6, 7}));
  EXPECT_TRUE(r.feedLines.empty());
  EXPECT_FALSE(r.clearFeedInput);

  // Period and month-day queries show following draws but untick the feed.
  r = runRecordQuery(s, "018", {true, true});
  EXPECT_EQ(indices(r), (std::vector<int>{0, 1, -2}));
  EXPECT_TRUE(r.feedLines.empty());
  EXPECT_TRUE(r.clearFeedInput);
  EXPECT_TRUE(r.optionsAfter.showNext);
  EXPECT_FALSE(r.optionsAfter.feed);
  r = runRecordQuery(s, "0108", {true, true});
  EXPECT_FALSE(r.optionsAfter.feed);

  // A year query lists whole years: both options off, the feed box is not emptied.
  r = runRecordQuery(s, "2014", {true, true});
  EXPECT_EQ(indices(r), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(r.clearFeedInput);
  EXPECT_FALSE(r.optionsAfter.showNext || r.optionsAfter.feed);
  EXPECT_FALSE(r.greenOddRows);

  // No match: no green rows even with the option on.
  r = runRecordQuery(s, "48", {true, true});
  EXPECT_TRUE(r.rows.empty());
  EXPECT_FALSE(r.greenOddRows);
  EXPECT_TRUE(r.optionsAfter.feed);
}

TEST(RecordQuery, EmptyStoreListsNothingAndKeepsTheFeedTicked) {
  const QueryResult r = runRecordQuery({}, "018", {true, true});
  EXPECT_TRUE(r.rows.empty());
  EXPECT_TRUE(r.clearFeedInput);
  EXPECT_TRUE(r.optionsAfter.feed);  // the count then runs on the emptied input
}

TEST(RecordQuery, NextPeriodRule) {
  struct Case {
    const char* match;
    const char* next;
    bool isNext;
  };
  const Case cases[] = {{"2014150 x", "2014151 x", true}, {"2014009 x", "2014010 x", true},
                        {"2014999 x", "2015000 x", true}, {"2014150 x", "2014152 x", false},
                        {"2014150 x", "2015151 x", true}, {"2014150 x", "201415", false},
                        {"2014150 x", "", false},         {"2014150 x", "2014151", true}};
  for (const auto& c : cases) EXPECT_EQ(isNextPeriod(c.match, c.next), c.isNext) << c.match << " -> " << c.next;
}

TEST(RecordQuery, FeedLineTexts) {
  const RecordQuery special = parseQuery("08");
  struct Case {
    const char* special;
    const char* line;
  };
  const Case cases[] = {{"08", "08 双 小 合双 合大 大尾 \r\n"},
                        {"49", "49 单 大 合单 合大 大尾 \r\n"},
                        {"25", "25 单 大 合单 合大 大尾 \r\n"},
                        {"24", "24 双 小 合双 合小 小尾 \r\n"},
                        {"01", "01 单 小 合单 合小 小尾 \r\n"},
                        {"00", ""},
                        {"", ""}};
  for (const auto& c : cases) {
    const std::string next = std::string("2014001 20140101 01 02 03 04 05 06 ") + c.special;
    EXPECT_EQ(text::utf8(feedLine(special, next)), c.line) << c.special;
  }
  // Other kinds feed nothing.
  EXPECT_EQ(feedLine(parseQuery("018"), "2014001 20140101 01 02 03 04 05 06 08 x y"), "");
}

}  // namespace
