#pragma once
// The memo kept in 备忘录.txt beside the executable: loading it, saving it
// with a dated backup of the previous file, its font options in Corvanta.ini
// and the date-time line the memo page inserts. Texts are GBK bytes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "settings/SettingsFile.h"
#include "text/DateTime.h"

namespace corvanta::memo {

// The memo text of a file's bytes: all of them. A 0x00 or 0x1A byte (a
// Ctrl-Z pasted into the memo) is part of the text like any other; cutting
// the text there would lose the rest of the memo at the next save.
std::string memoText(std::string_view fileBytes);
// "备忘录(2018年2月16日9时5分7秒--备份).txt" (a UTF-8 file name).
std::string backupFileName(const text::LocalDateTime& t);
// "\r\n【2018-2-16 9:5:7】\r\n": what the insert-date-time button appends (GBK).
std::string insertedDateTime(const text::LocalDateTime& t);

// Memo font sizes in points: a stored size outside these bounds (or none)
// reads as the default, so the memo can never be made unreadable.
inline constexpr long long kMemoFontSizeMin = 6;
inline constexpr long long kMemoFontSizeMax = 72;
inline constexpr long long kMemoFontSizeDefault = 12;

// The memo's look, kept in section 备忘录参数.
struct MemoFont {
  std::string face;                       // GBK; empty before the first choice
  long long size = kMemoFontSizeDefault;  // points
  bool bold = false, italic = false, strikeOut = false, underline = false;
  std::uint32_t colour = 0;  // R + 256 G + 65536 B; black when missing or out of range
  bool operator==(const MemoFont&) const = default;
};
struct MemoOptions {
  MemoFont font;
  bool autoBackup = false;
};
MemoOptions readMemoOptions(const settings::SettingsFile& file);
void writeMemoFont(const settings::SettingsFile& file, const MemoFont& font);
void writeAutoBackup(const settings::SettingsFile& file, bool on);

enum class SaveResult { Saved, Failed };

// What is in the memo's place: nothing yet, a file that was read, or
// something that is there but cannot be read (no permission, a folder, an
// I/O error) and so must never be replaced by a save.
enum class MemoState { Missing, Loaded, Unreadable };
struct LoadedMemo {
  MemoState state = MemoState::Missing;
  std::string text;  // GB18030, the whole file
};

class MemoFile {
 public:
  explicit MemoFile(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::filesystem::path path() const;
  // The memo text of the file; empty when there is none or it cannot be read.
  std::string load() const;
  // The file and whether it could be read.
  LoadedMemo read() const;
  // Whether something stands in the memo's place that cannot be read.
  bool unreadable() const;
  // With `autoBackup`, first keeps the present file under the backup name of
  // `now` (never replacing a file: when that name exists already, as after a
  // save in the same second, or there is no memo file, no backup is made).
  // Then writes `gbkText` whole through a temporary file renamed into place,
  // so a failed write leaves the previous 备忘录.txt as it was.
  SaveResult save(std::string_view gbkText, bool autoBackup, const text::LocalDateTime& now) const;

 private:
  std::filesystem::path dir_;
};

}  // namespace corvanta::memo
