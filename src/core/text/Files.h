#pragma once
// Whole-file reads and writes. Every file the program writes goes through
// writeFileAtomically, so it is on disk whole or not at all.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::text {

std::optional<std::string> readFile(const std::filesystem::path& path);
// Where writing `path` lands: a symbolic link is followed (also a chain of
// links, and a link whose target does not exist yet) to the file it names;
// any other path is itself.
std::filesystem::path writeTarget(const std::filesystem::path& path);
// Writes to a temporary file beside the write target of `path`, flushes it to
// disk and renames it into place, so a symbolic link stays a link and the
// file it names gets the new bytes. The new file keeps the old one's
// permissions (and owner, where allowed); a new file gets the usual ones.
// On any failure the old file (if any) is left as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// Renames `from` to `to` only when `to` does not exist yet; never replaces a file.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
bool fileExists(const std::filesystem::path& path);

// Whether `name` is a temporary file of writeFileAtomically: the written
// file's name followed by ".tmp-" and up to nine digits.
bool isTemporaryFileName(std::string_view name);
// Removes the temporary files that writes cut off (a kill, a power cut) left
// in `dir`: only plain files of that name pattern, only in `dir` itself and
// only those unchanged for `minAge` or longer, so a write still running in
// another copy of the program keeps its file. Returns how many went.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& dir, std::chrono::seconds minAge);

}  // namespace corvanta::text
