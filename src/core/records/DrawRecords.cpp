#include "records/DrawRecords.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "settings/SettingsFile.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::records {

std::string rc4(std::string_view key, std::string_view bytes) {
  // The state is kept in 32-bit cells with indices masked to 0..255: the same
  // cipher, but faster on current processors than byte cells.
  std::array<std::uint32_t, 256> s{};
  for (std::uint32_t i = 0; i < 256; ++i) s[i] = i;
  if (!key.empty()) {
    std::uint32_t j = 0;
    for (std::size_t i = 0; i < 256; ++i) {
      j = (j + s[i] + static_cast<std::uint8_t>(key[i % key.size()])) & 0xFF;
      std::swap(s[i], s[j]);
    }
  }
  std::string out(bytes.size(), '\0');
  const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
  auto* o = reinterpret_cast<std::uint8_t*>(out.data());
  std::uint32_t i = 0, j = 0;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    i = (i + 1) & 0xFF;
    const std::uint32_t si = s[i];
    j = (j + si) & 0xFF;
    const std::uint32_t sj = s[j];
    s[i] = sj;
    s[j] = si;
    o[n] = static_cast<std::uint8_t>(in[n] ^ s[(si + sj) & 0xFF]);
  }
  return out;
}

const std::string& defaultPassPhrase() {
  static const std::string p = text::gbk("2018开奖记录数据文件专用加密口令码");
  return p;
}

std::string passPhrase(const settings::SettingsFile& settings) {
  std::string p = settings.read(kPassPhraseSection, kPassPhraseKey);
  return p.empty() ? defaultPassPhrase() : p;
}

DrawRecordStore::DrawRecordStore(std::initializer_list<std::string_view> lines) {
  for (auto l : lines) push_back(l);
}

void DrawRecordStore::push_back(std::string_view line) {
  lines_.emplace_back(text_.size(), line.size());
  text_.append(line).append("\r\n");
}

DrawRecordStore DrawRecordStore::first(std::size_t count) const {
  DrawRecordStore out;
  for (std::size_t i = 0; i < count && i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

std::vector<std::string> DrawRecordStore::toVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (auto line : *this) out.emplace_back(line);
  return out;
}

DrawRecordStore DrawRecordStore::fromText(std::string text) {
  DrawRecordStore store;
  store.text_ = std::move(text);
  const std::string_view plain = store.text_;
  store.lines_.reserve(plain.size() / 40 + 1);  // a draw line is 43 bytes and its CR LF
  std::size_t start = 0;
  while (start < plain.size()) {
    const std::size_t end = plain.find("\r\n", start);
    if (end == std::string_view::npos) {
      store.lines_.emplace_back(start, plain.size() - start);
      break;
    }
    store.lines_.emplace_back(start, end - start);
    start = end + 2;
  }
  return store;
}

DrawRecordStore splitRecordText(std::string_view plain) {
  return DrawRecordStore::fromText(std::string(text::cutAtZero(plain)));
}

DrawRecordStore decodeRecordFile(std::string_view fileBytes, std::string_view key) {
  std::string plain = rc4(key, fileBytes);
  plain.resize(text::cutAtZero(plain).size());
  return DrawRecordStore::fromText(std::move(plain));
}

namespace {
// The file's bytes in one sized read (the page reads the whole file on every
// load, and a long history is megabytes); nothing for a missing, unreadable
// or empty file.
std::string readWhole(const std::filesystem::path& file) {
  if (!text::fileExists(file)) return {};
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return {};
  return bytes;
}
}  // namespace

DrawRecordStore loadDrawRecords(const std::filesystem::path& file, std::string_view key) {
  const std::string bytes = readWhole(file);
  if (bytes.empty()) return {};
  return decodeRecordFile(bytes, key);
}

namespace {

// The date of a whole line as a count of days, to see jumps of years.
long dayNumber(std::string_view date) {
  const int y = numberValue(date.substr(0, 4)), m = numberValue(date.substr(4, 2)), d = numberValue(date.substr(6, 2));
  return y * 372L + m * 31L + d;  // monotone in the date, which is all that is needed
}

// Whether `b` may follow `a` in a history kept oldest first: its period key
// and its date neither go back nor leap ahead by years. Periods restart each
// year, so the key (year, then period) grows by the year's draws.
constexpr long kYearDays = 372;
OrderBreak::Kind followsKind(std::string_view a, std::string_view b, bool& ok) {
  ok = true;
  const std::string_view ka = periodKey(a), kb = periodKey(b);
  const long da = dayNumber(drawDate(a)), db = dayNumber(drawDate(b));
  if (kb <= ka || db < da) {
    ok = false;
    return OrderBreak::Kind::Backwards;
  }
  const int ya = numberValue(ka.substr(0, 4)), yb = numberValue(kb.substr(0, 4));
  if (yb - ya > 1 || db - da > kYearDays) {
    ok = false;
    return OrderBreak::Kind::Jump;
  }
  return OrderBreak::Kind::Backwards;
}

bool follows(std::string_view a, std::string_view b) {
  bool ok = true;
  followsKind(a, b, ok);
  return ok;
}

}  // namespace

LoadedRecords loadRecordLines(const DrawRecordStore& lines) {
  LoadedRecords loaded;
  RecordFileReport& r = loaded.report;
  std::vector<std::size_t> wholeLine;  // the file's line number of each kept draw
  wholeLine.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty()) continue;
    if (isWholeDrawLine(line)) {
      loaded.store.push_back(line);
      wholeLine.push_back(i + 1);
      continue;
    }
    ++r.brokenLines;
    if (r.firstBroken.size() < kReportedLines) r.firstBroken.push_back(i + 1);
    r.endsTorn = i + 1 == lines.size();
  }
  r.draws = loaded.store.size();
  loaded.damaged = r.draws == 0 && r.brokenLines > 0;
  if (loaded.damaged) return loaded;

  // A single line out of step with both neighbours, while they agree with
  // each other, is the one to check: the line after it is not flagged too.
  const DrawRecordStore& s = loaded.store;
  for (std::size_t i = 1; i < s.size(); ++i) {
    bool ok = true;
    const auto kind = followsKind(s[i - 1], s[i], ok);
    if (ok) continue;
    ++r.orderBreakCount;
    if (r.orderBreaks.size() < kReportedLines)
      r.orderBreaks.push_back({wholeLine[i], std::string(periodKey(s[i])), kind});
    if (i + 1 < s.size() && !follows(s[i], s[i + 1]) && follows(s[i - 1], s[i + 1])) ++i;
  }
  return loaded;
}

