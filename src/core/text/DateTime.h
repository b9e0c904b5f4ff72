#pragma once
// The local date and time as the program writes it into its texts, and the
// clock seam that supplies "now" (real in the UI, fixed in tests).
#include <string>

namespace corvanta::text {

struct LocalDateTime {
  int year = 2018, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const LocalDateTime&) const = default;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() const = 0;
};

// A clock that always answers the time it was last given.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime t = {}) : t_(t) {}
  LocalDateTime now() const override { return t_; }
  void set(LocalDateTime t) { t_ = t; }

 private:
  LocalDateTime t_;
};

// "2018年2月16日13时5分9秒": the date without leading zeros, then the time down
// to its last non-zero field (seconds, else minutes, else hours, else nothing).
// GBK bytes.
std::string dateTimeText(const LocalDateTime& t);
// "2018年2月16日" (GBK).
std::string dateText(const LocalDateTime& t);
// The date-time text with 年 and 月 turned into "-", 日 into a blank, 时 and 分
// into ":" and 秒 dropped: "2018-2-16 9:5:7", "2018-2-16 9:5:" at 9:05:00,
// "2018-2-16 " at midnight. The time stamp of the board copy and the memo.
std::string dashedDateTimeText(const LocalDateTime& t);

}  // namespace corvanta::text
