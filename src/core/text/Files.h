#pragma once
// Whole-file reads and writes. Every file the program writes goes through
// writeFileAtomically, so it is on disk whole or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::text {

std::optional<std::string> readFile(const std::filesystem::path& path);
// Writes to a temporary file beside `path`, flushes it to disk and renames it
// into place. On any failure the old file (if any) is left as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// Renames `from` to `to` only when `to` does not exist yet; never replaces a file.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
bool fileExists(const std::filesystem::path& path);

}  // namespace corvanta::text
