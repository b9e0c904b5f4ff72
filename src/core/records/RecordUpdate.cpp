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

StoreOutcome storeDownloadedRecords(const fs::path& dir, std::string_view body, std::string_view key) {
  if (isFailedDownload(body)) return StoreOutcome::Refused;
  // A body that is no record file (an error page, a file for another pass
  // phrase) would otherwise replace the history with nonsense.
  if (!hasWellFormedDrawLine(decodeRecordFile(body, key))) return StoreOutcome::Refused;

  const fs::path file = dir / kRecordFileName;
  const fs::path backup = dir / kBackupFileName;
  // The backup is a copy written whole, so the record file itself is never
  // moved away: if writing the new file fails the old one is still there.
  if (text::fileExists(file) && !text::fileExists(backup)) {
    if (auto old = text::readFile(file)) text::writeFileAtomically(backup, *old);
  }
  return text::writeFileAtomically(file, body) ? StoreOutcome::Stored : StoreOutcome::WriteFailed;
}

RestoreOutcome restoreRecordBackup(const fs::path& dir) {
  const fs::path file = dir / kRecordFileName;
  const fs::path backup = dir / kBackupFileName;
  if (!text::fileExists(backup)) return RestoreOutcome::NoBackup;
  const auto bytes = text::readFile(backup);
  if (!bytes || !text::writeFileAtomically(file, *bytes)) return RestoreOutcome::WriteFailed;
  std::error_code ec;
  fs::remove(backup, ec);
  return RestoreOutcome::Restored;
}

}  // namespace corvanta::records
