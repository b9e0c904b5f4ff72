#pragma once
// Where the program keeps its files (Corvanta.ini, the record file, the memo
// and its backups). Run from a folder it may write (a build folder, a copy on
// a USB stick), it keeps them beside its executable. Installed, it keeps them
// in the user's own data folder instead, made on the first start.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvanta::text {

// The files the program itself writes in its folder, each whole through a
// temporary file (writeFileAtomically): the settings, the draw records and
// their backup, the memo. Only their temporary files are the program's to
// clean up.
inline constexpr std::array<std::string_view, 4> kProgramFileNames = {"Corvanta.ini", "开奖记录.Quorr",
                                                                      "开奖记录.Quorr.bak", "备忘录.txt"};

struct ProgramDirChoice {
  std::filesystem::path dir;           // where every file of the program lives
  bool installed = false;              // true: dir is the user's data folder
  std::filesystem::path packagedData;  // <prefix>/share/corvanta of an installed program, else empty
  // Not installed: the draw history a build folder carries beside the
  // executable (kBundledRecordsName), when it is there; else empty.
  std::filesystem::path bundledRecords;
};

// The draw history a build puts beside the executable, so that a program run
// from its build folder starts with the history as an installed one does.
inline constexpr const char* kBundledRecordsName = "kaijiangjilu.bundled";

// The folder an installed program's data is packaged in: for an executable in
// <prefix>/bin that is <prefix>/share/corvanta.
std::filesystem::path packagedDataDir(const std::filesystem::path& executableDir);

// Whether a file can be created in `dir`, found out by creating and removing
// a probe file (so read-only mounts, permissions and ACLs all count).
bool isWritableDirectory(const std::filesystem::path& dir);

// The executable's folder when it is writable and not part of an installed
// layout; else `userDataDir`. An executable whose <prefix>/share/corvanta
// exists counts as installed even when its folder is writable (root may write
// /usr/bin, yet the program's files do not belong there). Creates nothing.
ProgramDirChoice chooseProgramDir(const std::filesystem::path& executableDir, const std::filesystem::path& userDataDir);

// Makes the chosen folder when it is missing (only the user may enter a new
// data folder: the memo is private) and checks that files can be written in
// it. Installed, it then seeds the folder with the packaged draw history
// (seedPackagedRecords). On failure `error` names the folder and the reason.
bool prepareProgramDir(const ProgramDirChoice& choice, std::string& error);

// The draw-record file a program starts with: installed, the packaged site's
// record file, <packagedData>/site/soft/kaijiangjilu.txt; run from a build
// folder, the bundled history beside the executable. It is copied to
// <dir>/开奖记录.Quorr when the user has neither that file nor its backup
// (a link counts as a file, even a dangling one). The copy appears whole or
// not at all and never replaces a file that turns up meanwhile. True when it
// copied the file.
bool seedPackagedRecords(const ProgramDirChoice& choice);

}  // namespace corvanta::text
