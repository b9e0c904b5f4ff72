#pragma once
// The record query: which draws match a query text, the draw after each
// match, and the lines it feeds to the statistics counter.
#include <string>
#include <string_view>
#include <vector>

#include "records/DrawRecords.h"

namespace corvanta::records {

enum class QueryKind { None, Special, Period, Position, Year, MonthDay };

struct RecordQuery {
  QueryKind kind = QueryKind::None;
  int position = 0;   // 1..6 for a position query
  std::string value;  // the bytes a field must equal
};

// The query text as typed (GBK, no trimming): 2 bytes a special number,
// 3 a period number, 4 "p1".."p6" and a number, a year beginning 19 or 20,
// or else a month and day; anything else matches nothing.
RecordQuery parseQuery(std::string_view text);
bool matches(const RecordQuery& q, std::string_view line);
// Whether `next` is the period after `match`: its period number is the match's
// plus one, three digits, 999 wrapping to 000.
bool isNextPeriod(std::string_view match, std::string_view next);
// The statistics line for the draw after a match ("08 双 小 合双 合大 大尾 " and
// CR LF), or empty when the query kind feeds nothing or the number is 0.
std::string feedLine(const RecordQuery& q, std::string_view nextLine);

struct QueryOptions {
  bool showNext = false;  // G选择框_同时显示下一期开奖记录
  bool feed = false;      // G选择框_加入统计
};

struct QueryRow {
  int index;    // 0-based index into the store
  bool isNext;  // the draw after a match
};

struct QueryResult {
  std::vector<QueryRow> rows;
  std::vector<std::string> feedLines;  // each ends in CR LF
  bool clearFeedInput = false;         // the feed box was ticked when the query began
  QueryOptions optionsAfter;           // the check boxes as the query leaves them
  bool greenOddRows = false;           // alternating green/white instead of all white
};

QueryResult runRecordQuery(const DrawRecordStore& store, std::string_view text, QueryOptions options);

}  // namespace corvanta::records
