/*
 * Builds the copy text of the Live balls from the board's cells. copyFormat picks a layout, and
 * remainingNumbersText writes the caption and site line, then either every Live number on one line
 * or one line per slot from slotText headed by the table's animal, then the count and a bracketed
 * timestamp. The count comes from countLive at the moment of the call, not from the board's stored
 * liveCount.
 */
#include "board/RemainingNumbers.h"

#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {

// One line per slot, headed by the animal the table puts in it: in the zodiac
// order the animals run 鼠 牛 虎 … 猪, in the number order the slots 1..12.
// (With the 2018 table: 鼠 is slot 11 and 猪 slot 12; slot 1 is 狗.)
std::string slotLines(const NumberBoard& board, CopyFormat format, const model::NumberTable& table) {
  const std::string colon = text::gbk("：");
  std::string s;
  for (int i = 0; i < model::kSlots; ++i) {
    // Line breaks go only between slot lines, so the caller adds the break after the last one.
    if (i > 0) s += "\r\n";
    // ZodiacOrder takes the slot of the table's i-th animal; NumberOrder takes slot i + 1.
    const int slot = format == CopyFormat::ZodiacOrder ? table.slotOfAnimal(i) : i + 1;
    s += model::animalName(table.animalOfSlot(slot)) + colon + slotText(board, slot);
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
  for (int n : model::numbersOfSlot(slot))
    s += board.ballState(n) == BallState::Live ? text::twoDigits(n) + " " : "   ";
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
  // Each Live test adds 1 as a bool.
  for (int n = 1; n <= model::kNumbers; ++n) live += board.ballState(n) == BallState::Live;
  return live;
}

std::string remainingNumbersText(const NumberBoard& board, CopyFormat format, const CopyHeader& header,
                                 const text::LocalDateTime& now) {
  // Without a table, the slot lines take their animals from the standard table.
  return remainingNumbersText(board, format, header, now, model::standardTable());
}

std::string remainingNumbersText(const NumberBoard& board, CopyFormat format, const CopyHeader& header,
                                 const text::LocalDateTime& now, const model::NumberTable& table) {
  const int live = countLive(board);
  const std::string stamp = text::gbk("【") + text::dashedDateTimeText(now) + text::gbk("】") + "\r\n";
  std::string s = "\r\n" + header.caption + "\r\n" + header.siteLine + "\r\n\r\n";
  if (format == CopyFormat::NumbersOnly) {
    // With 03, 15 and 40 Live this reads "挑码结果：03 15 40 (共" then a full-width 3 then "码)". The
    // blank before "(共" is the last number's trailing blank.
    s += text::gbk("挑码结果：") + liveNumbersText(board) + text::gbk("(共") + text::fullWidthNumber(live) +
         text::gbk("码)") + "\r\n\r\n" + stamp;
    return s;
  }
  s += slotLines(board, format, table);
  s += "\r\n\r\n" + text::gbk("号码数：") + std::to_string(live) + text::gbk("码") + "\r\n\r\n" + stamp;
  return s;
}

}  // namespace corvanta::board
