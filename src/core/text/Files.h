#pragma once
// Whole-file reads and writes. Every file the program writes goes through
// writeFileAtomically, so it is on disk whole or not at all.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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

// Whether `name` is a temporary name writeFileAtomically gives while it
// writes the file `written`: that name followed by ".tmp-" and one to nine
// digits.
// The temporary file writeFileAtomically writes `target` through: beside it,
// its name, ".tmp-" and `random` reduced to at most nine digits.
std::filesystem::path temporaryPathFor(const std::filesystem::path& target, std::uint32_t random);
bool isTemporaryNameOf(std::string_view name, std::string_view written);
// Removes the temporary files that writes of the files `ownNames` (the
// program's own files) cut off by a kill or a power cut left in `dir`: only
// plain files with a temporary name of one of those files, only in `dir`
// itself and only those unchanged for `minAge` or longer, so a write still
// running in another copy of the program keeps its file. Any other file, of
// whatever name, is not the program's to remove. Returns how many went.
std::size_t removeStaleTemporaryFiles(const std::filesystem::path& dir, std::span<const std::string_view> ownNames,
                                      std::chrono::seconds minAge);

}  // namespace corvanta::text
