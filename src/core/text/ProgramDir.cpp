/*
 * Chooses the program's folder, makes it usable and seeds it with a draw history. chooseProgramDir
 * only inspects the file system. prepareProgramDir then creates and checks the chosen folder and
 * calls seedPackagedRecords, which copies the history in through a temporary file and a hard link.
 */
#include "text/ProgramDir.h"

#include "text/Files.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace corvanta::text {
namespace fs = std::filesystem;

fs::path packagedDataDir(const fs::path& executableDir) { return executableDir.parent_path() / "share" / "corvanta"; }

bool isWritableDirectory(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
  // mkstemp replaces the X's with a unique name and creates the file exclusively, so the probe
  // never touches an existing file.
  std::string probe = (dir / ".corvanta-write-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

ProgramDirChoice chooseProgramDir(const fs::path& executableDir, const fs::path& userDataDir) {
  std::error_code ec;
  const fs::path packaged = packagedDataDir(executableDir);
  const bool packagedLayout = fs::is_directory(packaged / "site", ec);
  if (!packagedLayout && isWritableDirectory(executableDir)) {
    ProgramDirChoice c{executableDir, false, {}, {}};
    if (fs::is_regular_file(executableDir / kBundledRecordsName, ec))
      c.bundledRecords = executableDir / kBundledRecordsName;
    return c;
  }
  return {userDataDir, true, packagedLayout ? packaged : fs::path(), {}};
}

bool prepareProgramDir(const ProgramDirChoice& choice, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(choice.dir, ec)) {
    fs::create_directories(choice.dir, ec);
    if (ec) {
      error = choice.dir.string() + ": " + ec.message();
      return false;
    }
    // Owner-only access is set only on a folder created here; an existing folder keeps its
    // permissions.
    fs::permissions(choice.dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (!isWritableDirectory(choice.dir)) {
    error = choice.dir.string() + ": " + std::strerror(EACCES);
    return false;
  }
  // Without the history the records page would open empty; a failed copy
  // leaves it to 更新数据.
  seedPackagedRecords(choice);
  return true;
}

namespace {
// The loop continues after partial writes and retries writes interrupted by a signal. A zero-byte
// write counts as failure, so the loop cannot spin forever.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}
}  // namespace

bool seedPackagedRecords(const ProgramDirChoice& choice) {
  const fs::path source =
      choice.installed
          ? (choice.packagedData.empty() ? fs::path() : choice.packagedData / "site" / "soft" / "kaijiangjilu.txt")
          : choice.bundledRecords;
  if (source.empty()) return false;
  const fs::path target = choice.dir / "开奖记录.Quorr";
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link under either name also stops the
  // copy.
  for (const fs::path& mine : {target, choice.dir / "开奖记录.Quorr.bak"})
    if (fs::exists(fs::symlink_status(mine, ec))) return false;
  const auto bytes = readFile(source);
  if (!bytes || bytes->empty()) return false;
  std::string temp = (choice.dir / ".corvanta-seed-XXXXXX").string();
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The bytes are flushed to disk before the record file gets its name.
  const bool written = writeAll(fd, *bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  // link() never replaces: a file the user made meanwhile stays as it is.
  const bool linked = written && closed && ::link(temp.c_str(), target.c_str()) == 0;
  ::unlink(temp.c_str());
  return linked;
}

}  // namespace corvanta::text
