#pragma once
// The segment range of the statistics page: two typed bounds become a run of
// consecutive numbers appended to the statistics input ("3" and "7" give
// "03 04 05 06 07 "). GBK bytes in and out.
#include <string>
#include <string_view>

namespace corvanta::stats {

struct SegmentRange {
  enum class Outcome { Missing, Invalid, Ok };
  Outcome outcome = Outcome::Missing;
  std::string text;  // what to append when Ok
};

// The leading decimal number of a bound, its full-width characters read as
// ASCII first; 0 when it has none.
double boundValue(std::string_view gbkBound);

// Missing when either bound is empty; Invalid unless both lie in (0, 49] and
// differ (all within 1e-7); else the first bound as typed, the numbers strictly
// between the integer parts of the bounds walking from the first toward the
// second, and the last bound as typed, each followed by one space. A bound of
// one byte gets a "0" in front.
SegmentRange segmentRange(std::string_view gbkFirst, std::string_view gbkLast);

}  // namespace corvanta::stats
