// The number table of a chosen year: the zodiac and element of every number
// for a lunar year other than 2018, and everything that carries it (the board's
// filters, arrangement and copy, the tips, the reference text, the statistics
// counter, the 号码表年份 option).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/DrawAnalysis.h"
#include "board/Arrangement.h"
#include "board/KillFilters.h"
#include "board/NumberBoard.h"
#include "board/RemainingNumbers.h"
#include "board/Tips.h"
#include "model/NumberModel.h"
#include "predict/LunarDate.h"
#include "records/DrawRecords.h"
#include "settings/Options.h"
#include "stats/StatisticsCounter.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/DateTime.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta {
namespace {

using text::gbk;

std::string u8(const std::string& g) { return text::utf8(g); }

// The draws of the bundled history (the record file the site serves), each with
// the lunar year of its date.
const std::vector<analysis::Draw>& history() {
  static const auto draws = [] {
    const auto file = text::readFile(std::filesystem::path(CORVANTA_SOURCE_DIR) / "site/soft/kaijiangjilu.txt");
    EXPECT_TRUE(file);
    return analysis::parseDraws(records::decodeRecordFile(file.value_or(""), records::defaultPassPhrase()));
  }();
  return draws;
}

std::vector<analysis::Draw> drawsOfLunarYear(int year) {
  std::vector<analysis::Draw> v;
  for (const auto& d : history())
    if (d.lunarYear == year) v.push_back(d);
  return v;
}

// The table of a lunar year, checked year by year against the history: every
// record's stored 特肖 and 五行 are the table's zodiac and element of its
// special number. The records of a year name the element of most of the 49
// numbers, so a wrong element rule could not pass.
TEST(TableYear, EveryYearOfTheHistoryAgreesWithItsTable) {
  std::map<int, std::set<int>> numbersSeen;  // lunar year -> special numbers its records name
  for (const auto& d : history()) {
    ASSERT_GE(d.storedZodiac, 0) << d.period;
    ASSERT_GE(d.storedElement, 0) << d.period;
    const auto& t = model::numberTable(d.lunarYear);
    EXPECT_EQ(t.zodiacOf(d.special()), d.storedZodiac) << d.period << " in lunar year " << d.lunarYear;
    EXPECT_EQ(static_cast<int>(t.elementOf(d.special())), d.storedElement)
        << d.period << " in lunar year " << d.lunarYear;
    numbersSeen[d.lunarYear].insert(d.special());
  }
  // Every lunar year from the first record to the last has records, and every
  // year after the first (a few January draws of 1993) names at least 20 of
  // the numbers (2020 had only about thirty draws; most years name 40 or more).
  ASSERT_FALSE(numbersSeen.empty());
  const int first = numbersSeen.begin()->first, last = numbersSeen.rbegin()->first;
  EXPECT_EQ(first, 1992);
  EXPECT_EQ(last, 2025);
  for (int y = first; y <= last; ++y) {
    ASSERT_TRUE(numbersSeen.count(y)) << y;
    if (y != first) EXPECT_GE(numbersSeen[y].size(), 20u) << y;
  }
}

// The 2025 table, which a fixed "today" in 2025 chooses through the clock seam.
struct Year2025 : ::testing::Test {
  text::FixedClock clock{{2025, 6, 1, 10, 0, 0}};
  const model::NumberTable& table =
      model::numberTable(settings::tableYearOn(settings::TableYearChoice::CurrentLunarYear, clock.now()));
  std::vector<analysis::Draw> draws = drawsOfLunarYear(2025);
};

TEST_F(Year2025, ZodiacCaptionsFollowTheYearAndItsRecords) {
  ASSERT_EQ(table.year(), 2025);
  const char* captions[] = {"蛇", "龙", "兔", "虎", "牛", "鼠", "猪", "狗", "鸡", "猴", "羊", "马"};
  for (int slot = 1; slot <= 12; ++slot) EXPECT_EQ(u8(model::animalName(table.animalOfSlot(slot))), captions[slot - 1]);
  // Each record's stored animal is the caption over its special number's column.
  ASSERT_GT(draws.size(), 100u);
  for (const auto& d : draws) EXPECT_EQ(table.animalOfSlot((d.special() - 1) % 12 + 1), d.storedZodiac) << d.period;
  // The 2018 captions stay as they were.
  EXPECT_EQ(u8(model::animalName(model::standardTable().animalOfSlot(1))), "狗");
}

TEST_F(Year2025, ZodiacAndElementFiltersKillTheYearsNumbers) {
  // 家畜 (牛 马 羊 鸡 狗 猪) kills their 2025 slots and marks those buttons.
  const auto* tame = board::findKillFilter(gbk("A选择框_家畜"), table);
  ASSERT_NE(tame, nullptr);
  EXPECT_EQ(tame->markedSlots, (std::vector<int>{5, 7, 8, 9, 11, 12}));
  EXPECT_EQ(board::findKillFilter(gbk("A选择框_家畜"))->markedSlots, (std::vector<int>{1, 2, 4, 5, 10, 12}));
  board::NumberBoard b;
  board::applyKillFilter(b, *tame, true);
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(b.zodiacChecked(slot), slot == 5 || (slot >= 7 && slot != 10)) << slot;
  const std::set<std::string> tameAnimals{"牛", "马", "羊", "鸡", "狗", "猪"};
  const auto* metal = board::findKillFilter(gbk("A选择框_金号"), table);
  ASSERT_NE(metal, nullptr);
  for (const auto& d : draws) {
    // Killed exactly when the record's own 特肖 is a domestic animal ...
    const bool killed = b.ballState(d.special()) == board::BallState::Killed;
    EXPECT_EQ(killed, tameAnimals.count(u8(model::animalName(d.storedZodiac))) == 1) << d.period;
    // ... and 金号 holds the special number exactly when its 五行 is 金.
    const bool inMetal = std::binary_search(metal->members.begin(), metal->members.end(), d.special());
    EXPECT_EQ(inMetal, d.storedElement == static_cast<int>(model::Element::Metal)) << d.period;
  }
  // Every marking filter of every year marks exactly the slots its class is made of.
  for (int year : {1992, 2018, 2024, 2025, 2026, 2031}) {
    const auto& t = model::numberTable(year);
    for (const auto& f : board::killFilters(t)) {
      std::vector<int> unionOfSlots;
      for (int s : f.markedSlots)
        for (int n : model::numbersOfSlot(s)) unionOfSlots.push_back(n);
      std::sort(unionOfSlots.begin(), unionOfSlots.end());
      if (!f.markedSlots.empty()) EXPECT_EQ(unionOfSlots, f.members) << year << " " << u8(f.control);
      EXPECT_EQ(f.members, t.findClass(f.className)->members);
    }
  }
}

TEST_F(Year2025, TipsArrangementCopyAndReferenceFollowTheYear) {
  // 2025's special 45 (2025134) is 鸡: the tip of the 鸡 button lists its slot.
  const auto* rooster = board::findTip(gbk("T按钮_鸡"), table);
  ASSERT_NE(rooster, nullptr);
  // Headed by the table it lists; the 2018 tip stays as it was.
  EXPECT_EQ(u8(rooster->text),
            u8(board::tipBody(gbk("2025年（蛇年）号码表<br>鸡： 09 21 33 45 ")) + board::tipFooter()));
  EXPECT_EQ(u8(board::findTip(gbk("T按钮_鸡"))->text),
            u8(board::tipBody(gbk("鸡： 02 14 26 38 ")) + board::tipFooter()));
  // A tip of animals names the same animals in every year; its kill filter's numbers change.
  // (under the heading that names the table).
  std::string tame = board::findTip(gbk("A选择框_家畜"), table)->text;
  const std::string heading = gbk("2025年（蛇年）号码表<br>");
  ASSERT_NE(tame.find(heading), std::string::npos);
  EXPECT_EQ(tame.erase(tame.find(heading), heading.size()), board::findTip(gbk("A选择框_家畜"))->text);
  // A tip not grouped by animal or element has no heading.
  EXPECT_EQ(board::findTip(gbk("A选择框_红波"), table)->text, board::findTip(gbk("A选择框_红波"))->text);
  // The number-element tip lists the numbers the 2025 records call 金.
  std::set<int> metal;
  for (const auto& d : draws)
    if (d.storedElement == static_cast<int>(model::Element::Metal)) metal.insert(d.special());
  // The numbers of a line "label：numbers..." up to the next "(" or line end.
  const auto listAfter = [](const std::string& s, const std::string& label) {
    const auto at = s.find(label);
    if (at == std::string::npos) return std::string();
    const auto from = at + label.size();
    return s.substr(from, s.find_first_of("(\r", from) - from);
  };
  const std::string metalTip = listAfter(u8(board::findTip(gbk("A选择框_金号"), table)->text), "金号： ");
  ASSERT_GE(metal.size(), 8u);
  for (int n : metal) EXPECT_NE(metalTip.find(text::twoDigits(n)), std::string::npos) << n << " in " << metalTip;

  // The zodiac arrangement puts 鼠 (slot 6 in 2025) first and 猪 (slot 7) last.
  EXPECT_EQ(board::columnOfSlot(6, board::Arrangement::Zodiac, table), 1);
  EXPECT_EQ(board::columnOfSlot(7, board::Arrangement::Zodiac, table), 12);
  EXPECT_EQ(board::columnOfSlot(1, board::Arrangement::Zodiac, table), 6);

  // The copy's lines carry the 2025 animals over their slots.
  board::NumberBoard b;
  b.setBallState(45, board::BallState::Killed);
  const text::LocalDateTime now{2025, 6, 1, 9, 5, 7};
  const board::CopyHeader header{"Corvanta2018", "site"};
  const std::string zodiacOrder =
      u8(board::remainingNumbersText(b, board::CopyFormat::ZodiacOrder, header, now, table));
  EXPECT_NE(zodiacOrder.find("\r\n鼠：06 18 30 42 \r\n牛：05 17 29 41 \r\n"), std::string::npos) << zodiacOrder;
  EXPECT_NE(zodiacOrder.find("\r\n鸡：09 21 33    \r\n狗：08 20 32 44 \r\n猪：07 19 31 43 \r\n\r\n号码数：48码"),
            std::string::npos)
      << zodiacOrder;
  const std::string numberOrder =
      u8(board::remainingNumbersText(b, board::CopyFormat::NumberOrder, header, now, table));
  EXPECT_NE(numberOrder.find("\r\n\r\n蛇：01 13 25 37 49 \r\n龙：02 14 26 38 \r\n"), std::string::npos) << numberOrder;

  // The reference text lists the number elements of 2011 .. 2025; its 2018
  // block is the standard text's.
  const std::string ref = model::referenceText(table), ref2018 = model::referenceText();
  EXPECT_EQ(ref.find(gbk(" [2010年五行]")), std::string::npos);
  EXPECT_NE(ref.find(gbk(" [2011年五行]")), std::string::npos);
  const auto block = [](const std::string& r, const char* title) {
    const auto at = r.find(gbk(title));
    return at == std::string::npos ? std::string() : r.substr(at, r.find("\r\n\r\n", at) - at);
  };
  EXPECT_EQ(block(ref, " [2018年五行]"), block(ref2018, " [2018年五行]"));
  EXPECT_NE(block(ref, " [2018年五行]"), "");
  const std::string metal2025 = listAfter(u8(block(ref, " [2025年五行]")), " 金：");
  EXPECT_EQ(metal2025 + " ", metalTip.substr(0, metalTip.find("  ")) + " ");
  EXPECT_EQ(ref.size(), ref2018.size()) << "only the years and the numbers of the element blocks differ";
}

// In the zodiac arrangement 49 stands in the column of the year's own animal;
// the copy and reset buttons and the count label stand clear of it in every
// year, where 2018 always had them.
TEST(TableYearArrangement, CompanionsClearOf49InEveryYear) {
  using board::Arrangement;
  for (Arrangement a : {Arrangement::Number, Arrangement::Zodiac}) {
    const auto fixed = board::companionLefts(a), standard = board::companionLefts(a, model::standardTable());
    EXPECT_EQ(standard.copyButton, fixed.copyButton);
    EXPECT_EQ(standard.resetButton, fixed.resetButton);
    EXPECT_EQ(standard.countLabel, fixed.countLabel);
    for (int year = 2020; year < 2032; ++year) {  // every animal once
      const auto& t = model::numberTable(year);
      const auto c = board::companionLefts(a, t);
      const int ball = board::columnLeft(board::columnOfSlot(1, a, t));
      const auto apart = [](int a1, int w1, int a2, int w2) { return a1 + w1 <= a2 || a2 + w2 <= a1; };
      EXPECT_EQ(c.resetButton, c.copyButton + 136) << year;
      EXPECT_TRUE(apart(c.copyButton, 236, ball, 36)) << year;  // copy and reset (100 wide) as one
      EXPECT_TRUE(apart(c.countLabel, 120, ball, 36)) << year;
      EXPECT_TRUE(apart(c.countLabel, 120, c.copyButton, 236)) << year;
      EXPECT_GE(std::min(c.copyButton, c.countLabel), 20) << year;
      EXPECT_LE(std::max(c.copyButton + 236, c.countLabel + 120), 524) << year << " runs into the home page";
      if (a == Arrangement::Number) EXPECT_EQ(c.copyButton, fixed.copyButton);
    }
  }
}

TEST_F(Year2025, StatisticsExpandAnimalsAndElementsByTheYear) {
  const auto report = [&](const char* input, const model::NumberTable& t) {
    return u8(stats::statisticsReport(gbk(input), true, t));
  };
  // 鸡 stands for 09 21 33 45 in 2025 and for 02 14 26 38 in 2018; the
  // 生肖统计 section counts the name in both.
  const std::string in2025 = report("鸡", table), in2018 = report("鸡", model::standardTable());
  EXPECT_NE(in2025.find("〖０１次〗09 21 33 45  (共４码)"), std::string::npos) << in2025;
  EXPECT_NE(in2018.find("〖０１次〗02 14 26 38  (共４码)"), std::string::npos) << in2018;
  EXPECT_EQ(in2018, u8(stats::statisticsReport(gbk("鸡"), true)));
  EXPECT_NE(in2025.find("【生肖统计】(总次数:１次)"), std::string::npos);
  // The specials of 2025's records, written as their stored animals, count
  // exactly as the numbers themselves.
  std::string animals, numbers;
  for (const auto& d : draws) {
    animals += u8(model::animalName(d.storedZodiac)) + " ";
    numbers += text::twoDigits(d.special()) + " ";
  }
  const auto numberSection = [](const std::string& r) {
    const auto end = r.find("\r\n\r\n");
    return end == std::string::npos ? r : r.substr(0, end + 2);
  };
  std::string byNumbers;
  {
    // Each special number stands for its whole slot when written as an animal.
    std::string expanded;
    for (const auto& d : draws)
      for (int n : model::numbersOfSlot((d.special() - 1) % 12 + 1)) expanded += text::twoDigits(n) + " ";
    byNumbers = numberSection(u8(stats::statisticsReport(expanded, true)));
  }
  EXPECT_EQ(numberSection(report(animals.c_str(), table)), byNumbers);
  // The element tokens follow the table too.
  EXPECT_NE(report("金", table), report("金", model::standardTable()));
}

// The option: the stored values, what start-up reads, and the year it gives
// on a date, which changes at the lunar new year.
TEST(TableYearOption, ValuesSwitchAtTheLunarNewYearAndSave) {
  using settings::TableYearChoice;
  struct Case {
    const char* value;
    TableYearChoice expected;
  };
  // Only "2018" keeps the standard table; a missing or other value is the default, the current lunar year.
  const Case cases[] = {{"2018", TableYearChoice::Standard},         {"当前农历年", TableYearChoice::CurrentLunarYear},
                        {"", TableYearChoice::CurrentLunarYear},     {"2025", TableYearChoice::CurrentLunarYear},
                        {"当前", TableYearChoice::CurrentLunarYear}, {"2018 ", TableYearChoice::CurrentLunarYear}};
  for (const auto& c : cases) EXPECT_EQ(settings::parseTableYear(gbk(c.value)), c.expected) << c.value;

  struct Day {
    text::LocalDateTime at;
    int standard, current;
  };
  const Day days[] = {
      {{2025, 1, 28, 23, 59, 59}, 2018, 2024},  // the last second of the year of the dragon
      {{2025, 1, 29, 0, 0, 0}, 2018, 2025},     // 正月初一 of the year of the snake
      {{2026, 2, 16, 12, 0, 0}, 2018, 2025},   {{2026, 2, 17, 0, 0, 0}, 2018, 2026},
      {{2150, 6, 1, 0, 0, 0}, 2018, 2018},  // beyond the lunar table: the standard table
  };
  for (const auto& d : days) {
    EXPECT_EQ(settings::tableYearOn(TableYearChoice::Standard, d.at), d.standard);
    EXPECT_EQ(settings::tableYearOn(TableYearChoice::CurrentLunarYear, d.at), d.current)
        << d.at.year << "-" << d.at.month;
  }

  testing::TempDir dir;
  const settings::SettingsFile file(dir / "Corvanta.ini");
  // A first start writes the defaults without the key, and the file then chooses the current lunar year.
  ASSERT_TRUE(settings::writeDefaults(file));
  EXPECT_EQ(file.read("软件设置参数", "号码表年份"), "");
  EXPECT_EQ(settings::readStartupOptions(file).tableYear, TableYearChoice::CurrentLunarYear);
  EXPECT_EQ(settings::tableYearOf(file, {2026, 12, 14, 9, 0, 0}), 2026);
  // Saving the default leaves a file that never chose without the key.
  settings::PageOptions o;
  EXPECT_EQ(o.tableYear, TableYearChoice::CurrentLunarYear);
  ASSERT_TRUE(settings::savePageOptions(file, o));
  EXPECT_EQ(file.read("软件设置参数", "号码表年份"), "");
  // 2018 chosen is written and read back; the file then keeps 2018 in any year.
  o.tableYear = TableYearChoice::Standard;
  ASSERT_TRUE(settings::savePageOptions(file, o));
  EXPECT_EQ(file.read("软件设置参数", "号码表年份"), "2018");
  EXPECT_EQ(settings::readStartupOptions(file).tableYear, TableYearChoice::Standard);
  EXPECT_EQ(settings::tableYearOf(file, {2026, 12, 14, 9, 0, 0}), 2018);
  // Back to the current lunar year: the key the file holds is written as such, and so is it by restore-defaults.
  o.tableYear = TableYearChoice::CurrentLunarYear;
  ASSERT_TRUE(settings::savePageOptions(file, o));
  EXPECT_EQ(u8(file.read("软件设置参数", "号码表年份")), "当前农历年");
  ASSERT_TRUE(file.write("软件设置参数", "号码表年份", "2018"));
  ASSERT_TRUE(settings::writeDefaults(file));
  EXPECT_EQ(u8(file.read("软件设置参数", "号码表年份")), "当前农历年");
  EXPECT_EQ(settings::readStartupOptions(file).tableYear, TableYearChoice::CurrentLunarYear);
}

// A change of table while boxes are ticked (the option, or the lunar new year
// at midnight): the ticked boxes kill by the new table; what they alone killed
// under the old one comes back; what the player did by hand stays.
TEST(TableYearSwitch, TickedFiltersFollowTheNewTableAndHandKillsStay) {
  const auto& before = model::numberTable(2025);  // 家畜 is slots 5 7 8 9 11 12
  const auto& after = model::numberTable(2026);   // 家畜 is slots 1 6 8 9 10 12
  const auto& filters = board::killFilters(before);
  std::size_t tame = filters.size();
  for (std::size_t i = 0; i < filters.size(); ++i)
    if (u8(filters[i].control) == "A选择框_家畜") tame = i;
  ASSERT_LT(tame, filters.size());
  ASSERT_EQ(board::killFilters(after)[tame].markedSlots, (std::vector<int>{1, 6, 8, 9, 10, 12}));
  board::NumberBoard b;
  b.setBallState(1, board::BallState::Killed);  // 01 killed by pasted numbers before the box
  board::applyKillFilter(b, filters[tame], true);
  EXPECT_TRUE(b.killedByFilter(17));
  b.toggleBall(5);  // 05: brought back and killed again by hand, so the hand wrote it last
  b.toggleBall(5);
  EXPECT_FALSE(b.killedByFilter(5));
  b.clickZodiac(3, true);  // slot 3 by its button

  const auto change = board::switchKillFilterTable(b, {tame}, before, after);
  const auto slotNumbers = [](std::initializer_list<int> slots, std::initializer_list<int> except) {
    std::vector<int> v;
    for (int s : slots)
      for (int n : model::numbersOfSlot(s))
        if (std::find(except.begin(), except.end(), n) == except.end()) v.push_back(n);
    std::sort(v.begin(), v.end());
    return v;
  };
  // New members die (01 was dead already); members only of the old table come back, except 05.
  EXPECT_EQ(change.killed, slotNumbers({1, 6, 10}, {1}));
  EXPECT_EQ(change.revived, slotNumbers({5, 7, 11}, {5}));
  const auto dead = slotNumbers({1, 3, 6, 8, 9, 10, 12}, {});
  for (int n = 1; n <= model::kNumbers; ++n)
    EXPECT_EQ(b.ballState(n) == board::BallState::Killed, n == 5 || std::binary_search(dead.begin(), dead.end(), n))
        << n;
  // The box marks its new slots; its old ones are released; the button's slot stays.
  for (int slot = 1; slot <= model::kSlots; ++slot)
    EXPECT_EQ(b.zodiacChecked(slot), slot == 3 || (slot != 2 && slot != 4 && slot != 5 && slot != 7 && slot != 11))
        << slot;
  const auto list = [](const std::vector<int>& v) {
    std::string s;
    for (int n : v) s += (s.empty() ? "" : " ") + text::twoDigits(n);
    return s;
  };
  EXPECT_EQ(u8(board::tableSwitchMessage(change, after)),
            "号码表换成2026年（马年）号码表：勾选的条件按新表杀码，杀掉 " + list(change.killed) + "，放回 " +
                list(change.revived));
  EXPECT_EQ(list(change.revived), "07 11 17 19 23 29 31 35 41 43 47");
  // Nothing ticked, or the same table: nothing changes.
  EXPECT_TRUE(board::switchKillFilterTable(b, {}, after, before).killed.empty());
  const auto none = board::switchKillFilterTable(b, {tame}, after, after);
  EXPECT_TRUE(none.killed.empty() && none.revived.empty());
  EXPECT_EQ(u8(board::tableSwitchMessage(none, after)), "号码表换成2026年（马年）号码表：勾选的条件按新表杀的号码不变");
}

TEST(CliTableYear, ReferenceAndTipsOfAYearOrAClearError) {
  using testing::runCli;
  int status = -1;
  EXPECT_EQ(runCli("reference --gbk --year 2025", &status),
            gbk("号码表：2025年（蛇年）号码表\r\n") + model::referenceText(model::numberTable(2025)));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runCli("reference --year=2018 --gbk"), gbk("号码表：2018年（狗年）号码表\r\n") + model::referenceText());
  EXPECT_EQ(runCli("reference --year 1898 --gbk"),
            gbk("号码表：") + model::tableName(1898) + "\r\n" + model::referenceText(model::numberTable(1898)));
  // The tip of an animal is headed by its table, as in the window.
  EXPECT_EQ(runCli("tips --year 2025 T按钮_鸡"),
            "号码表：2025年（蛇年）号码表\n2025年（蛇年）号码表\n鸡： 09 21 33 45 \n" + std::string(40, '-') +
                "\nCorvanta2018　使用中有疑问，请看【帮助】页的说明。\n");
  EXPECT_EQ(runCli("tips --year 2025 --gbk"), runCli("tips --gbk --year=2025"));
  EXPECT_NE(runCli("tips --year 2025"), runCli("tips --year 2018"));

  struct Bad {
    const char* args;
    const char* says;
  };
  const Bad bad[] = {
      {"reference --year 1897", "no number table for 1897: the lunar calendar covers the years 1898 to 2101"},
      {"tips --year 2102", "no number table for 2102"},
      {"reference --year 20x5", "--year needs a four-digit year, not '20x5'"},
      {"tips --year", "--year needs a value"},
      {"reference --year 02025", "four-digit"},
      {"reference extra", "unexpected argument 'extra'"},
  };
  for (const auto& b : bad) {
    const std::string err = testing::runCliErrors(b.args, &status);
    EXPECT_EQ(status, 2) << b.args;
    EXPECT_NE(err.find(b.says), std::string::npos) << b.args << ": " << err;
  }
  EXPECT_NE(runCli("reference --help").find("reference [--gbk] [--year YYYY] [--ini INI]"), std::string::npos);
}

}  // namespace
}  // namespace corvanta
