#pragma once
// The rules of the online update: the version file, the names of the update
// files beside the executable, and the swap that puts a downloaded program in
// place of the running one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::update {

// This program's own version, yyyymmdd.
inline constexpr std::string_view kBuiltInVersion = "20180216";

// Paths on the maker's site.
inline constexpr std::string_view kVersionFilePath = "/soft/tmwinup.txt";
inline constexpr std::string_view kExecutablePath = "/soft/Corvanta.exe";
inline constexpr std::string_view kSignaturePath = "/soft/Corvanta.exe.sig";

// Files beside the executable.
inline constexpr std::string_view kDownloadName = "Corvanta.exe.tmp";
inline constexpr std::string_view kOldBackupName = "Corvanta.exe.bak";

// What a version file offers when it names a newer version than ours.
struct UpdateOffer {
  std::string version;               // exactly eight ASCII digits
  std::vector<std::string> changes;  // GBK items of the change list
};

// A version is exactly eight ASCII digits (yyyymmdd). Anything else would let
// the version text steer the name of the file the update is renamed to.
bool isValidVersion(std::string_view version);

// The version file: bytes 1-8 the newest version, byte 9 a separator, bytes 10
// to the second-to-last the change list, the last byte not read; the text ends
// at its first zero byte. Gives the offer when the version is valid and newer
// than kBuiltInVersion, else nothing (a failed fetch is an empty body).
std::optional<UpdateOffer> parseVersionFile(std::string_view body);

// Cuts the change list at every "@": each "@" ends one item (two "@" in a row
// give an empty item); what follows the last "@" is an item only if not empty.
std::vector<std::string> splitChanges(std::string_view changes);

// The change list as shown: every item followed by a blank line (CR LF CR LF).
std::string changeListText(const std::vector<std::string>& items);

// "Corvanta" + first four characters + " build " + version + ".exe".
std::string versionedExecutableName(std::string_view version);

// Puts a downloaded update in place, on the way out of the program:
//  - does nothing unless kDownloadName exists in programDir and its bytes
//    carry a valid signature `signature` under `publicKeyHex`, and `version`
//    is a valid version;
//  - deletes kOldBackupName, renames the running executable to its own name
//    followed by ".bak" (never replacing a file), renames the download to the
//    versioned name and gives it its run permission.
// Returns the path of the program to start, or nothing when nothing was swapped.
// Failed deletes and the rename of the running executable do not stop the swap.
std::optional<std::filesystem::path> swapInUpdate(const std::filesystem::path& programDir,
                                                  const std::filesystem::path& runningExecutable,
                                                  std::string_view version, std::string_view signature,
                                                  std::string_view publicKeyHex);

}  // namespace corvanta::update
