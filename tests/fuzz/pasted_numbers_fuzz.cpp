// Pasted numbers: the one-pass scan against the plain substring search of
// each number's two spellings, and the four-way rule that writes the board.
// Input: a flag byte (the board's starting states), then the pasted text.
#include <array>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "board/NumberBoard.h"
#include "board/PastedNumbers.h"
#include "text/Gbk.h"

namespace {

using corvanta::board::BallState;
using corvanta::fuzz::check;

// "１２" for 12: the full-width digits A3 B0 .. A3 B9.
std::string fullWidthSpelling(int n) {
  return std::string{'\xA3', static_cast<char>(0xB0 + n / 10), '\xA3', static_cast<char>(0xB0 + n % 10)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 65536) return 0;
  corvanta::fuzz::Parts in(data, size);
  const unsigned flags = in.flags();
  const std::string_view pasted = in.rest();

  const auto found = corvanta::board::numbersFoundIn(pasted);
  const std::string_view text = corvanta::text::cutAtZero(pasted);
  check(!found[0], "there is no number 00");
  for (int n = 1; n <= 49; ++n) {
    const bool plain = corvanta::text::contains(text, corvanta::text::twoDigits(n)) ||
                       corvanta::text::contains(text, fullWidthSpelling(n));
    check(found[n] == plain, "the scan finds what a substring search of each spelling finds");
  }

  for (auto mode : {corvanta::board::PasteMode::Kill, corvanta::board::PasteMode::Keep})
    for (bool cumulative : {false, true}) {
      corvanta::board::NumberBoard board;
      std::array<BallState, 50> start{};
      for (int n = 1; n <= 49; ++n) {
        start[n] = ((flags + n * 37) >> (n % 5)) & 1 ? BallState::Killed : BallState::Live;
        board.setBallState(n, start[n]);
      }
      corvanta::board::applyPastedNumbers(board, pasted, mode, cumulative);
      const BallState onFound = mode == corvanta::board::PasteMode::Kill ? BallState::Killed : BallState::Live;
      const BallState onMissing = onFound == BallState::Killed ? BallState::Live : BallState::Killed;
      int live = 0;
      for (int n = 1; n <= 49; ++n) {
        const BallState want = found[n] ? onFound : cumulative ? start[n] : onMissing;
        check(board.ballState(n) == want, "the board follows the four-way rule");
        live += board.ballState(n) == BallState::Live;
      }
      board.updateLiveCount();
      check(board.liveCount() == live, "the live count matches the balls");
    }
  return 0;
}
