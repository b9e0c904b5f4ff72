#pragma once
// The statistics counter: how often each number 01..49 and each class name
// occurs in a text, as the grouped report the statistics page shows.
#include <string>
#include <string_view>

namespace corvanta::model {
class NumberTable;
}

namespace corvanta::stats {

// The report of `gbkInput` (GBK, CR LF): the number section 【综合统计】, then
// the class sections whose names occur, each after one empty line.
// `filterBrackets` removes bracketed spans first (see BracketFilter.h).
// Reading stops at a zero byte, as reading the input as text does.
std::string statisticsReport(std::string_view gbkInput, bool filterBrackets);
// The same with the animals and elements of the number section expanded into
// their numbers by the given table (the report above uses the 2018 table).
std::string statisticsReport(std::string_view gbkInput, bool filterBrackets, const model::NumberTable& table);

// The same, counted in the buffer of `gbkInput`, which it takes: the text is
// not copied first (a file of megabytes read whole). The buffer is grown by
// four bytes, so room for them spares a copy.
std::string statisticsReportOf(std::string&& gbkInput, bool filterBrackets, const model::NumberTable& table);

// The group mark of a count: "〖００次〗", "〖０９次〗", "〖１０次〗", "〖１２５次〗".
std::string groupMark(long long count);

}  // namespace corvanta::stats
