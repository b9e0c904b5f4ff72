#pragma once
// The 120 attribute kill filters of the picking board. Each filter is a check
// box bound to one number class: ticking it kills every member of the class,
// clearing it brings every member back to Live. Thirty filters whose class is
// made of whole zodiac slots also mark those slots' zodiac buttons.
// The writes are unconditional: the board shows the last write to each cell.
//
// The zodiac and element filters depend on the number table in use: the
// filters of a table carry that table's members and marked slots. The forms
// without a table are those of the standard table (2018).
#include <string>
#include <string_view>
#include <vector>

#include "board/NumberBoard.h"

namespace corvanta::model {
class NumberTable;
}

namespace corvanta::board {

// A group box of filters on the board page. Texts are GBK.
struct FilterGroup {
  std::string control;  // "A分组框2"
  std::string caption;  // "杀大小尾、尾数"
};

struct KillFilter {
  std::string control;           // check box name, "A选择框_红波" (GBK)
  std::string caption;           // check box caption (GBK)
  std::string className;         // the NumberClass it kills (GBK)
  int group = 0;                 // index into filterGroups()
  std::vector<int> markedSlots;  // zodiac slots it marks, ascending; empty for most
  std::vector<int> members;      // the numbers it kills: its class in the filter's table, ascending
};

// The 13 group boxes in the order of the form.
const std::vector<FilterGroup>& filterGroups();
// The 120 filters, group by group, each group in the order of the form.
// With a table, the filters of that table's year (built once per year and kept;
// safe from several threads): the same boxes in the same order, with the
// members and marked slots of that year.
const std::vector<KillFilter>& killFilters();
const std::vector<KillFilter>& killFilters(const model::NumberTable& table);
// A filter by its check box name (GBK), or nullptr.
const KillFilter* findKillFilter(std::string_view gbkControl);
const KillFilter* findKillFilter(std::string_view gbkControl, const model::NumberTable& table);

// The click of a filter's check box, whose ticked state the click has already
// flipped to `ticked`: marks (or releases) its slots and kills (or revives)
// every member of its class (in the filter's own table).
void applyKillFilter(NumberBoard& board, const KillFilter& filter, bool ticked);

// Another number table while boxes are ticked (`ticked`: indexes into the
// filter list): each ticked box now kills its members under `to` and marks
// its slots under `to`. A ball that only the boxes killed under `from` (its
// last write was a filter's) comes back; balls killed by hand (one by one, by
// a zodiac button, by pasted numbers) stay as they are, and so does a ball a
// box holds under both tables. What changed, ascending.
struct TableSwitch {
  std::vector<int> killed;
  std::vector<int> revived;
};
TableSwitch switchKillFilterTable(NumberBoard& board, const std::vector<std::size_t>& ticked,
                                  const model::NumberTable& from, const model::NumberTable& to);
// The one message line that says it, GBK: "号码表换成2026年（马年）号码表：
// 勾选的条件按新表杀码，杀掉 01 13，放回 02 14" (or "…杀的号码不变").
std::string tableSwitchMessage(const TableSwitch& change, const model::NumberTable& to);

}  // namespace corvanta::board
