#include "settings/SettingsFile.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::settings {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (isBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Compares two GBK names, folding the case of single-byte ASCII letters only
// (the second byte of a Chinese character may look like a letter).
bool sameName(std::string_view a, std::string_view b) {
  a = trim(a);
  b = trim(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    const std::size_t len = text::charLength(a, i);
    if (len == 2) {
      if (a.compare(i, 2, b.substr(i, 2)) != 0) return false;
    } else if (lowerAscii(a[i]) != lowerAscii(b[i])) {
      return false;
    }
    i += len;
  }
  return true;
}

std::vector<std::string> lines(const std::string& data) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::string line = data.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    start = end + 1;
  }
  return out;
}

std::optional<std::string_view> sectionName(std::string_view line) {
  const auto t = trim(line);
  if (t.size() < 2 || t.front() != '[') return std::nullopt;
  const auto close = text::find(t, "]");
  if (close == std::string_view::npos) return std::nullopt;
  return t.substr(1, close - 1);
}

// The key of an entry line, or nothing for comments and lines without '='.
std::optional<std::string_view> entryKey(std::string_view line) {
  const auto t = trim(line);
  if (t.empty() || t.front() == ';') return std::nullopt;
  const auto eq = text::find(t, "=");
  if (eq == std::string_view::npos) return std::nullopt;
  return t.substr(0, eq);
}

}  // namespace

bool SettingsFile::exists() const { return text::fileExists(path_); }

std::string SettingsFile::readSetting(std::string_view section, std::string_view key) const {
  const auto data = text::readFile(path_);
  if (!data) return {};
  bool inSection = false;
  for (const auto& line : lines(*data)) {
    if (auto name = sectionName(line)) {
      inSection = sameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    auto k = entryKey(line);
    if (!k || !sameName(*k, key)) continue;
    const auto t = trim(line);
    std::string value(trim(t.substr(text::find(t, "=") + 1)));
    // A value wrapped in matching quotes is read without them.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    if (value.size() > kMaxValueBytes) {
      std::size_t cut = 0;
      while (cut < value.size() && cut + text::charLength(value, cut) <= kMaxValueBytes)
        cut += text::charLength(value, cut);
      value.resize(cut);
    }
    return std::string(text::cutAtZero(value));
  }
  return {};
}

namespace {

// Puts `key`=`value` into the lines of a profile: the key's line is replaced,
// or the entry is added at the end of its section, or a new section is added.
void putEntry(std::vector<std::string>& ls, std::string_view section, std::string_view key, std::string_view value) {
  // A value is one line: a line break in it would end the entry there and
  // turn the rest into entries or sections of its own, so it is cut at the
  // first one.
  value = value.substr(0, std::min(value.find('\r'), value.find('\n')));
  const std::string entry = std::string(trim(key)) + "=" + std::string(value);

  std::optional<std::size_t> sectionLine;
  std::optional<std::size_t> lastEntry;  // last non-blank line of the section
  bool inSection = false;
  for (std::size_t i = 0; i < ls.size(); ++i) {
    if (auto name = sectionName(ls[i])) {
      if (inSection) break;  // the section ended without the key
      inSection = sameName(*name, section);
      if (inSection) {
        sectionLine = i;
        lastEntry = i;
      }
      continue;
    }
    if (!inSection) continue;
    if (!trim(ls[i]).empty()) lastEntry = i;
    if (auto k = entryKey(ls[i]); k && sameName(*k, key)) {
      ls[i] = entry;
      return;
    }
  }
  if (sectionLine) {
    ls.insert(ls.begin() + static_cast<std::ptrdiff_t>(*lastEntry + 1), entry);
  } else {
    ls.push_back("[" + std::string(trim(section)) + "]");
    ls.push_back(entry);
  }
}

}  // namespace

bool SettingsFile::writeSetting(std::string_view section, std::string_view key, std::string_view value) const {
  return writeSettings({{std::string(section), std::string(key), std::string(value)}});
}

bool SettingsFile::writeSettings(const std::vector<Entry>& entries) const {
  std::vector<std::string> ls;
  if (auto data = text::readFile(path_)) {
    ls = lines(*data);
  } else {
    // A file that is there but cannot be read is left alone rather than
    // replaced by a file holding only these keys.
    std::error_code ec;
    if (std::filesystem::exists(path_, ec) || ec) return false;
  }
  for (const auto& e : entries) putEntry(ls, e.section, e.key, e.value);
  std::string out;
  for (const auto& l : ls) out += l + "\r\n";
  return text::writeFileAtomically(path_, out);
}

std::string SettingsFile::read(std::string_view sectionUtf8, std::string_view keyUtf8) const {
  return readSetting(text::gbk(sectionUtf8), text::gbk(keyUtf8));
}

bool SettingsFile::write(std::string_view sectionUtf8, std::string_view keyUtf8, std::string_view valueGbk) const {
  return writeSetting(text::gbk(sectionUtf8), text::gbk(keyUtf8), valueGbk);
}

bool SettingsFile::readBool(std::string_view sectionUtf8, std::string_view keyUtf8) const {
  return read(sectionUtf8, keyUtf8) == trueText();
}

bool SettingsFile::writeBool(std::string_view sectionUtf8, std::string_view keyUtf8, bool value) const {
  return write(sectionUtf8, keyUtf8, value ? trueText() : falseText());
}

long long SettingsFile::readNumber(std::string_view sectionUtf8, std::string_view keyUtf8) const {
  return leadingNumber(read(sectionUtf8, keyUtf8));
}

long long SettingsFile::readNumberIn(std::string_view sectionUtf8, std::string_view keyUtf8, long long min,
                                     long long max, long long fallback) const {
  const std::string value = read(sectionUtf8, keyUtf8);
  // Blanks and a sign may precede the digits; without a digit there is no number.
  std::size_t i = 0;
  while (i < value.size() && isBlank(value[i])) ++i;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return fallback;
  const long long n = leadingNumber(value);
  return n >= min && n <= max ? n : fallback;
}

std::uint32_t SettingsFile::readColour(std::string_view sectionUtf8, std::string_view keyUtf8,
                                       std::uint32_t fallback) const {
  return static_cast<std::uint32_t>(readNumberIn(sectionUtf8, keyUtf8, 0, 0xFFFFFF, fallback));
}

const std::string& trueText() {
  static const std::string t = text::gbk("真");
  return t;
}

const std::string& falseText() {
  static const std::string f = text::gbk("假");
  return f;
}

long long leadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long long n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (n > 100000000000000LL) break;
    n = n * 10 + (s[i] - '0');
  }
  return negative ? -n : n;
}

}  // namespace corvanta::settings
