/*
 * Builds the traditional-to-simplified pairs by decoding every two-byte GBK code to UTF-16 with
 * ICU, transliterating all of them together, and encoding each result back to GBK. The codes
 * vector runs parallel to the newline-separated text: the k-th line of the transliterated text
 * belongs to the k-th code pushed.
 */
#include "stats/tablegen/IcuSimplified.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>
#include <stdexcept>

#include "text/Gbk.h"

namespace corvanta::stats::tablegen {

std::vector<std::array<std::uint16_t, 2>> icuTraditionalToSimplified() {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<UConverter, void (*)(UConverter*)> conv(ucnv_open("GBK", &status), ucnv_close);
  if (U_FAILURE(status)) throw std::runtime_error("ICU has no GBK converter");
  std::unique_ptr<icu::Transliterator> tr(
      icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !tr) throw std::runtime_error("ICU has no Traditional-Simplified transliterator");

  // Every decodable two-byte character, one per line, through one transliteration.
  std::vector<std::uint16_t> codes;
  icu::UnicodeString all;
  // Leads 0x81..0xFE and trails 0x40..0xFE, with 0x7F skipped, span the GBK two-byte range.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      UChar out[4];
      status = U_ZERO_ERROR;
      // Resetting clears any state a previous failed decode left in the converter.
      ucnv_reset(conv.get());
      const int32_t n = ucnv_toUChars(conv.get(), out, 4, bytes, 2, &status);
      // Codes that decode to the replacement or substitution character, or to more than two units,
      // are not characters and get no line.
      if (U_FAILURE(status) || n < 1 || n > 2 || out[0] == 0xFFFD || out[0] == 0x1A) continue;
      codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
      all.append(out, n);
      all.append(static_cast<UChar>(u'\n'));
    }
  }
  // The newlines keep each code's text separable after the one transliteration.
  tr->transliterate(all);

  std::vector<std::array<std::uint16_t, 2>> pairs;
  int32_t start = 0;
  for (std::uint16_t code : codes) {
    const int32_t end = all.indexOf(static_cast<UChar>(u'\n'), start);
    // If fewer lines come back than codes, the remaining codes get no pair.
    if (end < 0) break;
    const icu::UnicodeString simplified = all.tempSubStringBetween(start, end);
    start = end + 1;
    char bytes[8];
    status = U_ZERO_ERROR;
    ucnv_reset(conv.get());
    const int32_t n =
        ucnv_fromUChars(conv.get(), bytes, sizeof bytes, simplified.getBuffer(), simplified.length(), &status);
    // Only a result that encodes to exactly one two-byte character is kept; a simplified form
    // needing four bytes or two characters is skipped.
    if (U_FAILURE(status) || n != 2 || !text::isLeadByte(bytes[0])) continue;
    const auto mapped =
        static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
    if (mapped != code) pairs.push_back({code, mapped});
  }
  return pairs;
}

}  // namespace corvanta::stats::tablegen
