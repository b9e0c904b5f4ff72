/*
 * Defines the statistics vocabulary in GBK, written as UTF-8 literals and converted with
 * text::gbk. buildExpansions lists the 115 number-section tokens. Each token is resolved against a
 * NumberTable class and comes before any shorter token it contains. buildSections lists the twenty
 * report sections with their deleted, counted-then-deleted and counted texts. The expansions are
 * cached by the table's year, and the sections are built once and checked against
 * kClassSectionCount.
 */
#include "stats/Vocabulary.h"

#include <stdexcept>
#include <string_view>

#include "model/NumberModel.h"
#include "model/YearCache.h"
#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

using text::gbk;

std::vector<std::string> gbkList(std::initializer_list<std::string_view> utf8) {
  std::vector<std::string> v;
  for (auto s : utf8) v.push_back(gbk(s));
  return v;
}

// "0尾" .. "9尾" style runs: prefix + k + suffix for k in [from, to].
std::vector<std::string> run(int from, int to, std::string_view prefixUtf8, std::string_view suffixUtf8) {
  std::vector<std::string> v;
  // Only the prefix and suffix go through gbk(); the number is appended as ASCII digits. Example:
  // run(0, 2, "3余", "") gives "3余0", "3余1", "3余2".
  for (int k = from; k <= to; ++k) v.push_back(gbk(prefixUtf8) + std::to_string(k) + gbk(suffixUtf8));
  return v;
}

std::vector<std::string> remainders() {
  std::vector<std::string> v;
  // These are 3 + 4 + 6 + 7 = 20 tokens, from "3余0" to "7余6".
  for (int m : {3, 4, 6, 7})
    for (auto& s : run(0, m - 1, std::to_string(m) + "余", "")) v.push_back(s);
  return v;
}

std::vector<Expansion> buildExpansions(const model::NumberTable& table) {
  std::vector<Expansion> v;
  // Token spelled as in the input, expanded into the class of the catalogue named `className`.
  auto add = [&v, &table](const std::string& token, const std::string& className) {
    const auto* c = table.findClass(className);
    // If the table has no class of that name, the token is still listed in its place but stands
    // for no numbers.
    v.push_back({token, c ? c->members : std::vector<int>{}});
  };
  auto same = [&add](const std::vector<std::string>& tokens) {
    for (const auto& t : tokens) add(t, t);
  };
  same(gbkList({"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"}));
  // An element token is looked up as a class with "号" appended, so "金" expands through the class
  // "金号".
  for (const auto& e : gbkList({"金", "木", "水", "火", "土"})) add(e, e + gbk("号"));
  same(run(0, 9, "", "尾"));
  same(gbkList({"红双", "红单", "蓝双", "蓝单", "绿双", "绿单"}));
  // A wave token is looked up with "波" appended, as in "红波".
  for (const auto& w : gbkList({"红", "绿", "蓝"})) add(w, w + gbk("波"));
  same(gbkList({"大单", "小单", "大双", "小双", "大尾", "小尾", "合单", "合双", "合大", "合小", "大", "小"}));
  same(run(0, 9, "", "合尾"));
  same(run(11, 13, "", "合"));
  // "1合".."10合" come after "11合".."13合", which keeps longer tokens first. Each is looked up under
  // the class named by text::twoDigits(k) plus "合".
  for (int k = 1; k <= 10; ++k) add(std::to_string(k) + gbk("合"), text::twoDigits(k) + gbk("合"));
  same(run(0, 4, "", "头单"));
  same(run(0, 4, "", "头双"));
  same(run(0, 4, "", "头"));
  same(gbkList({"单", "双"}));
  same(run(1, 7, "", "段"));
  same(remainders());
  // The sum is 12 + 5 + 10 + 6 + 3 + 12 + 10 + 3 + 10 + 5 + 5 + 5 + 2 + 7 + 20 = 115 tokens.
  return v;
}

std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

