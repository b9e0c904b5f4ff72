// The settings file: reading any file, writing one key into it and reading
// again. Input: a flag byte, then the file's bytes, a section name, a key name
// and a value, cut at the byte 0x1E. Names that no caller could pass (empty,
// broken GBK, or holding a line break, "=", "[", "]" or ";" of their own) are
// replaced by names the program uses.
//  - every other key of the file reads as before;
//  - the written key reads back as it does from a file holding only that key,
//    and exactly as written when the value is plain text;
//  - writing the same value again leaves the file as it is;
//  - the settings page's options read back as they were saved.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "memo/Memo.h"
#include "settings/Options.h"
#include "settings/SettingsFile.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace {

using corvanta::fuzz::check;
using corvanta::settings::SettingsFile;
using corvanta::text::gbk;

bool isGbkLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isGbkTrail(unsigned char c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFE); }

// Well-formed GBK without the bytes that structure the file, not starting or
// ending with a blank (names are compared with blanks around them ignored).
bool isPlainName(std::string_view s) {
  if (s.empty() || s.front() == ' ' || s.front() == '\t' || s.back() == ' ' || s.back() == '\t') return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      if (!isGbkLead(c) || i + 1 >= s.size() || !isGbkTrail(static_cast<unsigned char>(s[i + 1]))) return false;
      ++i;
    } else if (c < 0x20 || c == 0x7F || c == '=' || c == '[' || c == ']' || c == ';') {
      return false;
    }
  }
  return true;
}

// A value that reads back byte for byte: one line, no zero byte, no blanks or
// quotes around it, not longer than a value can be.
bool isPlainValue(std::string_view v) {
  if (v.size() > corvanta::settings::kMaxValueBytes) return false;
  if (v.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) return false;
  if (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t')) return false;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return false;
  return true;
}

// Names compared as loosely as the file compares them, or more: blanks around
// them ignored, ASCII letters in any case.
std::string folded(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  std::string f(s);
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return f;
}

const std::vector<std::string>& knownSections() {
  static const std::vector<std::string> v{gbk("软件设置参数"), gbk("开奖网址"), gbk("备忘录参数")};
  return v;
}
const std::vector<std::string>& knownKeys() {
  static const std::vector<std::string> v{gbk("置顶"), gbk("风格"), gbk("网址1"), gbk("字体名称")};
  return v;
}

// Section and key names that appear in the file (roughly: this only widens
// the set of keys whose values are compared), and the program's own.
void namesIn(std::string_view file, std::vector<std::string>& sections, std::vector<std::string>& keys) {
  sections = knownSections();
  keys = knownKeys();
  std::size_t start = 0;
  while (start < file.size() && sections.size() < 7) {
    auto end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.empty() && line.front() == '[') {
      const auto close = line.find(']');
      if (close != std::string_view::npos) sections.emplace_back(line.substr(1, close - 1));
    } else if (const auto eq = line.find('='); eq != std::string_view::npos && keys.size() < 10) {
      keys.emplace_back(line.substr(0, eq));
    }
  }
}

void checkPageOptions(const SettingsFile& file, unsigned flags) {
  corvanta::settings::PageOptions o;
  o.keepOnTop = flags & 1;
  o.style = (flags & 2) ? std::optional<int>((flags >> 2) & 3) : std::nullopt;
  o.zodiacArrangement = flags & 16;
  o.numberArrangement = flags & 32;
  o.numbersOnly = flags & 64;
  o.detailColumns = flags & 128;
  o.filterBrackets = !(flags & 1);
  corvanta::settings::savePageOptions(file, o);
  const auto r = corvanta::settings::readStartupOptions(file);
  check(r.keepOnTop == o.keepOnTop && r.numbersOnly == o.numbersOnly && r.detailColumns == o.detailColumns &&
            r.filterBrackets == o.filterBrackets,
        "saved check boxes read back");
  if (o.style) check(r.style == o.style, "the saved style reads back");
  if (o.zodiacArrangement || o.numberArrangement)
    check(r.zodiacArrangement == !o.numberArrangement, "the saved arrangement reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return 0;
  corvanta::fuzz::Parts in(data, size);
  const unsigned flags = in.flags();
  const std::string_view original = in.next();
  std::string section(in.next()), key(in.next());
  const std::string value(in.next());
  if (!isPlainName(section)) section = knownSections()[flags % knownSections().size()];
  if (!isPlainName(key)) key = knownKeys()[(flags >> 2) % knownKeys().size()];

  corvanta::fuzz::ScratchDir dir;
  const SettingsFile file(dir.path() / "Corvanta.ini");
  check(corvanta::text::writeFileAtomically(file.path(), original), "writing the settings file");

  std::vector<std::string> sections, keys;
  namesIn(original, sections, keys);
  std::vector<std::string> before;
  for (const auto& s : sections)
    for (const auto& k : keys) before.push_back(file.readSetting(s, k));
  (void)corvanta::settings::readStartupOptions(file);
  (void)corvanta::memo::readMemoOptions(file);

  check(file.writeSetting(section, key, value), "writing a key into a readable file");
  const std::string readBack = file.readSetting(section, key);
  std::size_t n = 0;
  for (const auto& s : sections)
    for (const auto& k : keys) {
      const std::string& was = before[n++];
      if (folded(s) == folded(section) && folded(k) == folded(key)) continue;
      check(file.readSetting(s, k) == was, "writing one key keeps every other key");
    }

  const auto bytes = corvanta::text::readFile(file.path());
  check(bytes.has_value(), "reading the settings file back");
  check(file.writeSetting(section, key, value) && corvanta::text::readFile(file.path()) == bytes,
        "writing the same value again changes nothing");

  const SettingsFile fresh(dir.path() / "fresh.ini");
  check(fresh.writeSetting(section, key, value), "writing a new settings file");
  check(fresh.readSetting(section, key) == readBack, "a key reads back the same from any file");
  if (isPlainValue(value)) check(readBack == value, "a plain value reads back as written");

  checkPageOptions(file, flags);
  return 0;
}
