#pragma once
// Replacing the record file by a downloaded one, keeping the old file as the
// one backup, and going back to that backup. Every file is put in place whole,
// so no step leaves the folder without a record file.
#include <filesystem>
#include <string_view>

namespace corvanta::records {

// The site's failure marker: a body whose text (up to its first zero byte) is
// empty or exactly 1308 bytes long is a failed download.
bool isFailedDownload(std::string_view body);

enum class StoreOutcome {
  Stored,        // backup in place where one is needed, record file replaced
  Refused,       // failed download, or no well-formed draw line: nothing touched
  BackupFailed,  // the history needs a backup that could not be made: nothing replaced
  WriteFailed,   // the record file could not be written: the old one stays
};

// Checks `body` (decrypting it with `key`) and writes it as the record file,
// but only once the history it replaces is safe: a record file holding draws
// is first copied to the backup unless a sound backup exists already. A
// damaged or empty record file is never made the backup (and needs none); a
// damaged backup is replaced by the copy. When the copy cannot be made (a
// folder where the backup belongs, a full disk, an unreadable file) nothing
// is replaced.
StoreOutcome storeDownloadedRecords(const std::filesystem::path& dir, std::string_view body,
                                    std::string_view key);

enum class RestoreOutcome { Restored, NoBackup, Damaged, WriteFailed };

// Puts the backup in place of the record file and removes the backup. A
// damaged backup (no draw line, see isDamagedRecordFile) is refused and the
// record file kept.
RestoreOutcome restoreRecordBackup(const std::filesystem::path& dir, std::string_view key);

}  // namespace corvanta::records
