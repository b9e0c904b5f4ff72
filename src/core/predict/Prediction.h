#pragma once
// The date-seeded prediction: every value is derived by fixed arithmetic from
// the product year x month x day, so one date always gives one text.
#include <array>
#include <string>

namespace corvanta::predict {

// The title the main window carries; the prediction text repeats it.
inline constexpr const char* kProgramTitle = "Corvanta2018";

struct SeedRule {
  int offset;   // k
  int modulus;  // M
};
// The eleven seeds in the order they are computed: parity, size, three heads,
// three tails, three zodiac slots.
inline constexpr std::array<SeedRule, 11> kSeedRules{{{63, 159},
                                                      {1, 1089},
                                                      {200, 368},
                                                      {314, 339},
                                                      {15, 372},
                                                      {83, 407},
                                                      {177, 438},
                                                      {67, 128},
                                                      {302, 395},
                                                      {19, 79},
                                                      {99, 414}}};

// The double-precision product y x m x d (y x m first).
double dateProduct(int year, int month, int day);
// trunc(P + k) mod M.
int seedValue(double product, SeedRule rule);
std::array<int, 11> seedValues(int year, int month, int day);

// The parts of a prediction, from their seed values (texts are GBK).
std::string parityText(int seed);  // 单 (odd) / 双 (even)
std::string sizeText(int seed);    // 大 when seed mod 49 > 24, else 小
int headDigit(int seed);           // seed mod 5
int tailDigit(int seed);           // seed mod 10
int zodiacSlot(int seed);          // seed mod 12, with 0 written as slot 12

struct Prediction {
  int year = 0, month = 0, day = 0;
  std::string parity, size;  // GBK
  std::array<int, 3> heads{}, tails{}, zodiacSlots{};
};
Prediction predictFor(int year, int month, int day);

// The text appended to the result box (GBK, CR LF line ends): an empty line,
// the title, the site line, the date and the five predicted lines, then the
// disclaimer framed by empty lines.
std::string predictionText(const Prediction& p, const std::string& gbkTitle, const std::string& gbkSiteLine);
// The line naming the maker's web site, e.g. "官方网站：http://127.0.0.1:18049" (GBK).
std::string siteLine(const std::string& siteAddress);

}  // namespace corvanta::predict
