#pragma once
// Kill or keep the numbers found in a pasted text. A number 01..49 is found
// when the text holds its two ASCII digits or its two full-width digits
// anywhere: a plain substring test, so "1234" finds 12, 23 and 34 and a lone
// digit finds nothing.
#include <array>
#include <string_view>

#include "board/NumberBoard.h"

namespace corvanta::board {

enum class PasteMode { Kill, Keep };  // 杀码, 出码

// found[n] for n = 1..49 (index 0 unused). One pass over the GBK text.
std::array<bool, 50> numbersFoundIn(std::string_view gbkText);

// Writes the board as the four-way rule says:
//   cumulative, Kill: found -> Killed, others unchanged
//   cumulative, Keep: found -> Live,   others unchanged
//   fresh,      Kill: found -> Killed, others Live
//   fresh,      Keep: found -> Live,   others Killed
// Zodiac buttons are never touched.
void applyPastedNumbers(NumberBoard& board, std::string_view gbkText, PasteMode mode, bool cumulative);

}  // namespace corvanta::board
