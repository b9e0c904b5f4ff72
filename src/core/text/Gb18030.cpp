#include "text/Gb18030.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <memory>
#include <stdexcept>

#include "text/Gbk.h"

namespace corvanta::text {
namespace {

struct ConverterDeleter {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterDeleter>;

Converter open(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  Converter c(ucnv_open(name, &status));
  if (U_FAILURE(status)) throw std::runtime_error(std::string("ICU has no converter for ") + name);
  return c;
}

std::string convert(const char* toName, const char* fromName, std::string_view in) {
  const Converter to = open(toName);
  const Converter from = open(fromName);
  std::string out(in.size() * 4 + 16, '\0');
  for (;;) {
    UErrorCode status = U_ZERO_ERROR;
    char* target = out.data();
    const char* source = in.data();
    ucnv_convertEx(to.get(), from.get(), &target, out.data() + out.size(), &source, in.data() + in.size(), nullptr,
                   nullptr, nullptr, nullptr, true, true, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(out.size() * 2, '\0');
      ucnv_reset(to.get());
      ucnv_reset(from.get());
      continue;
    }
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
  }
}

// The GB18030 bytes of what GBK reads for the single byte `b`.
const std::string& gbkSingleByte(unsigned char b) {
  static const std::string euro = convert("GB18030", "UTF-8", utf8(std::string(1, '\x80')));
  static const std::string ff = convert("GB18030", "UTF-8", utf8(std::string(1, '\xFF')));
  return b == 0x80 ? euro : ff;
}

bool isDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }

// The bytes that are no GB18030 character become escapes (see the header).
void escapeBytes(const void* context, UConverterToUnicodeArgs* args, const char* codeUnits, int32_t length,
                 UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
  const auto* gbkSingles = static_cast<const char16_t*>(context);
  constexpr int32_t kMax = 32;  // ICU hands over at most a few bytes of one broken code
  UChar out[kMax];
  int32_t n = 0;
  for (int32_t i = 0; i < length && n < kMax; ++i) {
    const auto b = static_cast<unsigned char>(codeUnits[i]);
    if (length == 1 && b == 0x80) out[n++] = gbkSingles[0];
    else if (length == 1 && b == 0xFF) out[n++] = gbkSingles[1];
    else out[n++] = static_cast<UChar>(kByteEscapeBase + b);
  }
  *err = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, out, n, 0, err);
}

// Escapes become their bytes again; any other lone surrogate the
// replacement character.
void unescapeBytes(const void*, UConverterFromUnicodeArgs* args, const UChar* codeUnits, int32_t length, UChar32,
                   UConverterCallbackReason reason, UErrorCode* err) {
  if (reason > UCNV_IRREGULAR) return;
  static constexpr char kReplacement[] = "\x84\x31\xA4\x37";  // U+FFFD in GB18030
  std::string out;
  for (int32_t i = 0; i < length; ++i) {
    const UChar c = codeUnits[i];
    if (c >= kByteEscapeBase && c <= kByteEscapeBase + 0xFF) out += static_cast<char>(c - kByteEscapeBase);
    else out.append(kReplacement, 4);
  }
  *err = U_ZERO_ERROR;
  ucnv_cbFromUWriteBytes(args, out.data(), static_cast<int32_t>(out.size()), 0, err);
}

// What GBK reads for the single bytes 0x80 and 0xFF, as UTF-16.
const char16_t* gbkSingleBytesUtf16() {
  static const std::u16string singles = [] {
    std::u16string s;
    for (const char b : {'\x80', '\xFF'}) {
      const std::string u = utf8(std::string(1, b));
      UChar buf[4];
      int32_t n = 0;
      UErrorCode status = U_ZERO_ERROR;
      u_strFromUTF8(buf, 4, &n, u.data(), static_cast<int32_t>(u.size()), &status);
      s += U_SUCCESS(status) && n == 1 ? static_cast<char16_t>(buf[0])
                                       : char16_t(kByteEscapeBase + static_cast<unsigned char>(b));
    }
    return s;
  }();
  return singles.data();
}

}  // namespace

std::u16string memoTextFromBytes(std::string_view bytes) {
  const Converter c = open("GB18030");
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setToUCallBack(c.get(), escapeBytes, gbkSingleBytesUtf16(), nullptr, nullptr, &status);
  // Every byte gives at most one UTF-16 unit (four give two at most).
  std::u16string out(bytes.size() + 1, u'\0');
  UChar* target = reinterpret_cast<UChar*>(out.data());
  const char* source = bytes.data();
  ucnv_toUnicode(c.get(), &target, target + out.size(), &source, bytes.data() + bytes.size(), nullptr, true, &status);
  if (U_FAILURE(status)) throw std::runtime_error("GB18030 decoding failed");
  out.resize(static_cast<std::size_t>(target - reinterpret_cast<UChar*>(out.data())));
  return out;
}

std::string memoBytesFromText(std::u16string_view text) {
  const Converter c = open("GB18030");
  UErrorCode status = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c.get(), unescapeBytes, nullptr, nullptr, nullptr, &status);
  // At most four bytes for every UTF-16 unit.
  std::string out(text.size() * 4 + 16, '\0');
  char* target = out.data();
  const UChar* source = reinterpret_cast<const UChar*>(text.data());
  ucnv_fromUnicode(c.get(), &target, out.data() + out.size(), &source, source + text.size(), nullptr, true, &status);
  if (U_FAILURE(status)) throw std::runtime_error("GB18030 encoding failed");
  out.resize(static_cast<std::size_t>(target - out.data()));
  return out;
}

std::string gb18030(std::string_view utf8Text) { return convert("GB18030", "UTF-8", utf8Text); }

std::string utf8FromGb18030(std::string_view bytes) {
  bytes = cutAtZero(bytes);
  // GB18030 has no single bytes 0x80 and 0xFF; they are swapped for the
  // GB18030 form of their GBK meaning, stepping over whole characters so the
  // second byte of a pair is never touched.
  std::string in;
  in.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    std::size_t len = 1;
    if (b == 0x80 || b == 0xFF) {
      in += gbkSingleByte(b);
      ++i;
      continue;
    }
    if (b > 0x80 && i + 1 < bytes.size()) {
      const bool four = isDigit(static_cast<unsigned char>(bytes[i + 1])) && i + 3 < bytes.size();
      len = four ? 4 : 2;
    }
    in.append(bytes.substr(i, len));
    i += len;
  }
  return convert("UTF-8", "GB18030", in);
}

}  // namespace corvanta::text
