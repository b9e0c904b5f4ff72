/*
 * Converts GBK text character by character for the statistics counter. Simplification looks up
 * each two-byte code in a 65536-entry table that is built once on first use, and writes the result
 * back at the same position. The full-width conversion folds chosen A3xx and A1xx codes into
 * single ASCII bytes and compacts the string as it goes. hasFullWidthForms tests the same codes
 * without changing anything. The copying forms copy the input and call the in-place ones.
 */
#include "stats/TextForms.h"

#include <array>
#include <cstdint>
#include <memory>

#include "text/Gbk.h"

namespace corvanta::stats {
namespace {

using Table = std::array<std::uint16_t, 65536>;

// (code, code of its simplified form) for the two-byte GBK characters that
// have one, made at build time from ICU's traditional-to-simplified
// transliterator (see tablegen/).
constexpr std::uint16_t kSimplified[][2] = {
#include "SimplifiedTable.inc"
};

// The table of two-byte GBK characters: code -> code of its simplified form
// (itself when it has none).
std::unique_ptr<Table> buildTable() {
  auto table = std::make_unique<Table>();
  // Every code first maps to itself, so only the pairs listed in kSimplified change anything.
  for (std::size_t i = 0; i < table->size(); ++i) (*table)[i] = static_cast<std::uint16_t>(i);
  for (const auto& [from, to] : kSimplified) (*table)[from] = to;
  return table;
}

const Table& simplifiedTable() {
  // The table is built on the first call and kept on the heap, since it holds 128 KiB.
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
    // A lead byte that ends the text has no second byte, so it is left as it is.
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
  // `out` never gets ahead of `i`: a pair writes at most two bytes and a single byte writes one,
  // so writing in place never overwrites bytes not yet read.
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
    // Example: A3C1 gives 0xC1 - 0xA1 + 0x21 = 0x41, "A".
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
  // The text shrinks by one byte for each character that was converted.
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
    // These are the same codes fullWidthToAsciiInPlace converts, so a true result means that call
    // would change the text.
    if ((b0 == 0xA3 && b1 >= 0xA1 && b1 <= 0xFE) ||
        (b0 == 0xA1 && (b1 == 0xA1 || b1 == 0xAB || b1 == 0xEE || b1 == 0xEF)))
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
