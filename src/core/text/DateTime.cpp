/*
 * Builds the date and time texts from GBK unit characters. The dashed form is made from
 * dateTimeText by swapping those units, so both texts always show the same time fields.
 */
#include "text/DateTime.h"

#include "text/Gbk.h"

namespace corvanta::text {

std::string dateText(const LocalDateTime& t) {
  static const std::string nian = gbk("年"), yue = gbk("月"), ri = gbk("日");
  return std::to_string(t.year) + nian + std::to_string(t.month) + yue + std::to_string(t.day) + ri;
}

std::string dateTimeText(const LocalDateTime& t) {
  static const std::string shi = gbk("时"), fen = gbk("分"), miao = gbk("秒");
  std::string s = dateText(t);
  // A nonzero second shows all three fields even when hour or minute is zero: 0:00:09 gives
  // "0时0分9秒", while 13:05:00 stops at "13时5分".
  if (t.second != 0)
    s += std::to_string(t.hour) + shi + std::to_string(t.minute) + fen + std::to_string(t.second) + miao;
  else if (t.minute != 0) s += std::to_string(t.hour) + shi + std::to_string(t.minute) + fen;
  else if (t.hour != 0) s += std::to_string(t.hour) + shi;
  return s;
}

std::string dashedDateTimeText(const LocalDateTime& t) {
  static const std::string nian = gbk("年"), yue = gbk("月"), ri = gbk("日"), shi = gbk("时"), fen = gbk("分"),
                           miao = gbk("秒");
  std::string s = dateTimeText(t);
  // The replaced units are two-byte GBK characters and the fields only ASCII digits, so each
  // replacement hits only the unit it names.
  s = replaceAll(s, nian, "-");
  s = replaceAll(s, yue, "-");
  s = replaceAll(s, ri, " ");
  s = replaceAll(s, shi, ":");
  s = replaceAll(s, fen, ":");
  return replaceAll(s, miao, "");
}

}  // namespace corvanta::text
