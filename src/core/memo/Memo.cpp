#include "memo/Memo.h"

#include <unistd.h>

#include <cerrno>

#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::memo {
namespace fs = std::filesystem;
namespace {
constexpr const char* kSection = "备忘录参数";
constexpr const char* kFileName = "备忘录.txt";

enum class Backup { None, Linked, Renamed };

// Keeps the present memo file under the backup name. A hard link leaves
// 备忘录.txt in place, so nothing is lost if the following write fails; where
// the file system has no hard links the file is renamed instead. Both refuse
// when the backup name exists.
Backup makeBackup(const fs::path& memo, const fs::path& backup) {
  if (!text::fileExists(memo)) return Backup::None;
  if (::link(memo.c_str(), backup.c_str()) == 0) return Backup::Linked;
  if (errno == EEXIST) return Backup::None;
  return text::renameNoReplace(memo, backup) ? Backup::Renamed : Backup::None;
}
}  // namespace

std::string memoText(std::string_view bytes) {
  const auto end = bytes.find_first_of(std::string_view("\0\x1a", 2));
  return std::string(bytes.substr(0, end));
}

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
  o.font.size = file.readNumber(kSection, "字体大小");
  o.font.colour = static_cast<std::uint32_t>(file.readNumber(kSection, "字体颜色")) & 0xFFFFFFu;
  return o;
}

void writeMemoFont(const settings::SettingsFile& file, const MemoFont& f) {
  file.writeBool(kSection, "加粗", f.bold);
  file.writeBool(kSection, "倾斜", f.italic);
  file.writeBool(kSection, "删除线", f.strikeOut);
  file.writeBool(kSection, "下划线", f.underline);
  file.write(kSection, "字体名称", f.face);
  file.write(kSection, "字体大小", std::to_string(f.size));
  file.write(kSection, "字体颜色", std::to_string(f.colour));
}

void writeAutoBackup(const settings::SettingsFile& file, bool on) { file.writeBool(kSection, "自动备份", on); }

fs::path MemoFile::path() const { return dir_ / kFileName; }

std::string MemoFile::load() const { return memoText(text::readFile(path()).value_or(std::string())); }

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
