#include "text/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>

namespace corvanta::text {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
}  // namespace

std::optional<std::string> readFile(const fs::path& path) {
  // A folder (or anything else that is not a file) reads as missing.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  // An I/O error surfaces from the stream buffer as an exception; it is a
  // failed read like any other.
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

fs::path writeTarget(const fs::path& path) {
  fs::path p = path;
  // Bounded like the kernel's own limit on nested links, so a loop ends.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p;
    const fs::path next = fs::read_symlink(p, ec);
    if (ec) return p;
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return p;
}

bool writeFileAtomically(const fs::path& path, std::string_view bytes) {
  const fs::path target = writeTarget(path);
  // Still a link after following the chain: a loop, which must not be replaced.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) return false;
  std::random_device rd;
  const fs::path tmp = temporaryPathFor(target, rd());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  // The replaced file's permissions and owner carry over to the new one.
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the owner's own files can be handed back; the mode is kept anyway.
    }
    ::fchmod(fd, old.st_mode & 07777);
  }
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

bool renameNoReplace(const fs::path& from, const fs::path& to) {
  // renameat2(RENAME_NOREPLACE) refuses atomically when `to` exists.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems without RENAME_NOREPLACE: a hard link fails when `to` exists.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool fileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

fs::path temporaryPathFor(const fs::path& target, std::uint32_t random) {
  return target.parent_path() /
         (target.filename().string() + std::string(kTemporaryMark) + std::to_string(random % 1000000000u));
}

bool isTemporaryNameOf(std::string_view name, std::string_view written) {
  if (written.empty() || !name.starts_with(written)) return false;
  name.remove_prefix(written.size());
  if (!name.starts_with(kTemporaryMark)) return false;
  const auto digits = name.substr(kTemporaryMark.size());
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

std::size_t removeStaleTemporaryFiles(const fs::path& dir, std::span<const std::string_view> ownNames,
                                      std::chrono::seconds minAge) {
  std::size_t removed = 0;
  std::error_code ec;
  fs::directory_iterator it(dir, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    if (std::none_of(ownNames.begin(), ownNames.end(),
                     [&](std::string_view own) { return isTemporaryNameOf(name, own); }))
      continue;
    // A link or a folder of that name is not one of ours.
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
    if (std::chrono::system_clock::now() - changed < minAge) continue;
    if (::unlink(p.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace corvanta::text
