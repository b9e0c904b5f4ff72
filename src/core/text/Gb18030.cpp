#include "text/Gb18030.h"

#include <unicode/ucnv.h>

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
    ucnv_convertEx(to.get(), from.get(), &target, out.data() + out.size(), &source, in.data() + in.size(),
                   nullptr, nullptr, nullptr, nullptr, true, true, &status);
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

}  // namespace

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
