#include "update/Update.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "text/Files.h"
#include "text/Gbk.h"
#include "update/Signature.h"

namespace corvanta::update {
namespace fs = std::filesystem;

std::string_view builtInVersion() { return CORVANTA_RELEASE; }
std::string_view programVersion() { return CORVANTA_VERSION; }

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
  if (!isValidVersion(version) || version <= builtInVersion()) return std::nullopt;
  UpdateOffer offer;
  offer.version = std::string(version);
  if (body.size() > 10) offer.changes = splitChanges(body.substr(9, body.size() - 10));
  return offer;
}

std::vector<std::string> splitChanges(std::string_view changes) {
  // "@" (0x40) can be the second byte of a GBK character (丂 is 81 40), so the
  // split steps over characters; an empty piece after the last "@" is no item.
  auto items = text::split(changes, "@");
  if (!items.empty() && items.back().empty()) items.pop_back();
  return items;
}

std::string changeListText(const std::vector<std::string>& items) {
  std::string text;
  for (const auto& item : items) text += item + "\r\n\r\n";
  return text;
}

bool downloadWithinBounds(std::int64_t announced, std::int64_t received, std::int64_t maxBytes) {
  return received <= maxBytes && announced <= maxBytes && (announced < 0 || received <= announced);
}

bool verifyReleaseFile(const fs::path& path, std::string_view version, std::string_view signature,
                       std::string_view publicKeyHex) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  ReleaseVerifier verifier(version);
  std::vector<char> block(1 << 16);
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    verifier.add(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
  }
  return in.eof() && verifier.verify(signature, publicKeyHex);
}

namespace {
// Keeps the reason of a failed operation in `lastError`.
bool kept(std::error_code& lastError, const std::error_code& ec) {
  if (ec) lastError = ec;
  return !ec;
}
std::error_code errnoCode() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }
}  // namespace

bool SwapFiles::renameNoReplace(const fs::path& from, const fs::path& to) {
  errno = 0;
  if (text::renameNoReplace(from, to)) return true;
  lastError = errnoCode();
  return false;
}

bool SwapFiles::renameReplacing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);  // rename(2): `to` names the old file or the new one, never nothing
  return kept(lastError, ec);
}

bool SwapFiles::link(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  return kept(lastError, ec);
}

bool SwapFiles::copy(const fs::path& from, const fs::path& to) {
  fs::path part = to;
  part += ".part";
  std::error_code ec;
  fs::remove(part, ec);
  errno = 0;
  if (!fs::copy_file(from, part, fs::copy_options::none, ec) || !text::renameNoReplace(part, to)) {
    lastError = ec ? ec : errnoCode();
    fs::remove(part, ec);
    return false;
  }
  return true;
}

bool SwapFiles::remove(const fs::path& path) {
  std::error_code ec;
  fs::remove(path, ec);
  return kept(lastError, ec);
}

bool SwapFiles::setPermissions(const fs::path& path, fs::perms perms) {
  std::error_code ec;
  fs::permissions(path, perms, fs::perm_options::replace, ec);
  return kept(lastError, ec);
}

namespace {

bool isPlainFile(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::regular;
}

bool existsAtAll(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// `base` + ".old", or ".old2", ".old3" ... : the first name that is free.
fs::path freeName(const fs::path& base) {
  for (int n = 1;; ++n) {
    fs::path name = base;
    name += n == 1 ? std::string(".old") : ".old" + std::to_string(n);
    if (!existsAtAll(name)) return name;
  }
}

}  // namespace

std::optional<fs::path> swapInUpdate(const fs::path& programDir, const fs::path& runningExecutable,
                                     std::string_view version, std::string_view signature,
                                     std::string_view publicKeyHex, SwapProblem* problem) {
  SwapFiles files;
  return swapInUpdate(programDir, runningExecutable, version, signature, publicKeyHex, files, problem);
}

std::optional<fs::path> swapInUpdate(const fs::path& programDir, const fs::path& running, std::string_view version,
                                     std::string_view signature, std::string_view publicKeyHex, SwapFiles& files,
                                     SwapProblem* problem) {
  const auto failed = [&](SwapProblem::Step step, std::error_code error = {}) -> std::optional<fs::path> {
    if (problem) *problem = {step, error};
    return std::nullopt;
  };
  const fs::path download = programDir / kDownloadName;
  // Everything that can be known beforehand is checked before anything moves.
  // The download is checked again here: only the bytes that were verified when
  // the download completed may be started.
  if (!isValidVersion(version) || !isPlainFile(download) || !isPlainFile(running) ||
      !verifyReleaseFile(download, version, signature, publicKeyHex))
    return failed(SwapProblem::Step::NotVerified);
  std::error_code ec;
  const fs::perms perms = fs::status(running, ec).permissions();
  if (ec) return failed(SwapProblem::Step::Permissions, ec);
  if (!files.setPermissions(download, perms | fs::perms::owner_exec))
    return failed(SwapProblem::Step::Permissions, files.lastError);

  fs::path backup = running;
  backup += ".bak";
  // An older backup steps aside until the new program is in place.
  fs::path olderBackup;
  if (existsAtAll(backup)) {
    olderBackup = freeName(backup);
    if (!files.renameNoReplace(backup, olderBackup)) return failed(SwapProblem::Step::Backup, files.lastError);
  }
  const auto putOlderBackupBack = [&] {
    if (!olderBackup.empty()) files.renameNoReplace(olderBackup, backup);
  };
  // The running program gets its backup name as a second name (or a copy), so
  // its own name stays where it is.
  if (!files.link(running, backup) && !files.copy(running, backup)) {
    const std::error_code why = files.lastError;
    putOlderBackupBack();
    return failed(SwapProblem::Step::Backup, why);
  }
  // One step: the running program's own name now names the new program.
  if (!files.renameReplacing(download, running)) {
    const std::error_code why = files.lastError;
    files.remove(backup);
    putOlderBackupBack();
    return failed(SwapProblem::Step::Replace, why);
  }
  if (!olderBackup.empty()) files.remove(olderBackup);  // a failure only leaves a stray old copy
  return running;
}

}  // namespace corvanta::update
