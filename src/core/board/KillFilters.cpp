/*
 * Turns the form's fixed list of group boxes and check boxes into kill filters for one number
 * table, and applies them to a NumberBoard. buildTables resolves each box's class against the
 * table to get its members. For boxes that list slots, it also works out the slots those members
 * fill completely. It then indexes the filters by their full control name. Ticking a box goes
 * through applyKillFilter, and switching tables while boxes stay ticked goes through
 * switchKillFilterTable, whose result tableSwitchMessage words as one GBK line.
 */
#include "board/KillFilters.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

#include "model/NumberModel.h"
#include "model/YearCache.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

using text::gbk;

struct Row {
  const char* name;  // after "A选择框_"
  const char* caption;
  const char* className;
  // Only whether this list is empty is read: a non-empty list makes buildTables derive the marked
  // slots from the table's members, so the slot numbers written here never reach a filter.
  std::vector<int> slots;
};

// The order of groups and of rows here fixes the group and filter indexes that callers hold, such
// as the ticked list given to switchKillFilterTable.
struct Group {
  const char* control;
  const char* caption;
  std::vector<Row> rows;
};

// The form's table, written once here. Captions that differ from the class name
// are the digit the box adds to its group's caption.
const std::vector<Group>& form() {
  // The boxes as they stand in their groups, a few to a line.
  // clang-format off
  static const std::vector<Group> g{
      {"A分组框2", "杀大小尾、尾数",
       {{"小尾", "小尾", "小尾", {}}, {"大尾", "大尾", "大尾", {}},
        {"尾0", "0", "0尾", {}}, {"尾1", "1", "1尾", {}}, {"尾2", "2", "2尾", {}},
        {"尾3", "3", "3尾", {}}, {"尾4", "4", "4尾", {}}, {"尾9", "9", "9尾", {}},
        {"尾8", "8", "8尾", {}}, {"尾7", "7", "7尾", {}}, {"尾6", "6", "6尾", {}},
        {"尾5", "5", "5尾", {}}}},
      {"A分组框6", "杀合数",
       {{"合小", "合小", "合小", {}}, {"合大", "合大", "合大", {}}, {"合双", "合双", "合双", {}},
        {"合单", "合单", "合单", {}},
        {"合1", "1", "01合", {}}, {"合2", "2", "02合", {}}, {"合3", "3", "03合", {}},
        {"合4", "4", "04合", {}}, {"合5", "5", "05合", {}}, {"合10", "10", "10合", {}},
        {"合9", "9", "09合", {}}, {"合8", "8", "08合", {}}, {"合7", "7", "07合", {}},
        {"合6", "6", "06合", {}}, {"合11", "11", "11合", {}}, {"合12", "12", "12合", {}},
        {"合13", "13", "13合", {}}}},
      {"A分组框10", "杀大小、半波",
       {{"小", "小", "小", {}}, {"大", "大", "大", {}},
        {"红单", "红单", "红单", {}}, {"蓝单", "蓝单", "蓝单", {}}, {"绿单", "绿单", "绿单", {}},
        {"绿双", "绿双", "绿双", {}}, {"蓝双", "蓝双", "蓝双", {}}, {"红双", "红双", "红双", {}}}},
      {"A分组框11", "杀半头",
       {{"4头双", "4头双", "4头双", {}}, {"4头单", "4头单", "4头单", {}},
        {"3头双", "3头双", "3头双", {}}, {"3头单", "3头单", "3头单", {}},
        {"2头双", "2头双", "2头双", {}}, {"2头单", "2头单", "2头单", {}},
        {"1头双", "1头双", "1头双", {}}, {"1头单", "1头单", "1头单", {}},
        {"0头双", "0头双", "0头双", {}}, {"0头单", "0头单", "0头单", {}}}},
      {"A分组框3", "杀合尾",
       {{"0合尾", "0", "0合尾", {}}, {"1合尾", "1", "1合尾", {}}, {"2合尾", "2", "2合尾", {}},
        {"3合尾", "3", "3合尾", {}}, {"4合尾", "4", "4合尾", {}}, {"9合尾", "9", "9合尾", {}},
        {"8合尾", "8", "8合尾", {}}, {"7合尾", "7", "7合尾", {}}, {"6合尾", "6", "6合尾", {}},
        {"5合尾", "5", "5合尾", {}}}},
      {"A分组框1", "杀五行",
       {{"金号", "金", "金号", {}}, {"木号", "木", "木号", {}}, {"水号", "水", "水号", {}},
        {"火号", "火", "火号", {}}, {"土号", "土", "土号", {}},
        {"土肖", "土", "土肖", {1, 4, 7, 10}}, {"火肖", "火", "火肖", {5, 6}},
        {"水肖", "水", "水肖", {11, 12}}, {"木肖", "木", "木肖", {8, 9}},
        {"金肖", "金", "金肖", {2, 3}}}},
      {"A分组框9", "杀单双、家野、半单双",
       {{"野兽", "野兽", "野兽", {3, 6, 7, 8, 9, 11}}, {"家畜", "家畜", "家畜", {1, 2, 4, 5, 10, 12}},
        {"双", "双", "双", {}}, {"单", "单", "单", {}},
        {"小单", "小单", "小单", {}}, {"小双", "小双", "小双", {}},
        {"大单", "大单", "大单", {}}, {"大双", "大双", "大双", {}}}},
      {"A分组框4", "杀波色、头数（门数）",
       {{"0头", "0头", "0头", {}}, {"1头", "1头", "1头", {}}, {"2头", "2头", "2头", {}},
        {"3头", "3头", "3头", {}}, {"4头", "4头", "4头", {}},
        {"红波", "红波", "红波", {}}, {"蓝波", "蓝波", "蓝波", {}}, {"绿波", "绿波", "绿波", {}}}},
      {"A分组框15", "杀阴阳肖、吉凶肖、单双笔画肖",
       {{"双笔画生肖", "双笔画生肖", "双笔画生肖", {1, 3, 4, 8, 9, 10}},
        {"单笔画生肖", "单笔画生肖", "单笔画生肖", {2, 5, 6, 7, 11, 12}},
        {"凶肖", "凶肖", "凶肖", {1, 3, 9, 10, 11, 12}}, {"阳肖", "阳肖", "阳肖", {2, 3, 4, 8, 9, 10}},
        {"吉肖", "吉肖", "吉肖", {2, 4, 5, 6, 7, 8}}, {"阴肖", "阴肖", "阴肖", {1, 5, 6, 7, 11, 12}}}},
      {"A分组框8", "杀段数、天地肖、前后肖",
       {{"天肖", "天肖", "天肖", {3, 5, 7, 8, 10, 12}}, {"地肖", "地肖", "地肖", {1, 2, 4, 6, 9, 11}},
        {"前肖", "前肖", "前肖", {6, 7, 8, 9, 10, 11}}, {"后肖", "后肖", "后肖", {1, 2, 3, 4, 5, 12}},
        {"7段", "7", "7段", {}}, {"6段", "6", "6段", {}}, {"5段", "5", "5段", {}},
        {"4段", "4", "4段", {}}, {"3段", "3", "3段", {}}, {"2段", "2", "2段", {}},
        {"1段", "1", "1段", {}}}},
      {"A分组框12", "杀模三、模四",
       {{"4余3", "4余3", "4余3", {3, 7, 11}}, {"4余2", "4余2", "4余2", {2, 6, 10}},
        {"4余1", "4余1", "4余1", {1, 5, 9}}, {"4余0", "4余0", "4余0", {4, 8, 12}},
        {"3余2", "3余2", "3余2", {2, 5, 8, 11}}, {"3余1", "3余1", "3余1", {1, 4, 7, 10}},
        {"3余0", "3余0", "3余0", {3, 6, 9, 12}}}},
      {"A分组框7", "杀模六",
       {{"6余5", "6余5", "6余5", {5, 11}}, {"6余4", "6余4", "6余4", {4, 10}},
        {"6余3", "6余3", "6余3", {3, 9}}, {"6余2", "6余2", "6余2", {2, 8}},
        {"6余1", "6余1", "6余1", {1, 7}}, {"6余0", "6余0", "6余0", {6, 12}}}},
      {"A分组框5", "杀模七",
       {{"7余6", "7余6", "7余6", {}}, {"7余5", "7余5", "7余5", {}}, {"7余4", "7余4", "7余4", {}},
        {"7余3", "7余3", "7余3", {}}, {"7余2", "7余2", "7余2", {}}, {"7余1", "7余1", "7余1", {}},
        {"7余0", "7余0", "7余0", {}}}},
  };
  // clang-format on
  return g;
}

