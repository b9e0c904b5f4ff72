// The maker's site for the commands that print it, found the way the window
// finds it, so both name the same site.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "cli/Command.h"
#include "settings/SettingsFile.h"
#include "text/ProgramDir.h"

namespace corvanta::cli {
namespace {
namespace fs = std::filesystem;

// The desktop's per-user data folder for the program: $XDG_DATA_HOME/corvanta
// when that is an absolute path, else ~/.local/share/corvanta.
fs::path userDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "corvanta";
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".local" / "share" / "corvanta";
}

bool startsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

std::string trimmed(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::string siteAddress() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return CORVANTA_DEFAULT_SITE;
  const text::ProgramDirChoice choice = text::chooseProgramDir(exe.parent_path(), userDataDir());
  const settings::SettingsFile ini(choice.dir / "Corvanta.ini");
  if (ini.exists()) {
    const std::string configured = trimmed(ini.read("网站", "地址"));
    if (startsWith(configured, "http://") || startsWith(configured, "https://") || startsWith(configured, "file:"))
      return configured;
  }
  if (!choice.packagedData.empty()) return "file://" + (choice.packagedData / "site").string();
  return CORVANTA_DEFAULT_SITE;
}

}  // namespace corvanta::cli
