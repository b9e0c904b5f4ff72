#include "records/RecordUpdate.h"

#include <system_error>

#include "records/DrawRecords.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::records {
namespace fs = std::filesystem;

bool isFailedDownload(std::string_view body) {
  const std::size_t length = text::cutAtZero(body).size();
  return length == 0 || length == 1308;
}

bool isWholeDownload(const DrawRecordStore& store) {
  if (store.empty()) return false;
  for (const auto line : store) {
    if (line.empty()) continue;
    if (!isWholeDrawLine(line)) return false;
  }
  return true;
}

std::optional<Shrinkage> downloadShrinksHistory(const fs::path& dir, std::string_view body, std::string_view key) {
  const std::size_t after = loadRecordBytes(body, key).store.size();
  const std::size_t before = readDrawRecordFile(dir / kRecordFileName, key).store.size();
  if (after < before) return Shrinkage{before, after};
  return std::nullopt;
}

namespace {

// Whether `path` holds draws: a record file that is there, is readable and has
// a well-formed line. Something there that cannot be read counts as holding
// draws, since nothing shows it does not.
bool holdsDraws(const fs::path& path, std::string_view key) {
  std::error_code ec;
  if (!fs::exists(path, ec) && !ec) return false;
  const auto bytes = text::readFile(path);
  if (!bytes) return true;
  return !bytes->empty() && !isDamagedRecordFile(*bytes, key);
}

// A backup the user can go back to: a readable file with draws.
bool soundBackup(const fs::path& path, std::string_view key) {
  const auto bytes = text::readFile(path);
  return bytes && !bytes->empty() && !isDamagedRecordFile(*bytes, key);
}

}  // namespace

StoreOutcome storeDownloadedRecords(const fs::path& dir, std::string_view body, std::string_view key,
                                    bool allowShrink) {
  if (isFailedDownload(body)) return StoreOutcome::Refused;
  // A body that is no record file (an error page, a file for another pass
  // phrase) would otherwise replace the history with nonsense.
  const DrawRecordStore downloaded = decodeRecordFile(body, key);
  if (!hasWellFormedDrawLine(downloaded)) return StoreOutcome::Refused;
  // A download cut short (the connection closed early without a length to
  // tell) ends in a torn line; one that ends on a line break still holds
  // fewer draws than the file it would replace.
  if (!isWholeDownload(downloaded)) return StoreOutcome::Torn;
  if (!allowShrink && downloadShrinksHistory(dir, body, key)) return StoreOutcome::Shrinks;

  const fs::path file = dir / kRecordFileName;
  const fs::path backup = dir / kBackupFileName;
  // The backup is a copy written whole, so the record file itself is never
  // moved away: if writing the new file fails the old one is still there.
  if (holdsDraws(file, key) && !soundBackup(backup, key)) {
    const auto old = text::readFile(file);
    if (!old || !text::writeFileAtomically(backup, *old)) return StoreOutcome::BackupFailed;
  }
  return text::writeFileAtomically(file, body) ? StoreOutcome::Stored : StoreOutcome::WriteFailed;
}

RestoreOutcome restoreRecordBackup(const fs::path& dir, std::string_view key) {
  const fs::path file = dir / kRecordFileName;
  const fs::path backup = dir / kBackupFileName;
  if (!text::fileExists(backup)) return RestoreOutcome::NoBackup;
  const auto bytes = text::readFile(backup);
  if (!bytes) return RestoreOutcome::WriteFailed;
  if (isDamagedRecordFile(*bytes, key)) return RestoreOutcome::Damaged;
  if (!text::writeFileAtomically(file, *bytes)) return RestoreOutcome::WriteFailed;
  std::error_code ec;
  fs::remove(backup, ec);
  return RestoreOutcome::Restored;
}

}  // namespace corvanta::records
