/*
 * Turns a date into a prediction text. dateProduct multiplies year, month and day as doubles.
 * seedValue shifts that product by one rule's offset and reduces it by the rule's modulus, and
 * predictFor sends the eleven seeds, in kSeedRules order, to the parity, size, head, tail and
 * zodiac-slot mappers. predictionText then writes the result as GBK lines under a title and site
 * line given by the caller. Nothing is kept between calls, so one date always gives the same text.
 */
#include "predict/Prediction.h"

#include <cmath>

#include "text/DateTime.h"
#include "text/Gbk.h"

namespace corvanta::predict {

// Example: 2018-08-15 gives 2018 x 8 = 16144, then x 15 = 242160, a product small enough to be
// exact in a double.
double dateProduct(int year, int month, int day) {
  double p = static_cast<double>(year) * static_cast<double>(month);
  return p * static_cast<double>(day);
}

int seedValue(double product, SeedRule rule) {
  // trunc drops any fraction before the modulus; the example 242160 with rule {63, 159} gives
  // 242223 mod 159 = 66.
  const long long v = static_cast<long long>(std::trunc(product + rule.offset));
  long long g = v % rule.modulus;
  if (g < 0) g += rule.modulus;  // only for dates before year 1, which the control never holds
  return static_cast<int>(g);
}

std::array<int, 11> seedValues(int year, int month, int day) {
  const double p = dateProduct(year, month, day);
  std::array<int, 11> g{};
  // Seed i always uses rule i, so the index ranges in predictFor (0, 1, 2-4, 5-7, 8-10) depend on
  // the order of kSeedRules.
  for (std::size_t i = 0; i < kSeedRules.size(); ++i) g[i] = seedValue(p, kSeedRules[i]);
  return g;
}

std::string parityText(int seed) {
  static const std::string odd = text::gbk("单"), even = text::gbk("双");
  return seed % 2 != 0 ? odd : even;
}

std::string sizeText(int seed) {
  static const std::string big = text::gbk("大"), small = text::gbk("小");
  return seed % 49 > 24 ? big : small;
}

int headDigit(int seed) { return seed % 5; }
int tailDigit(int seed) { return seed % 10; }

int zodiacSlot(int seed) {
  const int s = seed % 12;
  // Residue 0 is written as 12, so slots run 1..12: seed 24 gives 12, seed 25 gives 1.
  return s == 0 ? 12 : s;
}

Prediction predictFor(int year, int month, int day) {
  const auto g = seedValues(year, month, day);
  Prediction p;
  p.year = year;
  p.month = month;
  p.day = day;
  p.parity = parityText(g[0]);
  p.size = sizeText(g[1]);
  for (int i = 0; i < 3; ++i) {
    p.heads[i] = headDigit(g[2 + i]);
    p.tails[i] = tailDigit(g[5 + i]);
    p.zodiacSlots[i] = zodiacSlot(g[8 + i]);
  }
  return p;
}

std::string siteLine(const std::string& siteAddress) { return text::gbk("官方网站：") + siteAddress; }

std::string predictionText(const Prediction& p, const std::string& gbkTitle, const std::string& gbkSiteLine) {
  // kTails, kSlots and kEnd each open with the unit of the line before (头, 尾, 肖), which closes
  // that line after its trailing space.
  static const std::string kTime = text::gbk("\r\n预测时间："), kParity = text::gbk("\r\n预测单双："),
                           kSize = text::gbk("\r\n预测大小："), kHeads = text::gbk("\r\n预测杀头："),
                           kTails = text::gbk("头\r\n预测杀尾："), kSlots = text::gbk("尾\r\n预测杀肖："),
                           kEnd = text::gbk("肖\r\n\r\n声明：仅供娱乐研究。\r\n\r\n");
  std::string heads, tails, slots;
  for (int i = 0; i < 3; ++i) {
    heads += std::to_string(p.heads[i]) + ' ';
    tails += std::to_string(p.tails[i]) + ' ';
    // Zodiac slots are padded to two digits (03), while heads and tails stay single digits; every
    // item, the last included, is followed by a space.
    slots += text::twoDigits(p.zodiacSlots[i]) + ' ';
  }
  // The time of day is zero because a prediction carries only a date.
  const text::LocalDateTime date{p.year, p.month, p.day, 0, 0, 0};
  return "\r\n" + gbkTitle + "\r\n" + gbkSiteLine + kTime + text::dateText(date) + kParity + p.parity + kSize + p.size +
         kHeads + heads + kTails + tails + kSlots + slots + kEnd;
}

}  // namespace corvanta::predict
