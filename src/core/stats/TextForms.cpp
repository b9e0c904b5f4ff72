#include "stats/TextForms.h"

#include <unicode/translit.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

using Table = std::array<std::uint16_t, 65536>;

// The table of two-byte GBK characters: code -> code of its simplified form
// (itself when it has none). Built once from ICU's traditional-to-simplified
// transliterator over every two-byte GBK character.
std::unique_ptr<Table> buildTable() {
  auto table = std::make_unique<Table>();
  for (std::size_t i = 0; i < table->size(); ++i) (*table)[i] = static_cast<std::uint16_t>(i);

  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open("GBK", &status);
  if (U_FAILURE(status)) return table;
  std::unique_ptr<icu::Transliterator> tr(
      icu::Transliterator::createInstance("Traditional-Simplified", UTRANS_FORWARD, status));
  if (U_FAILURE(status) || !tr) {
    ucnv_close(conv);
    return table;
  }

  // Every decodable two-byte character, one per line, through one transliteration.
  std::vector<std::uint16_t> codes;
  icu::UnicodeString all;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      UChar out[4];
      status = U_ZERO_ERROR;
      ucnv_reset(conv);
      const int32_t n = ucnv_toUChars(conv, out, 4, bytes, 2, &status);
      if (U_FAILURE(status) || n < 1 || n > 2 || out[0] == 0xFFFD || out[0] == 0x1A) continue;
      codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
      all.append(out, n);
      all.append(static_cast<UChar>(u'\n'));
    }
  }
  tr->transliterate(all);

  int32_t start = 0;
  for (std::size_t k = 0; k < codes.size(); ++k) {
    const int32_t end = all.indexOf(static_cast<UChar>(u'\n'), start);
    if (end < 0) break;
    const icu::UnicodeString simplified = all.tempSubStringBetween(start, end);
    start = end + 1;
    char bytes[8];
    status = U_ZERO_ERROR;
    ucnv_reset(conv);
    const int32_t n = ucnv_fromUChars(conv, bytes, sizeof bytes, simplified.getBuffer(), simplified.length(), &status);
    if (U_FAILURE(status) || n != 2 || !text::isLeadByte(bytes[0])) continue;
    const auto mapped = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                   static_cast<unsigned char>(bytes[1]));
    (*table)[codes[k]] = mapped;
  }
  ucnv_close(conv);
  return table;
}

const Table& simplifiedTable() {
  static const std::unique_ptr<Table> table = buildTable();
  return *table;
}

}  // namespace

void simplifyInPlace(std::string& s) {
  const Table& t = simplifiedTable();
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (!text::isLeadByte(b0)) {
      ++i;
      continue;
    }
    if (i + 1 >= n) break;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const std::uint16_t mapped = t[b0 << 8 | b1];
    s[i] = static_cast<char>(mapped >> 8);
    s[i + 1] = static_cast<char>(mapped & 0xFF);
    i += 2;
  }
}

std::string toSimplified(std::string_view gbkText) {
  std::string s(gbkText);
  simplifyInPlace(s);
  return s;
}

bool fullWidthToAsciiInPlace(std::string& s) {
  const std::size_t n = s.size();
  std::size_t out = 0;
  bool changed = false;
  for (std::size_t i = 0; i < n;) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (!text::isLeadByte(b0) || i + 1 >= n) {
      s[out++] = s[i++];
      continue;
    }
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    char ascii = 0;
    if (b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) ascii = static_cast<char>(b1 - 0xA1 + 0x21);
    else if (b0 == 0xA1 && b1 == 0xA1) ascii = ' ';
    else if (b0 == 0xA1 && b1 == 0xAB) ascii = '~';
    else if (b0 == 0xA1 && (b1 == 0xEE || b1 == 0xEF)) ascii = '*';
    if (ascii) {
      s[out++] = ascii;
      changed = true;
    } else {
      s[out++] = s[i];
      s[out++] = s[i + 1];
    }
    i += 2;
  }
  s.resize(out);
  return changed;
}

bool hasFullWidthForms(std::string_view s) {
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (!text::isLeadByte(b0) || i + 1 >= n) {
      ++i;
      continue;
    }
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if ((b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) || (b0 == 0xA1 && (b1 == 0xA1 || b1 == 0xAB || b1 == 0xEE || b1 == 0xEF)))
      return true;
    i += 2;
  }
  return false;
}

std::string fullWidthToAscii(std::string_view gbkText) {
  std::string s(gbkText);
  fullWidthToAsciiInPlace(s);
  return s;
}

}  // namespace corvanta::stats