LoadedRecords loadRecordBytes(std::string_view fileBytes, std::string_view key) {
  if (fileBytes.empty()) return {};
  LoadedRecords loaded = loadRecordLines(decodeRecordFile(fileBytes, key));
  // Bytes that decrypt to nothing at all (a zero byte first) are no history either.
  loaded.damaged = loaded.store.empty();
  return loaded;
}

bool isDamagedRecordFile(std::string_view fileBytes, std::string_view key) {
  return loadRecordBytes(fileBytes, key).damaged;
}

LoadedRecords readDrawRecordFile(const std::filesystem::path& file, std::string_view key) {
  return loadRecordBytes(readWhole(file), key);
}

namespace {
// Bytes `first`..`last` (1-based, inclusive), cut at the end of the line.
std::string_view bytesAt(std::string_view line, std::size_t first, std::size_t last) {
  if (line.size() < first) return {};
  return line.substr(first - 1, last - first + 1);
}
bool allDigits(std::string_view s, std::size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}
}  // namespace

std::string_view periodKey(std::string_view line) { return bytesAt(line, 1, 7); }
std::string_view periodNumber(std::string_view line) { return bytesAt(line, 5, 7); }
std::string_view drawDate(std::string_view line) { return bytesAt(line, 9, 16); }
std::string_view dateYear(std::string_view line) { return bytesAt(line, 9, 12); }
std::string_view dateMonthDay(std::string_view line) { return bytesAt(line, 13, 16); }
std::string_view regularNumbersInDrawOrder(std::string_view line) { return bytesAt(line, 18, 34); }
std::string_view regularNumber(std::string_view line, int k) {
  if (k < 1 || k > 6) return {};
  const std::size_t first = 18 + 3 * static_cast<std::size_t>(k - 1);
  return bytesAt(line, first, first + 1);
}
std::string_view specialNumber(std::string_view line) { return bytesAt(line, 36, 37); }
std::string_view specialZodiac(std::string_view line) { return bytesAt(line, 39, 40); }
std::string_view specialElement(std::string_view line) { return line.size() < 2 ? line : line.substr(line.size() - 2); }

int numberValue(std::string_view field) {
  int v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
  }
  return v;
}

bool isWellFormedDrawLine(std::string_view line) {
  if (line.size() < 43) return false;
  if (!allDigits(periodKey(line), 7) || !allDigits(drawDate(line), 8)) return false;
  for (int k = 1; k <= 6; ++k)
    if (!allDigits(regularNumber(line, k), 2)) return false;
  return allDigits(specialNumber(line), 2);
}

namespace {
// A GBK double-byte character: a lead byte 0x81-0xFE and a trail byte 0x40-0xFE other than 0x7F.
bool isGbkCharacter(std::string_view s) {
  if (s.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(s[0]);
  const auto trail = static_cast<unsigned char>(s[1]);
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}
bool isBallNumber(std::string_view field) {
  const int v = numberValue(field);
  return v >= 1 && v <= 49;
}
}  // namespace

bool isWholeDrawLine(std::string_view line) {
  if (!isWellFormedDrawLine(line) || !isBallNumber(specialNumber(line))) return false;
  for (int k = 1; k <= 6; ++k)
    if (!isBallNumber(regularNumber(line, k))) return false;
  return isGbkCharacter(specialZodiac(line)) && isGbkCharacter(specialElement(line));
}

bool hasWellFormedDrawLine(const DrawRecordStore& store) {
  for (const auto& line : store)
    if (isWellFormedDrawLine(line)) return true;
  return false;
}

}  // namespace corvanta::records
