/*
 * Turns a typed query text into a kind and the bytes a field must equal, then walks the store in
 * order and lists each matching draw. After a match it can also list the draw of the following
 * period. runRecordQuery drives the other functions: parseQuery once, matches on each line,
 * isNextPeriod to accept the neighbour, and feedLine to build its statistics text.
 */
#include "records/RecordQuery.h"

#include <cstdio>

#include "text/Gbk.h"

namespace corvanta::records {

RecordQuery parseQuery(std::string_view text) {
  RecordQuery q;
  q.value = std::string(text);
  // Only the byte length picks the kind. A 4-byte text starting with 'p' whose second byte is not
  // 1..6 keeps kind None and matches nothing.
  if (text.size() == 2) {
    q.kind = QueryKind::Special;
  } else if (text.size() == 3) {
    q.kind = QueryKind::Period;
  } else if (text.size() == 4) {
    if (text[0] == 'p') {
      if (text[1] >= '1' && text[1] <= '6') {
        q.kind = QueryKind::Position;
        q.position = text[1] - '0';
        // "p312" becomes position 3 with value "12", the bytes compared with the third regular
        // number.
        q.value = std::string(text.substr(2));
      }
    } else if (text.substr(0, 2) == "19" || text.substr(0, 2) == "20") {
      q.kind = QueryKind::Year;
    } else {
      q.kind = QueryKind::MonthDay;
    }
  }
  return q;
}

bool matches(const RecordQuery& q, std::string_view line) {
  switch (q.kind) {
    case QueryKind::Special: return specialNumber(line) == q.value;
    case QueryKind::Period: return periodNumber(line) == q.value;
    case QueryKind::Position: return regularNumber(line, q.position) == q.value;
    case QueryKind::Year: return dateYear(line) == q.value;
    case QueryKind::MonthDay: return dateMonthDay(line) == q.value;
    case QueryKind::None: break;
  }
  return false;
}

bool isNextPeriod(std::string_view match, std::string_view next) {
  char expected[8];
  // "041" expects "042" and "999" wraps to "000". The three-digit padding lets the bytes be
  // compared with the stored period text.
  std::snprintf(expected, sizeof expected, "%03d", (numberValue(periodNumber(match)) + 1) % 1000);
  return periodNumber(next) == expected;
}

std::string feedLine(const RecordQuery& q, std::string_view nextLine) {
  std::string_view number;
  if (q.kind == QueryKind::Special) number = specialNumber(nextLine);
  else if (q.kind == QueryKind::Position) number = regularNumber(nextLine, q.position);
  else return {};
  const int v = numberValue(number);
  if (v == 0) return {};
  auto digit = [&](std::size_t i) {
    return i < number.size() && number[i] >= '0' && number[i] <= '9' ? number[i] - '0' : 0;
  };
  // t is the last digit and s the digit sum. For "08": v 8 gives 双 and 小, s 8 gives 合双 and 合大, and
  // t 8 gives 大尾.
  const int t = digit(1), s = digit(0) + digit(1);
  std::string line(number);
  line += ' ';
  line += text::gbk(v % 2 == 1 ? "单 " : "双 ");
  line += text::gbk(v > 24 ? "大 " : "小 ");
  line += text::gbk(s % 2 == 1 ? "合单 " : "合双 ");
  line += text::gbk(s > 6 ? "合大 " : "合小 ");
  line += text::gbk(t > 4 ? "大尾 \r\n" : "小尾 \r\n");
  return line;
}

QueryResult runRecordQuery(const DrawRecordStore& store, std::string_view text, QueryOptions options) {
  const RecordQuery q = parseQuery(text);
  QueryResult r;
  // A year lists whole years: neither the following draws nor the feed apply.
  if (q.kind == QueryKind::Year) options = {};
  // This is read after the year reset, so a year query never asks to clear the feed box.
  r.clearFeedInput = options.feed;
  const std::size_t n = store.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Period numbers and dates are not single numbers: nothing to feed.
    if (q.kind == QueryKind::Period || q.kind == QueryKind::MonthDay) options.feed = false;
    if (!matches(q, store[i])) continue;
    r.rows.push_back({static_cast<int>(i), false});
    if (!options.showNext) continue;
    r.greenOddRows = true;
    if (i + 1 == n) break;
    // A match whose following line is not the next period gets no extra row, so a gap in the
    // history adds no unrelated draw.
    if (!isNextPeriod(store[i], store[i + 1])) continue;
    r.rows.push_back({static_cast<int>(i + 1), true});
    if (options.feed) {
      std::string line = feedLine(q, store[i + 1]);
      if (!line.empty()) r.feedLines.push_back(std::move(line));
    }
  }
  r.optionsAfter = options;
  return r;
}

}  // namespace corvanta::records
