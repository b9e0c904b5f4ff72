#pragma once
// The draw-record file: RC4 over GBK text, one draw per CR LF line, oldest
// first. This header holds the cipher, the loader (bytes -> lines) and the
// field accessors that cut a line at its fixed byte positions.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::settings {
class SettingsFile;
}

namespace corvanta::records {

// One text per line of the decrypted file, oldest draw first (index 0 is draw 1).
// The lines live in one buffer, so loading thousands of draws costs no more
// than one allocation for the text and one for the line table.
class DrawRecordStore {
 public:
  DrawRecordStore() = default;
  DrawRecordStore(std::initializer_list<std::string_view> lines);

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  std::string_view operator[](std::size_t i) const {
    return std::string_view(text_).substr(lines_[i].first, lines_[i].second);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  // Appends a line (views handed out before may then be invalid).
  void push_back(std::string_view line);
  // The first `count` lines.
  DrawRecordStore first(std::size_t count) const;
  std::vector<std::string> toVector() const;
  bool operator==(const DrawRecordStore& other) const { return toVector() == other.toVector(); }

  class const_iterator {
   public:
    const_iterator(const DrawRecordStore* s, std::size_t i) : s_(s), i_(i) {}
    std::string_view operator*() const { return (*s_)[i_]; }
    const_iterator& operator++() { return ++i_, *this; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }

   private:
    const DrawRecordStore* s_;
    std::size_t i_;
  };
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

 private:
  friend DrawRecordStore splitRecordText(std::string_view plain);
  friend DrawRecordStore decodeRecordFile(std::string_view fileBytes, std::string_view key);
  static DrawRecordStore fromText(std::string text);
  std::string text_;
  std::vector<std::pair<std::size_t, std::size_t>> lines_;  // offset and length in text_
};

// The record file and its backup beside the executable (UTF-8 names).
inline constexpr const char* kRecordFileName = "开奖记录.Quorr";
inline constexpr const char* kBackupFileName = "开奖记录.Quorr.bak";

// Standard RC4: key schedule over `key`, then one key stream XORed over `bytes`.
// It is its own inverse: applying it twice gives the input back.
std::string rc4(std::string_view key, std::string_view bytes);

// The pass phrase the maker's site encrypts the record file with (GBK, 34 bytes).
const std::string& defaultPassPhrase();
// Where Corvanta.ini keeps it: section 开奖记录参数, key 记录文件密钥 (UTF-8 names).
inline constexpr const char* kPassPhraseSection = "开奖记录参数";
inline constexpr const char* kPassPhraseKey = "记录文件密钥";
// The pass phrase in the settings file, or the default when none is set.
std::string passPhrase(const settings::SettingsFile& settings);

// Decrypted text -> lines: the text ends at its first zero byte; every CR LF
// ends one line (so two in a row give an empty line); what follows the last
// CR LF is a line only when it is not empty.
DrawRecordStore splitRecordText(std::string_view plain);
// Encrypted file bytes -> lines.
DrawRecordStore decodeRecordFile(std::string_view fileBytes, std::string_view key);
// Reads the file whole; a missing or unreadable file gives an empty store.
DrawRecordStore loadDrawRecords(const std::filesystem::path& file, std::string_view key);

// What the loader found in a record file besides its draws.
//
// A line that is not a whole draw line (isWholeDrawLine) is never taken as a
// draw: a file cut short ends in a torn line, a damaged one has lines of
// nonsense, and either would otherwise show a draw that never happened. Such
// lines are left out and counted here, so the user can be told. Empty lines
// carry nothing and are passed over without a word.
//
// The file has no check of its own, so a flipped byte in a period or a date
// still reads as a whole line; the order of the history catches most of
// them: draws come oldest first, so a period key or a date that goes back
// from the draw before, or jumps ahead by years, is flagged (the draw is
// kept: the file may be right and the flag only asks to check it).
struct OrderBreak {
  enum class Kind { Backwards, Jump };
  std::size_t line = 0;  // 1-based line of the file's text
  std::string period;    // the period key of that line
  Kind kind = Kind::Backwards;
};
struct RecordFileReport {
  std::size_t draws = 0;                 // whole draw lines, kept
  std::size_t brokenLines = 0;           // non-empty lines that are not whole draw lines
  std::vector<std::size_t> firstBroken;  // the 1-based numbers of the first few of them
  bool endsTorn = false;                 // the text's last line is one of them: the file ends early
  std::vector<OrderBreak> orderBreaks;   // the first few lines out of the history's order
  std::size_t orderBreakCount = 0;       // all of them
  bool complete() const { return brokenLines == 0; }
  bool inOrder() const { return orderBreakCount == 0; }
};
// How many broken lines and order breaks the report names one by one.
inline constexpr std::size_t kReportedLines = 5;

// The record file as every reader takes it (the records page, the query, the
// analysis, the backtest and corvanta-cli): only whole draw lines, in the
// file's order, with the report of what was left out or looks out of order.
// A file that has bytes but no whole draw line at all (random bytes, another
// pass phrase) is damaged: its store is empty. A file of zero bytes is an
// empty history, not a damaged one. Nothing is ever written to the file.
struct LoadedRecords {
  DrawRecordStore store;
  bool damaged = false;
  RecordFileReport report;
};
LoadedRecords readDrawRecordFile(const std::filesystem::path& file, std::string_view key);
// The same on bytes already read.
LoadedRecords loadRecordBytes(std::string_view fileBytes, std::string_view key);
// The same on lines already decrypted.
LoadedRecords loadRecordLines(const DrawRecordStore& lines);
// Whether a file's bytes hold no whole draw line (see LoadedRecords::damaged).
bool isDamagedRecordFile(std::string_view fileBytes, std::string_view key);

// Field accessors. Positions are bytes of the GBK line; a field that runs past
// the end of the line is cut there, one that starts beyond it is empty.
std::string_view periodKey(std::string_view line);                  // bytes 1-7
std::string_view periodNumber(std::string_view line);               // bytes 5-7
std::string_view drawDate(std::string_view line);                   // bytes 9-16
std::string_view dateYear(std::string_view line);                   // bytes 9-12
std::string_view dateMonthDay(std::string_view line);               // bytes 13-16
std::string_view regularNumbersInDrawOrder(std::string_view line);  // bytes 18-34
std::string_view regularNumber(std::string_view line, int k);       // k = 1..6
std::string_view specialNumber(std::string_view line);              // bytes 36-37
std::string_view specialZodiac(std::string_view line);              // bytes 39-40
std::string_view specialElement(std::string_view line);             // the last two bytes

// The leading decimal value of a field ("08" -> 8); no digits give 0.
int numberValue(std::string_view field);

// Whether a line has the draw layout: digits in the period key, the date, the
// six regular numbers and the special number, and at least 43 bytes.
bool isWellFormedDrawLine(std::string_view line);
bool hasWellFormedDrawLine(const DrawRecordStore& store);
// A whole draw line: well formed, its seven numbers 01..49, and its zodiac and
// element each one GBK character. Only such lines are read as draws.
bool isWholeDrawLine(std::string_view line);

}  // namespace corvanta::records
