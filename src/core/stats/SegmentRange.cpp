/*
 * Reads two bounds as numbers and, when both lie in (0, 49] and differ, writes the bounds and each
 * whole number between them in order, ascending or descending, each followed by a space.
 */
#include "stats/SegmentRange.h"

#include <cmath>

#include "stats/TextForms.h"
#include "text/Gbk.h"

namespace corvanta::stats {

double boundValue(std::string_view gbkBound) {
  const std::string s = fullWidthToAscii(gbkBound);
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  double sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') sign = -1;
    ++i;
  }
  double value = 0;
  // Reading stops at the first character that is not a digit or the decimal point, so "12abc"
  // gives 12 and an empty bound gives 0.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) value = value * 10 + (s[i] - '0');
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, scale /= 10) value += (s[i] - '0') * scale;
  }
  return sign * value;
}

SegmentRange segmentRange(std::string_view first, std::string_view last) {
  SegmentRange r;
  if (first.empty() || last.empty()) return r;
  const double a = boundValue(first);
  const double b = boundValue(last);
  constexpr double eps = 1e-7;
  const bool valid = std::fabs(a - b) > eps && a - 49 <= eps && b - 49 <= eps && a > eps && b > eps;
  if (!valid) {
    r.outcome = SegmentRange::Outcome::Invalid;
    return r;
  }
  const auto p = static_cast<int>(std::trunc(a));
  const auto q = static_cast<int>(std::trunc(b));
  // A one-character bound such as "5" becomes "05".
  auto bound = [](std::string_view s) { return s.size() == 1 ? "0" + std::string(s) : std::string(s); };
  r.outcome = SegmentRange::Outcome::Ok;
  r.text = bound(first) + ' ';
  const int step = p < q ? 1 : -1;
  // Bounds 3 and 6 give the bounds with twoDigits of 4 and 5 between them; the p != q test keeps
  // 3.2 and 3.7 from looping.
  for (int n = p + step; p != q && n != q; n += step) r.text += text::twoDigits(n) + ' ';
  r.text += bound(last) + ' ';
  return r;
}

}  // namespace corvanta::stats
