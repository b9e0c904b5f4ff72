#include "text/ProgramDir.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace corvanta::text {
namespace fs = std::filesystem;

fs::path packagedDataDir(const fs::path& executableDir) {
  return executableDir.parent_path() / "share" / "corvanta";
}

bool isWritableDirectory(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return false;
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
  if (!packagedLayout && isWritableDirectory(executableDir)) return {executableDir, false, {}};
  return {userDataDir, true, packagedLayout ? packaged : fs::path()};
}

bool prepareProgramDir(const ProgramDirChoice& choice, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(choice.dir, ec)) {
    fs::create_directories(choice.dir, ec);
    if (ec) {
      error = choice.dir.string() + ": " + ec.message();
      return false;
    }
    fs::permissions(choice.dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  }
  if (!isWritableDirectory(choice.dir)) {
    error = choice.dir.string() + ": " + std::strerror(EACCES);
    return false;
  }
  return true;
}

}  // namespace corvanta::text
