#pragma once
// The words the statistics counter knows: the 115 class tokens that the number
// section expands into numbers (in the order they are expanded), and the twenty
// class sections of the report with the texts each deletes and counts.
// Every text here is GBK bytes.
#include <cstddef>
#include <string>
#include <vector>

namespace corvanta::model {
class NumberTable;
}

namespace corvanta::stats {

struct Expansion {
  std::string token;         // as the input spells it, e.g. "红", "1合"
  std::vector<int> members;  // the numbers it stands for, ascending
};

// The 115 tokens, in expansion order: every token comes before any shorter token
// it contains ("红单" before "红" and "单", "11合" before "1合").
const std::vector<Expansion>& expansions();
// The same tokens in the same order, the animals and the elements standing for
// their numbers in the given table's year (built once per year and kept).
const std::vector<Expansion>& expansions(const model::NumberTable& table);

struct ClassSection {
  std::string title;                 // heading title, e.g. "生肖统计"
  bool fullWidth = false;            // counted on the text with full-width forms made ASCII
  std::vector<std::string> deleted;  // deleted from the text first, in this order
  // Counted and then deleted before the names are counted (only 合数统计 uses it:
  // "11合" must not be counted again as "1合").
  std::vector<std::string> countedThenDeleted;
  std::vector<std::string> names;  // counted names, in display order
};

// The twenty class sections, in report order.
inline constexpr std::size_t kClassSectionCount = 20;
const std::vector<ClassSection>& classSections();

}  // namespace corvanta::stats
