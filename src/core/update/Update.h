#pragma once
// The rules of the online update: the version file, the names of the update
// files beside the executable, and the swap that puts a downloaded program in
// place of the running one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace corvanta::update {

// This program's own version as the update compares it, yyyymmdd: the day of
// programVersion(), so an upgraded program offers no update to itself.
std::string_view builtInVersion();
// The version as the program reports it (--version, the settings page):
// year.month.day, as "2018.2.16".
std::string_view programVersion();

// Paths on the maker's site.
inline constexpr std::string_view kVersionFilePath = "/soft/tmwinup.txt";
inline constexpr std::string_view kExecutablePath = "/soft/Corvanta.exe";
inline constexpr std::string_view kSignaturePath = "/soft/Corvanta.exe.sig";

// The verified download, beside the executable, until the swap.
inline constexpr std::string_view kDownloadName = "Corvanta.exe.tmp";

// The largest program the update downloads. A transfer that announces more, or
// sends more than this or than it announced, is refused as it happens.
inline constexpr std::int64_t kMaxDownloadBytes = 256LL * 1024 * 1024;
// Whether a transfer may go on with `received` bytes so far, having announced
// `announced` bytes (-1: no length announced), under the bound `maxBytes`.
bool downloadWithinBounds(std::int64_t announced, std::int64_t received, std::int64_t maxBytes = kMaxDownloadBytes);

// What a version file offers when it names a newer version than ours.
struct UpdateOffer {
  std::string version;               // exactly eight ASCII digits
  std::vector<std::string> changes;  // GBK items of the change list
};

// A version is exactly eight ASCII digits (yyyymmdd); it is compared as text
// and signed with the release, so nothing else is accepted.
bool isValidVersion(std::string_view version);

// The version file: bytes 1-8 the newest version, byte 9 a separator, bytes 10
// to the second-to-last the change list, the last byte not read; the text ends
// at its first zero byte. Gives the offer when the version is valid and newer
// than builtInVersion(), else nothing (a failed fetch is an empty body).
std::optional<UpdateOffer> parseVersionFile(std::string_view body);

// Cuts the change list at every "@": each "@" ends one item (two "@" in a row
// give an empty item); what follows the last "@" is an item only if not empty.
std::vector<std::string> splitChanges(std::string_view changes);

// The change list as shown: every item followed by a blank line (CR LF CR LF).
std::string changeListText(const std::vector<std::string>& items);

// Whether the file at `path` is the program released as `version` under
// `signature` and `publicKeyHex`; read piece by piece.
bool verifyReleaseFile(const std::filesystem::path& path, std::string_view version, std::string_view signature,
                       std::string_view publicKeyHex);

// The file operations of the swap, so tests can make any of them fail.
class SwapFiles {
 public:
  virtual ~SwapFiles() = default;
  // Why the last operation that failed failed, when the system said.
  std::error_code lastError;
  // Renames `from` to `to`; `to` must not exist.
  virtual bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
  // Renames `from` to `to` in one step, replacing `to`: `to` never goes missing.
  virtual bool renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
  // A second name `to` for the file `from` (a hard link); `to` must not exist.
  virtual bool link(const std::filesystem::path& from, const std::filesystem::path& to);
  // A copy of `from` as `to`, written whole or not at all; `to` must not exist.
  virtual bool copy(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual bool remove(const std::filesystem::path& path);
  virtual bool setPermissions(const std::filesystem::path& path, std::filesystem::perms perms);
};

// What stopped a swap: the step, and the system's reason when there is one.
struct SwapProblem {
  enum class Step {
    None,
    NotVerified,  // the download is missing, changed since it was verified, or the program is not a file
    Permissions,  // the download could not be given the program's run permissions
    Backup,       // the program could not be kept as its backup
    Replace,      // the program file could not be replaced
  };
  Step step = Step::None;
  std::error_code error;
};

// Puts a downloaded update in place of the running program, on the way out:
//  - does nothing unless `version` is valid, the running executable is a file
//    and kDownloadName in programDir is the program released as `version`
//    under `signature` and `publicKeyHex`;
//  - then the download takes the running executable's own name and its run
//    permissions, and the running executable is kept as its name + ".bak"
//    (replacing an older backup only once the new program is in place).
// The running executable's name never goes missing, not even for a moment,
// and any failed step puts back every file the earlier steps moved, so the
// program under its own name can always be started.
// Returns the program to start (the running executable's path) when the
// update is in place, nothing when nothing was changed; then `problem`, when
// given, says which step failed and why.
std::optional<std::filesystem::path> swapInUpdate(const std::filesystem::path& programDir,
                                                  const std::filesystem::path& runningExecutable,
                                                  std::string_view version, std::string_view signature,
                                                  std::string_view publicKeyHex, SwapProblem* problem = nullptr);
std::optional<std::filesystem::path> swapInUpdate(const std::filesystem::path& programDir,
                                                  const std::filesystem::path& runningExecutable,
                                                  std::string_view version, std::string_view signature,
                                                  std::string_view publicKeyHex, SwapFiles& files,
                                                  SwapProblem* problem = nullptr);

}  // namespace corvanta::update