// The index maps each full GBK control name to its position in filters; std::less<> lets find look
// up a string_view without building a string.
struct Tables {
  std::vector<FilterGroup> groups;
  std::vector<KillFilter> filters;
  std::map<std::string, std::size_t, std::less<>> index;
};

// The slots all of whose numbers are members (the members are ascending).
std::vector<int> wholeSlots(const std::vector<int>& members) {
  // std::includes needs both ranges sorted, and a slot is kept only when every one of its numbers
  // is a member, so a class covering part of a slot marks nothing there.
  std::vector<int> slots;
  for (int k = 1; k <= model::kSlots; ++k) {
    const auto numbers = model::numbersOfSlot(k);
    if (std::includes(members.begin(), members.end(), numbers.begin(), numbers.end())) slots.push_back(k);
  }
  return slots;
}

Tables buildTables(const model::NumberTable& table) {
  Tables t;
  const std::string prefix = gbk("A选择框_");
  for (const auto& g : form()) {
    // Taken before the push, so it equals the group's position in groups and in filterGroups().
    const int gi = static_cast<int>(t.groups.size());
    t.groups.push_back({gbk(g.control), gbk(g.caption)});
    for (const auto& r : g.rows) {
      KillFilter f{prefix + gbk(r.name), gbk(r.caption), gbk(r.className), gi, {}, {}};
      // Every filter names a class of the catalogue; a typo here must not
      // turn into a box that silently kills nothing.
      const auto* cls = table.findClass(f.className);
      if (!cls) throw std::logic_error("kill filter without class");
      // The members come from this table's class, so the same box has different members under
      // tables whose zodiac classes differ.
      f.members = cls->members;
      // A filter that marks zodiac buttons marks the slots its class is made
      // of; which slots those are follows the table's zodiac order for the
      // zodiac classes (the form lists them for 2018).
      if (!r.slots.empty()) f.markedSlots = wholeSlots(f.members);
      t.index.emplace(f.control, t.filters.size());
      t.filters.push_back(std::move(f));
    }
  }
  return t;
}

