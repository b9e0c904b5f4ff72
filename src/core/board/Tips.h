#pragma once
// The attribute tips: a balloon text for each kill-filter box of the board,
// each class button of the statistics page and four hint controls. Each text
// is a blue body followed by the footer (a red rule and a contact line).
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::model {
struct NumberClass;
class NumberTable;
}  // namespace corvanta::model

namespace corvanta::board {

struct TipEntry {
  std::string control;  // objectName of the control (GBK)
  std::string text;     // the whole tip: body + footer (GBK, small HTML subset)
};

// All 239 entries in the order they are registered: the 120 kill filters in
// form order, the 115 statistics class buttons, then the four hint controls.
const std::vector<TipEntry>& tipTable();
// The tips of a number table's year: the same controls in the same order, the
// animal and element tips listing that year's members under a heading that
// names the table ("2026年（马年）号码表<br>" first in the body). Built once per
// year and kept; the table of 2018 gives tipTable().
const std::vector<TipEntry>& tipTable(const model::NumberTable& table);
// The tip of a control by its name (GBK), or nullptr: most controls have none.
const TipEntry* findTip(std::string_view gbkControl);
const TipEntry* findTip(std::string_view gbkControl, const model::NumberTable& table);

// "<br><hr color=red><br>" followed by the contact line.
const std::string& tipFooter();
// "<font color=#0000FF>" + content + "</font>".
std::string tipBody(std::string_view gbkContent);
// The content line of a class tip, e.g. "0尾：10 20 30 40     (4码)" (GBK).
// A class of the standard table, or with the table the class belongs to.
std::string classTipContent(const model::NumberClass& cls);
std::string classTipContent(const model::NumberClass& cls, const model::NumberTable& table);

}  // namespace corvanta::board
