// The record file: RC4, the loader's line split and the field accessors.
#include <gtest/gtest.h>

#include "records/DrawRecords.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::records;

namespace {

std::string hex(std::string_view bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

TEST(RecordFile, Rc4MatchesPublishedVectors) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {{"Key", "Plaintext", "BBF316E8D940AF0AD3"},
                        {"Wiki", "pedia", "1021BF0420"},
                        {"Secret", "Attack at dawn", "45A01F645FC35B383552544B9BF5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(hex(rc4(c.key, c.plain)), c.cipher) << c.key;
    EXPECT_EQ(rc4(c.key, rc4(c.key, c.plain)), c.plain);
  }
}

TEST(RecordFile, Rc4KeyBytesAreUnsignedAndRoundTripIsExact) {
  // A GBK key has bytes above 0x7F; each must enter the schedule as 0..255.
  const std::string key = defaultPassPhrase();
  ASSERT_EQ(key.size(), 34u);
  EXPECT_EQ(text::utf8(key).size(), 15u * 3 + 4);  // 19 characters: 15 Chinese, 4 ASCII
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string file = rc4(key, all + all);
  EXPECT_NE(file, all + all);
  EXPECT_EQ(rc4(key, file), all + all);
  // A key of one byte 0xFF differs from one of 0x7F: the sign is not dropped.
  EXPECT_NE(rc4("\xFF", "abc"), rc4("\x7F", "abc"));
}

TEST(RecordFile, PassPhraseComesFromTheSettingsFileWithTheDefaultAsFallback) {
  corvanta::testing::TempDir dir;
  settings::SettingsFile ini(dir / "Corvanta.ini");
  EXPECT_EQ(passPhrase(ini), defaultPassPhrase());
  ini.write(kPassPhraseSection, kPassPhraseKey, text::gbk("另一个口令"));
  EXPECT_EQ(passPhrase(ini), text::gbk("另一个口令"));
}

TEST(RecordFile, LinesSplitAtCrLfAndEndAtTheFirstZeroByte) {
  struct Case {
    std::string plain;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a\r\nb", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},          // a closing CR LF changes nothing
      {"a\r\n\r\nb\r\n", {"a", "", "b"}},  // an empty line is an empty entry
      {"\r\n", {""}},
      {"a\nb\r\n", {"a\nb"}},  // a lone LF is part of the line
      {std::string("l1\r\nl2\r\nl3 ab\0cd\r\nl4\r\n", 21), {"l1", "l2", "l3 ab"}},
      {std::string("\0a\r\n", 4), {}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitRecordText(c.plain).toVector(), c.lines) << hex(c.plain);
}

TEST(RecordFile, LoadReadsDecryptsAndSplitsAndMissingFileIsEmpty) {
  corvanta::testing::TempDir dir;
  const std::string plain =
      text::gbk("2014118 20141009 33 05 41 12 27 08 08 狗 金\r\n2014119 20141011 01 02 03 04 05 06 49 马 火\r\n");
  const std::string key = defaultPassPhrase();
  ASSERT_TRUE(text::writeFileAtomically(dir / kRecordFileName, rc4(key, plain)));
  const auto store = loadDrawRecords(dir / kRecordFileName, key);
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(periodKey(store[1]), "2014119");
  EXPECT_TRUE(loadDrawRecords(dir / "missing", key).empty());
  ASSERT_TRUE(text::writeFileAtomically(dir / "empty", ""));
  EXPECT_TRUE(loadDrawRecords(dir / "empty", key).empty());
  // With another pass phrase the lines are noise, but loading still never fails.
  const auto wrong = loadDrawRecords(dir / kRecordFileName, "x");
  EXPECT_FALSE(hasWellFormedDrawLine(wrong));
}

TEST(RecordFile, FieldsAreCutAtTheirBytePositions) {
  const std::string line = text::gbk("2014118 20141009 33 05 41 12 27 08 08 狗 金");
  ASSERT_EQ(line.size(), 43u);
  EXPECT_EQ(periodKey(line), "2014118");
  EXPECT_EQ(periodNumber(line), "118");
  EXPECT_EQ(drawDate(line), "20141009");
  EXPECT_EQ(dateYear(line), "2014");
  EXPECT_EQ(dateMonthDay(line), "1009");
  EXPECT_EQ(regularNumbersInDrawOrder(line), "33 05 41 12 27 08");
  const char* regular[] = {"33", "05", "41", "12", "27", "08"};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(regularNumber(line, k), regular[k - 1]);
  EXPECT_EQ(regularNumber(line, 0), "");
  EXPECT_EQ(regularNumber(line, 7), "");
  EXPECT_EQ(specialNumber(line), "08");
  EXPECT_EQ(specialZodiac(line), text::gbk("狗"));
  EXPECT_EQ(specialElement(line), text::gbk("金"));
  EXPECT_TRUE(isWellFormedDrawLine(line));

  // Whatever stands between byte 41 and the last two bytes is never read.
  const std::string longer = text::gbk("2014118|20141009|33|05|41|12|27|08|08|狗 (注) 土");
  EXPECT_EQ(specialElement(longer), text::gbk("土"));
  EXPECT_EQ(specialNumber(longer), "08");
  EXPECT_TRUE(isWellFormedDrawLine(longer));

  // Short lines give cut or empty fields.
  struct Cut {
    std::string line;
    std::string_view key, date, special, element;
  };
  const Cut cuts[] = {{"", "", "", "", ""},
                      {"X", "X", "", "", "X"},
                      {"20141", "20141", "", "", "41"},
                      {"2014118 2014", "2014118", "2014", "", "14"},
                      {"2014118 20141009 33 05 41 12 27 08 0", "2014118", "20141009", "0", " 0"}};
  for (const auto& c : cuts) {
    EXPECT_EQ(periodKey(c.line), c.key) << c.line;
    EXPECT_EQ(drawDate(c.line), c.date) << c.line;
    EXPECT_EQ(specialNumber(c.line), c.special) << c.line;
    EXPECT_EQ(specialElement(c.line), c.element) << c.line;
    EXPECT_FALSE(isWellFormedDrawLine(c.line));
  }
}

TEST(RecordFile, BundledSiteFileIsTheRealHistoryEncrypted) {
  const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
  const auto plain = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "data/draws.txt");
  ASSERT_TRUE(site && plain);
  EXPECT_EQ(rc4(defaultPassPhrase(), *site), *plain);
  const auto store = decodeRecordFile(*site, defaultPassPhrase());
  ASSERT_EQ(store.size(), 4288u);
  for (const auto& line : store) ASSERT_TRUE(isWellFormedDrawLine(line)) << text::utf8(line);
  EXPECT_EQ(periodKey(store.front()), "1993001");
  EXPECT_EQ(periodKey(store.back()), "2025134");
}

// One rule for every reader: only whole draw lines are draws; a cut or
// damaged line is left out and counted, never shown as a made-up draw.
TEST(RecordLoader, LeavesOutLinesThatAreNotWholeDraws) {
  const std::string a = "2014118 20141009 33 05 41 12 27 08 08 狗 金";
  const std::string b = "2014119 20141011 01 02 03 04 05 06 26 马 火";
  const std::string c = "2014120 20141014 10 11 12 13 14 15 16 猴 土";
  struct Case {
    const char* name;
    std::string plain;
    std::vector<std::string> draws;
    std::size_t broken;
    std::vector<std::size_t> firstBroken;
    bool endsTorn;
  };
  const Case cases[] = {
      {"whole file", a + "\r\n" + b + "\r\n" + c + "\r\n", {a, b, c}, 0, {}, false},
      {"cut inside the last line", a + "\r\n" + b + "\r\n" + c.substr(0, 18), {a, b}, 1, {3}, true},
      {"cut inside the element", a + "\r\n" + b + "\r\n" + c.substr(0, c.size() - 2), {a, b}, 1, {3}, true},
      {"empty lines carry nothing", a + "\r\n\r\n" + b + "\r\n", {a, b}, 0, {}, false},
      {"a damaged line in the middle", a + "\r\n2014119 2014x011 01 02\r\n" + c, {a, c}, 1, {2}, false},
      {"a number no ball has",
       a + "\r\n" + "2014119 20141011 01 02 03 04 05 06 50 马 火\r\n" + c,
       {a, c},
       1,
       {2},
       false},
      {"a zodiac cut to one byte",
       a + "\r\n" + "2014119 20141011 01 02 03 04 05 06 26 X 火\r\n" + c,
       {a, c},
       1,
       {2},
       false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const LoadedRecords loaded = loadRecordBytes(rc4(defaultPassPhrase(), text::gbk(k.plain)), defaultPassPhrase());
    std::vector<std::string> draws;
    for (const auto& d : k.draws) draws.push_back(text::gbk(d));
    EXPECT_EQ(loaded.store.toVector(), draws);
    EXPECT_FALSE(loaded.damaged);
    EXPECT_EQ(loaded.report.draws, draws.size());
    EXPECT_EQ(loaded.report.brokenLines, k.broken);
    EXPECT_EQ(loaded.report.firstBroken, k.firstBroken);
    EXPECT_EQ(loaded.report.endsTorn, k.endsTorn);
  }
  // The bundled history cut at 64 KiB, as a download cut short would be: the
  // torn draw 2005128 is left out, the 1456 before it are all there.
  const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
  ASSERT_TRUE(site);
  const LoadedRecords cut = loadRecordBytes(site->substr(0, 65536), defaultPassPhrase());
  EXPECT_EQ(cut.store.size(), 1456u);
  EXPECT_EQ(periodKey(cut.store.back()), "2005127");
  EXPECT_EQ(cut.report.brokenLines, 1u);
  EXPECT_TRUE(cut.report.endsTorn);
  // Many broken lines: all counted, the first few named.
  std::string many;
  for (int i = 0; i < 8; ++i) many += "torn\r\n" + a + "\r\n";
  const LoadedRecords lots = loadRecordLines(splitRecordText(text::gbk(many)));
  EXPECT_EQ(lots.report.brokenLines, 8u);
  EXPECT_EQ(lots.report.firstBroken, (std::vector<std::size_t>{1, 3, 5, 7, 9}));
}

// The file has no check of its own: a flipped byte in a period or a date still
// makes a whole line. The history's order shows it: the line is kept and
// flagged, and only the line out of step, not its sound neighbour.
TEST(RecordLoader, FlagsLinesThatBreakTheHistorysOrder) {
  const std::vector<std::string> history = {"2010050 20100427 01 02 03 04 05 06 07 兔 火",
                                            "2010051 20100429 01 02 03 04 05 06 07 兔 火",
                                            "2010052 20100501 01 02 03 04 05 06 07 兔 火",
                                            "2010053 20100504 01 02 03 04 05 06 07 兔 火",
                                            "2011001 20110104 01 02 03 04 05 06 07 兔 火"};
  struct Change {
    std::size_t line;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Change> changes;
    std::vector<std::pair<std::size_t, OrderBreak::Kind>> flagged;
  };
  using K = OrderBreak::Kind;
  const Case cases[] = {
      {"in order, across a new year", {}, {}},
      {"period year flipped 2 -> 3", {{3, "3010052 20100501 01 02 03 04 05 06 07 兔 火"}}, {{3, K::Jump}}},
      {"date year flipped", {{3, "2010052 20900501 01 02 03 04 05 06 07 兔 火"}}, {{3, K::Jump}}},
      {"period flipped back", {{3, "2010012 20100501 01 02 03 04 05 06 07 兔 火"}}, {{3, K::Backwards}}},
      {"date goes back", {{3, "2010052 20100401 01 02 03 04 05 06 07 兔 火"}}, {{3, K::Backwards}}},
      {"a period repeated", {{3, "2010051 20100501 01 02 03 04 05 06 07 兔 火"}}, {{3, K::Backwards}}},
      {"the last line leaps", {{5, "2019001 20190104 01 02 03 04 05 06 07 兔 火"}}, {{5, K::Jump}}},
      {"two apart",
       {{2, "2010001 20100429 01 02 03 04 05 06 07 兔 火"}, {4, "2010003 20100504 01 02 03 04 05 06 07 兔 火"}},
       {{2, K::Backwards}, {4, K::Backwards}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lines = history;
    for (const auto& ch : c.changes) lines[ch.line - 1] = ch.text;
    std::string plain;
    for (const auto& l : lines) plain += text::gbk(l) + "\r\n";
    const LoadedRecords loaded = loadRecordLines(splitRecordText(plain));
    EXPECT_EQ(loaded.store.size(), history.size()) << "flagged lines are kept";
    std::vector<std::pair<std::size_t, K>> flagged;
    for (const auto& b : loaded.report.orderBreaks) flagged.emplace_back(b.line, b.kind);
    EXPECT_EQ(flagged, c.flagged);
    EXPECT_EQ(loaded.report.orderBreakCount, c.flagged.size());
  }
  // Line numbers are the file's, counting the lines left out.
  const LoadedRecords withTorn = loadRecordLines(splitRecordText(
      text::gbk("torn\r\n" + history[0] + "\r\n2010001 20100429 01 02 03 04 05 06 07 兔 火\r\n" + history[2])));
  ASSERT_EQ(withTorn.report.orderBreaks.size(), 1u);
  EXPECT_EQ(withTorn.report.orderBreaks[0].line, 3u);
  EXPECT_EQ(withTorn.report.orderBreaks[0].period, "2010001");
  // The real history is in order from end to end.
  const auto site = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
  ASSERT_TRUE(site);
  const LoadedRecords real = loadRecordBytes(*site, defaultPassPhrase());
  EXPECT_EQ(real.store.size(), 4288u);
  EXPECT_TRUE(real.report.complete());
  EXPECT_TRUE(real.report.inOrder()) << real.report.orderBreaks.front().line;
}

}  // namespace