const Tables& tables(const model::NumberTable& table) { return model::builtForYear<buildTables>(table); }
const Tables& tables() { return model::builtForStandardTable<buildTables>(); }

// The name must carry the GBK A选择框_ prefix, as the index keys do; an unknown name gives nullptr.
const KillFilter* find(const Tables& t, std::string_view gbkControl) {
  auto it = t.index.find(gbkControl);
  return it == t.index.end() ? nullptr : &t.filters[it->second];
}

}  // namespace

// Groups are built from form() alone, so they are the same under every table and need no table
// form.
const std::vector<FilterGroup>& filterGroups() { return tables().groups; }
const std::vector<KillFilter>& killFilters() { return tables().filters; }
const std::vector<KillFilter>& killFilters(const model::NumberTable& table) { return tables(table).filters; }

const KillFilter* findKillFilter(std::string_view gbkControl) { return find(tables(), gbkControl); }
const KillFilter* findKillFilter(std::string_view gbkControl, const model::NumberTable& table) {
  return find(tables(table), gbkControl);
}

// Slots are marked before balls are written. Each member is written with Writer::Filter, and the
// writer is recorded even when the ball already has that state, so a ball this box re-kills counts
// as killed by a filter afterwards.
void applyKillFilter(NumberBoard& board, const KillFilter& filter, bool ticked) {
  for (int slot : filter.markedSlots) board.setZodiacMark(slot, ticked);
  for (int n : filter.members) board.setBallState(n, ticked ? BallState::Killed : BallState::Live, Writer::Filter);
}

TableSwitch switchKillFilterTable(NumberBoard& board, const std::vector<std::size_t>& ticked,
                                  const model::NumberTable& from, const model::NumberTable& to) {
  TableSwitch result;
  // Tables of the same year leave the board untouched and report no change.
  if (from.year() == to.year()) return result;
  const auto& before = killFilters(from);
  const auto& after = killFilters(to);
  // These hold the union of what all ticked boxes kill and mark under each table. at() throws
  // out_of_range for an index past the list before anything is written to the board.
  std::array<bool, model::kNumbers + 1> killedNow{}, killedBefore{};
  std::array<bool, model::kSlots + 1> markedNow{}, markedBefore{};
  for (std::size_t i : ticked) {
    for (int n : after.at(i).members) killedNow[n] = true;
    for (int n : before.at(i).members) killedBefore[n] = true;
    for (int s : after.at(i).markedSlots) markedNow[s] = true;
    for (int s : before.at(i).markedSlots) markedBefore[s] = true;
  }
  // Only slots whose union mark differs are rewritten; a slot marked under both tables keeps its
  // state.
  for (int s = 1; s <= model::kSlots; ++s)
    if (markedNow[s] != markedBefore[s]) board.setZodiacMark(s, markedNow[s]);
  // Numbers are visited in ascending order, so killed and revived come out ascending. Example: if
  // the ticked boxes kill 01 13 under from and 02 14 under to, then 02 and 14 are killed if Live,
  // and 01 and 13 come back only if killedByFilter holds for them. A number in both unions is not
  // touched.
  for (int n = 1; n <= model::kNumbers; ++n) {
    if (killedNow[n] && !killedBefore[n]) {
      // A new member of a ticked box: killed as the box now says, unless
      // something killed it already.
      if (board.ballState(n) == BallState::Live) {
        board.setBallState(n, BallState::Killed, Writer::Filter);
        result.killed.push_back(n);
      }
    } else if (!killedNow[n] && killedBefore[n] && board.killedByFilter(n)) {
      // Killed only by the boxes under the old table, and by nothing since.
      board.setBallState(n, BallState::Live, Writer::Filter);
      result.revived.push_back(n);
    }
  }
  return result;
}

std::string tableSwitchMessage(const TableSwitch& change, const model::NumberTable& to) {
  const auto list = [](const std::vector<int>& numbers) {
    std::string s;
    for (int n : numbers) s += (s.empty() ? "" : " ") + text::twoDigits(n);
    return s;
  };
  // Starts with the new table's name, then either says nothing changed or lists the killed numbers
  // and then the revived ones, each part only when non-empty.
  std::string s = text::gbk("号码表换成") + model::tableName(to.year()) + text::gbk("：勾选的条件按新表");
  if (change.killed.empty() && change.revived.empty()) return s + text::gbk("杀的号码不变");
  s += text::gbk("杀码");
  if (!change.killed.empty()) s += text::gbk("，杀掉 ") + list(change.killed);
  if (!change.revived.empty()) s += text::gbk("，放回 ") + list(change.revived);
  return s;
}

}  // namespace corvanta::board
