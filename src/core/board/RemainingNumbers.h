#pragma once
// The text of the numbers still Live on the board, as the copy button puts it
// on the clipboard and into the memo. Texts are GBK bytes with CR LF.
#include <string>
#include <string_view>

#include "board/NumberBoard.h"
#include "text/DateTime.h"

namespace corvanta::model {
class NumberTable;
}

namespace corvanta::board {

enum class CopyFormat {
  NumbersOnly,  // the Live numbers in ascending order
  ZodiacOrder,  // one line per zodiac slot, 鼠 牛 虎 ... 猪 (the animals' order)
  NumberOrder,  // one line per zodiac slot, slots 1..12 as the board shows them
};

// The format the page's options choose: numbers only wins over the arrangement.
CopyFormat copyFormat(bool numbersOnly, bool zodiacArrangement);

// The members of slot k in ascending order, each as two digits and a blank
// when Live or three blanks when Killed, so the columns stay aligned.
std::string slotText(const NumberBoard& board, int slot);
// The Live numbers ascending, each as two digits and a blank.
std::string liveNumbersText(const NumberBoard& board);
int countLive(const NumberBoard& board);

struct CopyHeader {
  std::string caption;   // the window caption, "Corvanta2018"
  std::string siteLine;  // the line naming the maker's site
};

// The whole copy text. The count is taken from the cells at the moment of the
// copy, so it always agrees with the numbers listed.
// The slot lines are headed by the animals of the table in use (2018 without one).
std::string remainingNumbersText(const NumberBoard& board, CopyFormat format, const CopyHeader& header,
                                 const text::LocalDateTime& now);
std::string remainingNumbersText(const NumberBoard& board, CopyFormat format, const CopyHeader& header,
                                 const text::LocalDateTime& now, const model::NumberTable& table);

}  // namespace corvanta::board
