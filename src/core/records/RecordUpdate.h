#pragma once
// Replacing the record file by a downloaded one, keeping the old file as the
// one backup, and going back to that backup. Every file is put in place whole,
// so no step leaves the folder without a record file.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "records/DrawRecords.h"

namespace corvanta::records {

// The site's failure marker: a body whose text (up to its first zero byte) is
// empty or exactly 1308 bytes long is a failed download.
bool isFailedDownload(std::string_view body);

// Whether a downloaded history arrived whole: it has a draw, and every line
// that is not empty is a whole draw line (isWholeDrawLine), so the loader
// would leave none of it out. A file cut short ends in a torn line, which
// this refuses.
bool isWholeDownload(const DrawRecordStore& store);

// The number of draws in the record file of `dir` and in a download, when the
// download holds fewer: replacing the file would lose draws.
struct Shrinkage {
  std::size_t before = 0, after = 0;
};
std::optional<Shrinkage> downloadShrinksHistory(const std::filesystem::path& dir, std::string_view body,
                                                std::string_view key);

enum class StoreOutcome {
  Stored,        // backup in place where one is needed, record file replaced
  Refused,       // failed download, or no well-formed draw line: nothing touched
  Torn,          // a line of the download is cut or malformed: nothing touched
  Shrinks,       // fewer draws than the record file and not allowed: nothing touched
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
// A download holding fewer draws than the record file is stored only with
// `allowShrink` (the user agreed to it).
StoreOutcome storeDownloadedRecords(const std::filesystem::path& dir, std::string_view body, std::string_view key,
                                    bool allowShrink = false);

enum class RestoreOutcome { Restored, NoBackup, Damaged, WriteFailed };

// Puts the backup in place of the record file and removes the backup. A
// damaged backup (no draw line, see isDamagedRecordFile) is refused and the
// record file kept.
RestoreOutcome restoreRecordBackup(const std::filesystem::path& dir, std::string_view key);

}  // namespace corvanta::records
