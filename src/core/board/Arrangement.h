#pragma once
// The places that change with the board's arrangement besides the 61 cells:
// the copy button, the reset button and the count label move as one block.
#include "board/NumberBoard.h"
#include "model/NumberModel.h"

namespace corvanta::board {

struct CompanionLefts {
  int copyButton;   // A按钮_复制剩余号码
  int resetButton;  // A按钮_复位, always 136 right of the copy button
  int countLabel;   // A标签10
};

constexpr CompanionLefts companionLefts(Arrangement a) {
  return a == Arrangement::Zodiac ? CompanionLefts{20, 156, 272} : CompanionLefts{282, 418, 104};
}

// The same for the table in use. Number 49 stands alone in the fifth row,
// under slot 1, beside these controls; in the zodiac arrangement its column is
// that of the year's own animal. Where the places above would cover it (every
// year but those of 鸡, 狗 and 猪), the copy and reset pair and the count label
// are laid out from the left around it instead, the pair first when both then
// fit beside the board's columns, else the label first. The standard table
// (狗, column 11) keeps the places above.
CompanionLefts companionLefts(Arrangement a, const model::NumberTable& table);

// The two settings-page boxes always hold opposite values: a click on either
// (its ticked state already flipped) picks the arrangement of the box that is
// ticked afterwards.
constexpr Arrangement arrangementAfterClick(bool zodiacBoxClicked, bool nowTicked) {
  return zodiacBoxClicked == nowTicked ? Arrangement::Zodiac : Arrangement::Number;
}

}  // namespace corvanta::board
