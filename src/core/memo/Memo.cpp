#include "memo/Memo.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::memo {
namespace fs = std::filesystem;
namespace {
constexpr const char* kSection = "备忘录参数";
constexpr const char* kFileName = "备忘录.txt";

enum class Backup { None, Kept, Renamed };

// Writes a copy of `from` as the new file `to`; never replaces a file.
bool copyNoReplace(const fs::path& from, const fs::path& to) {
  const auto bytes = text::readFile(from);
  if (!bytes) return false;
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

// Keeps the present memo under the backup name. A hard link to the file that
// holds the text (the target, when 备忘录.txt is a symbolic link) leaves the
// memo in place, so nothing is lost if the following write fails; where that
// is impossible (no hard links, the target on another disk) the text is
// copied, and as a last resort a plain file is renamed. All refuse when the
// backup name exists.
Backup makeBackup(const fs::path& memo, const fs::path& backup) {
  const fs::path real = text::writeTarget(memo);
  if (!text::fileExists(real)) return Backup::None;
  if (::link(real.c_str(), backup.c_str()) == 0) return Backup::Kept;
  if (errno == EEXIST) return Backup::None;
  if (copyNoReplace(real, backup)) return Backup::Kept;
  if (errno == EEXIST || real != memo) return Backup::None;
  return text::renameNoReplace(memo, backup) ? Backup::Renamed : Backup::None;
}
}  // namespace

std::string memoText(std::string_view bytes) { return std::string(bytes); }

std::string backupFileName(const text::LocalDateTime& t) {
  return "备忘录(" + text::utf8(text::dateTimeText(t)) + "--备份).txt";
}

std::string insertedDateTime(const text::LocalDateTime& t) {
  return "\r\n" + text::gbk("【") + text::dashedDateTimeText(t) + text::gbk("】") + "\r\n";
}

MemoOptions readMemoOptions(const settings::SettingsFile& file) {
  MemoOptions o;
  o.font.bold = file.readBool(kSection, "加粗");
  o.font.italic = file.readBool(kSection, "倾斜");
  o.font.strikeOut = file.readBool(kSection, "删除线");
  o.font.underline = file.readBool(kSection, "下划线");
  o.autoBackup = file.readBool(kSection, "自动备份");
  o.font.face = file.read(kSection, "字体名称");
  o.font.size = file.readNumberIn(kSection, "字体大小", kMemoFontSizeMin, kMemoFontSizeMax, kMemoFontSizeDefault);
  o.font.colour = file.readColour(kSection, "字体颜色", 0);
  return o;
}

void writeMemoFont(const settings::SettingsFile& file, const MemoFont& f) {
  file.writeBool(kSection, "加粗", f.bold);
  file.writeBool(kSection, "倾斜", f.italic);
  file.writeBool(kSection, "删除线", f.strikeOut);
  file.writeBool(kSection, "下划线", f.underline);
  file.write(kSection, "字体名称", f.face);
  file.write(kSection, "字体大小", std::to_string(std::clamp(f.size, kMemoFontSizeMin, kMemoFontSizeMax)));
  file.write(kSection, "字体颜色", std::to_string(f.colour));
}

void writeAutoBackup(const settings::SettingsFile& file, bool on) { file.writeBool(kSection, "自动备份", on); }

fs::path MemoFile::path() const { return dir_ / kFileName; }

std::string MemoFile::load() const { return read().text; }

LoadedMemo MemoFile::read() const {
  LoadedMemo loaded;
  const fs::path memo = path();
  if (auto bytes = text::readFile(memo)) {
    loaded.state = MemoState::Loaded;
    loaded.text = memoText(*bytes);
    return loaded;
  }
  std::error_code ec;
  // A link to a file not made yet is a memo still to be written, as for a save.
  const bool there = fs::exists(memo, ec) || ec;
  loaded.state = there ? MemoState::Unreadable : MemoState::Missing;
  return loaded;
}

bool MemoFile::unreadable() const {
  std::error_code ec;
  const fs::path memo = path();
  if (!fs::exists(memo, ec) && !ec) return false;
  if (!fs::is_regular_file(memo, ec)) return true;
  // Opening it is the one sure test of whether it can be read.
  const int fd = ::open(memo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  ::close(fd);
  return false;
}

SaveResult MemoFile::save(std::string_view gbkText, bool autoBackup, const text::LocalDateTime& now) const {
  const fs::path memo = path();
  const fs::path backup = dir_ / backupFileName(now);
  const Backup kept = autoBackup ? makeBackup(memo, backup) : Backup::None;
  if (text::writeFileAtomically(memo, gbkText)) return SaveResult::Saved;
  // The write failed: a renamed memo goes back under its own name.
  if (kept == Backup::Renamed) text::renameNoReplace(backup, memo);
  return SaveResult::Failed;
}

}  // namespace corvanta::memo
