/*
 * Tests the copied text of the numbers still live on a NumberBoard. It covers the fixed-width slot
 * texts, the three copy formats with their header and time stamp, the animal names at the start of
 * the lines, and how the two flags choose a format. The helper boards have some or all balls
 * killed. text() passes a fixed header and time and turns the GBK result into UTF-8, so expected
 * strings can be built from kHead and kStamp.
 */
#include <gtest/gtest.h>

#include "board/RemainingNumbers.h"
#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::board {
namespace {
using text::gbk;

const CopyHeader kHeader{"Corvanta2018", "SITE"};
// The stamp prints these fields without zero padding, as 2018-2-16 9:5:7.
const text::LocalDateTime kNow{2018, 2, 16, 9, 5, 7};

NumberBoard boardWithKilled(std::initializer_list<int> killed) {
  NumberBoard b;
  for (int n : killed) b.setBallState(n, BallState::Killed);
  return b;
}

NumberBoard allKilled() {
  NumberBoard b;
  for (int n = 1; n <= 49; ++n) b.setBallState(n, BallState::Killed);
  return b;
}

std::string text(const NumberBoard& b, CopyFormat f) { return text::utf8(remainingNumbersText(b, f, kHeader, kNow)); }

// The output starts with a line break, then the header's two fields on their own lines, then an
// empty line.
const std::string kHead = "\r\nCorvanta2018\r\nSITE\r\n\r\n";
const std::string kStamp = "【2018-2-16 9:5:7】\r\n";

TEST(RemainingNumbers, SlotTextsKeepTheirWidth) {
  const auto b = boardWithKilled({13, 2});
  // Every number takes three characters. Slot 1 holds 01 13 25 37 49, and the killed 13 leaves
  // three spaces, so columns stay aligned. A slot of five numbers is 15 wide and one of four is 12
  // wide.
  EXPECT_EQ(slotText(b, 1), "01    25 37 49 ");
  EXPECT_EQ(slotText(b, 2), "   14 26 38 ");
  EXPECT_EQ(slotText(b, 12), "12 24 36 48 ");
  EXPECT_EQ(slotText(allKilled(), 1), std::string(15, ' '));
  EXPECT_EQ(slotText(allKilled(), 7), std::string(12, ' '));
}

TEST(RemainingNumbers, NumbersOnlyFormat) {
  std::string all;
  for (int n = 1; n <= 49; ++n) all += text::twoDigits(n) + " ";
  // The count is written in full-width digits. Live numbers come out in ascending order whatever
  // order they were set live in, so 49 3 10 27 gives 03 10 27 49.
  EXPECT_EQ(text(NumberBoard{}, CopyFormat::NumbersOnly), kHead + "挑码结果：" + all + "(共４９码)\r\n\r\n" + kStamp);
  EXPECT_EQ(text(allKilled(), CopyFormat::NumbersOnly), kHead + "挑码结果：(共０码)\r\n\r\n" + kStamp);
  auto mixed = allKilled();
  for (int n : {49, 3, 10, 27}) mixed.setBallState(n, BallState::Live);
  EXPECT_EQ(text(mixed, CopyFormat::NumbersOnly), kHead + "挑码结果：03 10 27 49 (共４码)\r\n\r\n" + kStamp);
}

TEST(RemainingNumbers, ZodiacAndNumberOrderFormats) {
  // Nine killed numbers leave 40, which the total shows in ASCII digits. 狗 is slot 1 and is fully
  // killed, 鼠 is slot 11 and 猪 is slot 12. Zodiac order runs slot 11 down to slot 1, then slot 12;
  // number order runs slot 1 to slot 12.
  const auto mixed = boardWithKilled({1, 13, 25, 37, 49, 11, 12, 24, 30});
  const std::string zodiac =
      "鼠：   23 35 47 \r\n"
      "牛：10 22 34 46 \r\n"
      "虎：09 21 33 45 \r\n"
      "兔：08 20 32 44 \r\n"
      "龙：07 19 31 43 \r\n"
      "蛇：06 18    42 \r\n"
      "马：05 17 29 41 \r\n"
      "羊：04 16 28 40 \r\n"
      "猴：03 15 27 39 \r\n"
      "鸡：02 14 26 38 \r\n"
      "狗：               \r\n"
      "猪：      36 48 ";
  // The last slot line has no line break of its own; the tail adds the empty line and the total.
  const std::string tail = "\r\n\r\n号码数：40码\r\n\r\n" + kStamp;
  EXPECT_EQ(text(mixed, CopyFormat::ZodiacOrder), kHead + zodiac + tail);
  const std::string number =
      "狗：               \r\n"
      "鸡：02 14 26 38 \r\n"
      "猴：03 15 27 39 \r\n"
      "羊：04 16 28 40 \r\n"
      "马：05 17 29 41 \r\n"
      "蛇：06 18    42 \r\n"
      "龙：07 19 31 43 \r\n"
      "兔：08 20 32 44 \r\n"
      "虎：09 21 33 45 \r\n"
      "牛：10 22 34 46 \r\n"
      "鼠：   23 35 47 \r\n"
      "猪：      36 48 ";
  EXPECT_EQ(text(mixed, CopyFormat::NumberOrder), kHead + number + tail);

  const std::string zero = "\r\n\r\n号码数：0码\r\n\r\n" + kStamp;
  const auto none = text(allKilled(), CopyFormat::NumberOrder);
  // With every number killed, the 猪 line is its 12 spaces of padding.
  EXPECT_TRUE(none.ends_with("猪：            " + zero)) << none;
  // 20 UTF-8 bytes is 鼠： (6 bytes) plus 12 characters of numbers plus CRLF.
  EXPECT_EQ(text(NumberBoard{}, CopyFormat::ZodiacOrder).substr(kHead.size(), 20), "鼠：11 23 35 47 \r\n");
  EXPECT_TRUE(text(NumberBoard{}, CopyFormat::ZodiacOrder).ends_with("\r\n\r\n号码数：49码\r\n\r\n" + kStamp));
}

// The animal names of the lines are the captions of the zodiac buttons.
TEST(RemainingNumbers, LineNamesMatchTheZodiacButtons) {
  const auto t = remainingNumbersText(NumberBoard{}, CopyFormat::NumberOrder, kHeader, kNow);
  // kHead is all ASCII, so its size is the same in the GBK text being cut.
  const auto lines = text::split(t.substr(kHead.size()), "\r\n");
  for (int slot = 1; slot <= 12; ++slot)
    EXPECT_EQ(lines[slot - 1].substr(0, 2), model::animalName(model::animalOfSlot(slot))) << slot;
}

TEST(RemainingNumbers, FormatChoice) {
  // The first flag wins; only when it is off does the second choose zodiac or number order.
  EXPECT_EQ(copyFormat(true, true), CopyFormat::NumbersOnly);
  EXPECT_EQ(copyFormat(true, false), CopyFormat::NumbersOnly);
  EXPECT_EQ(copyFormat(false, true), CopyFormat::ZodiacOrder);
  EXPECT_EQ(copyFormat(false, false), CopyFormat::NumberOrder);
}

}  // namespace
}  // namespace corvanta::board