std::vector<ClassSection> buildSections() {
  const auto halfWaves = gbkList({"红单", "红双", "蓝单", "蓝双", "绿单", "绿双"});
  std::vector<ClassSection> v;
  // Fields in order: title, fullWidth, deleted, countedThenDeleted, names.
  v.push_back({gbk("生肖统计"),
               false,
               {},
               {},
               gbkList({"鼠", "牛", "虎", "兔", "龙", "蛇", "马", "羊", "猴", "鸡", "狗", "猪"})});
  v.push_back({gbk("五行统计"), false, {}, {}, gbkList({"金", "木", "水", "火", "土"})});
  v.push_back({gbk("尾数统计"), true, {}, {}, run(0, 9, "", "尾")});
  // The half-wave texts are deleted first so that "红单" is not counted again as "红".
  v.push_back({gbk("波色统计"), false, halfWaves, {}, gbkList({"红", "绿", "蓝"})});
  v.push_back({gbk("半波统计"), false, {}, {}, halfWaves});
  // Every compound holding "单" or "双" is deleted before the bare "单" and "双" are counted.
  v.push_back({gbk("单双统计"),
               false,
               concat({halfWaves, gbkList({"大单", "大双", "小单", "小双", "合单", "合双"}), run(0, 4, "", "头单"),
                       run(0, 4, "", "头双")}),
               {},
               gbkList({"单", "双"})});
  v.push_back({gbk("大小统计"),
               false,
               gbkList({"大单", "大双", "小单", "小双", "大尾", "小尾", "合大", "合小"}),
               {},
               gbkList({"大", "小"})});
  v.push_back({gbk("半单双统计"), false, {}, {}, gbkList({"大单", "小单", "大双", "小双"})});
  v.push_back({gbk("尾数大小统计"), false, {}, {}, gbkList({"大尾", "小尾"})});
  v.push_back({gbk("合数单双统计"), false, {}, {}, gbkList({"合单", "合双"})});
  v.push_back({gbk("合数大小统计"), false, {}, {}, gbkList({"合大", "合小"})});
  // "0合尾".."9合尾" are deleted, then "11合".."13合" are counted and deleted, then "1合".."13合" are
  // counted. The names 11..13 also appear in countedThenDeleted, so their counts are taken before
  // that deletion.
  v.push_back({gbk("合数统计"), true, run(0, 9, "", "合尾"), run(11, 13, "", "合"), run(1, 13, "", "合")});
  v.push_back({gbk("合尾统计"), true, {}, {}, run(0, 9, "", "合尾")});
  v.push_back({gbk("头数统计"), true, concat({run(0, 4, "", "头单"), run(0, 4, "", "头双")}), {}, run(0, 4, "", "头")});
  std::vector<std::string> halfHeads;
  // The half-head names alternate: 0头单, 0头双, 1头单 and so on, so they are built by hand rather than
  // with run().
  for (int k = 0; k <= 4; ++k) {
    halfHeads.push_back(std::to_string(k) + gbk("头单"));
    halfHeads.push_back(std::to_string(k) + gbk("头双"));
  }
  v.push_back({gbk("半头统计"), true, {}, {}, halfHeads});
  v.push_back({gbk("段数统计"), true, {}, {}, run(1, 7, "", "段")});
  v.push_back({gbk("模三类统计"), false, {}, {}, run(0, 2, "3余", "")});
  v.push_back({gbk("模四类统计"), false, {}, {}, run(0, 3, "4余", "")});
  v.push_back({gbk("模六类统计"), false, {}, {}, run(0, 5, "6余", "")});
  v.push_back({gbk("模七类统计"), false, {}, {}, run(0, 6, "7余", "")});
  return v;
}

}  // namespace

const std::vector<Expansion>& expansions() {
  // This is bound once to the cached list of model::standardTable().
  static const auto& v = expansions(model::standardTable());
  return v;
}

const std::vector<Expansion>& expansions(const model::NumberTable& table) {
  static model::YearCache<std::vector<Expansion>> byYear;
  // The lambda builds the list from this table whenever the cache asks for it.
  return byYear.get(table.year(), [&table] { return buildExpansions(table); });
}

const std::vector<ClassSection>& classSections() {
  static const auto v = [] {
    auto sections = buildSections();
    // The counters size their section sets by the count declared in the header.
    if (sections.size() != kClassSectionCount)
      throw std::logic_error("the class sections are not as many as kClassSectionCount");
    return sections;
  }();
  return v;
}

}  // namespace corvanta::stats
