#include "update/Update.h"

#include <system_error>

#include "text/Files.h"
#include "update/Signature.h"

namespace corvanta::update {
namespace fs = std::filesystem;

bool isValidVersion(std::string_view version) {
  if (version.size() != 8) return false;
  for (const char c : version)
    if (c < '0' || c > '9') return false;
  return true;
}

std::optional<UpdateOffer> parseVersionFile(std::string_view body) {
  const auto zero = body.find('\0');
  if (zero != std::string_view::npos) body = body.substr(0, zero);
  if (body.size() < 8) return std::nullopt;
  const std::string_view version = body.substr(0, 8);
  // Both are eight digits, so comparing the texts compares the numbers.
  if (!isValidVersion(version) || version <= kBuiltInVersion) return std::nullopt;
  UpdateOffer offer;
  offer.version = std::string(version);
  if (body.size() > 10) offer.changes = splitChanges(body.substr(9, body.size() - 10));
  return offer;
}

std::vector<std::string> splitChanges(std::string_view changes) {
  // "@" is ASCII and never the second byte of a GBK character, so a plain byte
  // search finds only whole "@" characters.
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t at = changes.find('@'); at != std::string_view::npos; at = changes.find('@', start)) {
    items.emplace_back(changes.substr(start, at - start));
    start = at + 1;
  }
  if (start < changes.size()) items.emplace_back(changes.substr(start));
  return items;
}

std::string changeListText(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item + "\r\n\r\n";
  return text;
}

std::string versionedExecutableName(std::string_view version) {
  return "Corvanta" + std::string(version.substr(0, 4)) + " build " + std::string(version) + ".exe";
}

std::optional<fs::path> swapInUpdate(const fs::path& programDir, const fs::path& runningExecutable,
                                     std::string_view version, std::string_view signature,
                                     std::string_view publicKeyHex) {
  const fs::path download = programDir / kDownloadName;
  if (!text::fileExists(download) || !isValidVersion(version)) return std::nullopt;
  // The file is checked again here: only the bytes that were verified when the
  // download completed may be started.
  const auto bytes = text::readFile(download);
  if (!bytes || !verify(*bytes, signature, publicKeyHex)) return std::nullopt;

  std::error_code ec;
  fs::remove(programDir / kOldBackupName, ec);
  if (text::fileExists(runningExecutable)) {
    fs::path backup = runningExecutable;
    backup += ".bak";
    text::renameNoReplace(runningExecutable, backup);
  }
  const fs::path target = programDir / versionedExecutableName(version);
  if (!text::renameNoReplace(download, target)) return std::nullopt;
  fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::add, ec);
  return target;
}

}  // namespace corvanta::update
