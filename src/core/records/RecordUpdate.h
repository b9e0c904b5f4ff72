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
  Stored,        // backup made when none existed, record file replaced
  Refused,       // failed download, or no well-formed draw line: nothing touched
  WriteFailed,   // the record file could not be written: the old one stays
};

// Checks `body` (decrypting it with `key`), keeps the current record file as
// the backup unless a backup exists already, and writes `body` as the record file.
StoreOutcome storeDownloadedRecords(const std::filesystem::path& dir, std::string_view body,
                                    std::string_view key);

enum class RestoreOutcome { Restored, NoBackup, WriteFailed };

// Puts the backup in place of the record file and removes the backup.
RestoreOutcome restoreRecordBackup(const std::filesystem::path& dir);

}  // namespace corvanta::records
