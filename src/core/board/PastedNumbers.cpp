#include "board/PastedNumbers.h"

#include "text/Gbk.h"

namespace corvanta::board {

std::array<bool, 50> numbersFoundIn(std::string_view gbkText) {
  std::array<bool, 50> found{};
  const std::string_view s = text::cutAtZero(gbkText);
  // The digit of the character just before, by kind: ASCII digits pair only
  // with ASCII digits and full-width digits only with full-width ones.
  int prevAscii = -1, prevWide = -1;
  auto pair = [&found](int tens, int ones) {
    const int n = tens * 10 + ones;
    if (n >= 1 && n <= 49) found[n] = true;
  };
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (!text::isLeadByte(c)) {
      const int d = (c >= '0' && c <= '9') ? c - '0' : -1;
      if (d >= 0 && prevAscii >= 0) pair(prevAscii, d);
      prevAscii = d;
      prevWide = -1;
      ++i;
      continue;
    }
    // A two-byte character; "０".."９" are A3 B0 .. A3 B9.
    int d = -1;
    if (i + 1 < s.size() && c == 0xA3) {
      const auto t = static_cast<unsigned char>(s[i + 1]);
      if (t >= 0xB0 && t <= 0xB9) d = t - 0xB0;
    }
    if (d >= 0 && prevWide >= 0) pair(prevWide, d);
    prevWide = d;
    prevAscii = -1;
    i += text::charLength(s, i);
  }
  return found;
}

void applyPastedNumbers(NumberBoard& board, std::string_view gbkText, PasteMode mode, bool cumulative) {
  const auto found = numbersFoundIn(gbkText);
  const BallState onFound = mode == PasteMode::Kill ? BallState::Killed : BallState::Live;
  const BallState onMissing = mode == PasteMode::Kill ? BallState::Live : BallState::Killed;
  for (int n = 1; n <= 49; ++n) {
    if (found[n]) board.setBallState(n, onFound);
    else if (!cumulative) board.setBallState(n, onMissing);
  }
}

}  // namespace corvanta::board
