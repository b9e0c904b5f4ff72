#include "board/RemainingNumbers.h"

#include <array>

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

struct Line {
  const char* animal;
  int slot;
};
// Slot k holds the animal of 2018 - k + 1: slot 1 狗, slot 11 鼠, slot 12 猪.
constexpr std::array<Line, 12> kZodiacOrder{{{"鼠", 11}, {"牛", 10}, {"虎", 9}, {"兔", 8}, {"龙", 7}, {"蛇", 6},
                                              {"马", 5}, {"羊", 4}, {"猴", 3}, {"鸡", 2}, {"狗", 1}, {"猪", 12}}};
constexpr std::array<Line, 12> kNumberOrder{{{"狗", 1}, {"鸡", 2}, {"猴", 3}, {"羊", 4}, {"马", 5}, {"蛇", 6},
                                              {"龙", 7}, {"兔", 8}, {"虎", 9}, {"牛", 10}, {"鼠", 11}, {"猪", 12}}};

std::string slotLines(const NumberBoard& board, const std::array<Line, 12>& order) {
  const std::string colon = text::gbk("：");
  std::string s;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0) s += "\r\n";
    s += text::gbk(order[i].animal) + colon + slotText(board, order[i].slot);
  }
  return s;
}

}  // namespace

CopyFormat copyFormat(bool numbersOnly, bool zodiacArrangement) {
  if (numbersOnly) return CopyFormat::NumbersOnly;
  return zodiacArrangement ? CopyFormat::ZodiacOrder : CopyFormat::NumberOrder;
}

std::string slotText(const NumberBoard& board, int slot) {
  std::string s;
  for (int n : model::numbersOfSlot(slot)) s += board.ballState(n) == BallState::Live ? text::twoDigits(n) + " " : "   ";
  return s;
}

std::string liveNumbersText(const NumberBoard& board) {
  std::string s;
  for (int n = 1; n <= model::kNumbers; ++n)
    if (board.ballState(n) == BallState::Live) s += text::twoDigits(n) + " ";
  return s;
}

int countLive(const NumberBoard& board) {
  int live = 0;
  for (int n = 1; n <= model::kNumbers; ++n) live += board.ballState(n) == BallState::Live;
  return live;
}

std::string remainingNumbersText(const NumberBoard& board, CopyFormat format, const CopyHeader& header,
                                 const text::LocalDateTime& now) {
  const int live = countLive(board);
  const std::string stamp = text::gbk("【") + text::dashedDateTimeText(now) + text::gbk("】") + "\r\n";
  std::string s = "\r\n" + header.caption + "\r\n" + header.siteLine + "\r\n\r\n";
  if (format == CopyFormat::NumbersOnly) {
    s += text::gbk("挑码结果：") + liveNumbersText(board) + text::gbk("(共") + text::fullWidthNumber(live) +
         text::gbk("码)") + "\r\n\r\n" + stamp;
    return s;
  }
  s += slotLines(board, format == CopyFormat::ZodiacOrder ? kZodiacOrder : kNumberOrder);
  s += "\r\n\r\n" + text::gbk("号码数：") + std::to_string(live) + text::gbk("码") + "\r\n\r\n" + stamp;
  return s;
}

}  // namespace corvanta::board
