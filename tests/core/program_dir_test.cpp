// Where the program keeps its files: beside a writable executable, or in the
// user's data folder when installed (read-only folder or packaged layout).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>

#include "support/TempDir.h"
#include "text/Files.h"
#include "text/ProgramDir.h"

namespace corvanta::text {
namespace {
namespace fs = std::filesystem;

// Root may write into any folder, so a read-only folder is checked by a
// process that has given up root first.
void dropRootIfRoot() {
  if (::geteuid() != 0) return;
  if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) std::_Exit(3);
}

struct ProgramDirTest : ::testing::Test {
  testing::TempDir root;
  fs::path data = root / "home" / ".local" / "share" / "corvanta";
  void SetUp() override { ::chmod(root.path().c_str(), 0755); }
  fs::path makeDir(const fs::path& p, mode_t mode) {
    fs::create_directories(p);
    ::chmod(p.c_str(), mode);
    return p;
  }
};

TEST_F(ProgramDirTest, WritableExecutableFolderKeepsEverythingBesideTheProgram) {
  const fs::path bin = makeDir(root / "build" / "bin", 0755);
  const ProgramDirChoice c = chooseProgramDir(bin, data);
  EXPECT_EQ(c.dir, bin);
  EXPECT_FALSE(c.installed);
  EXPECT_TRUE(c.packagedData.empty());
  std::string error;
  ASSERT_TRUE(prepareProgramDir(c, error)) << error;
  EXPECT_FALSE(fs::exists(data)) << "a portable run must not make the data folder";
  // The writability probe leaves nothing behind.
  EXPECT_TRUE(fs::is_empty(bin));
}

TEST_F(ProgramDirTest, ReadOnlyExecutableFolderUsesTheUserDataFolder) {
  const fs::path bin = makeDir(root / "opt" / "bin", 0555);
  makeDir(root / "home", 0777);
  EXPECT_EXIT(
      {
        dropRootIfRoot();
        if (isWritableDirectory(bin)) std::_Exit(4);
        const ProgramDirChoice c = chooseProgramDir(bin, data);
        if (!c.installed || c.dir != data || !c.packagedData.empty()) std::_Exit(5);
        std::string error;
        if (!prepareProgramDir(c, error)) std::_Exit(6);
        // Made on first start, entered by the user only, and writable.
        if ((fs::status(data).permissions() & fs::perms::all) != fs::perms::owner_all) std::_Exit(7);
        if (!writeFileAtomically(data / "Corvanta.ini", "[x]\r\n")) std::_Exit(8);
        std::_Exit(fs::is_empty(bin) ? 0 : 9);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ProgramDirTest, PackagedLayoutCountsAsInstalledEvenWhenItsFolderIsWritable) {
  const fs::path bin = makeDir(root / "usr" / "bin", 0755);
  makeDir(root / "usr" / "share" / "corvanta" / "site", 0755);
  const ProgramDirChoice c = chooseProgramDir(bin, data);
  EXPECT_TRUE(c.installed);
  EXPECT_EQ(c.dir, data);
  EXPECT_EQ(c.packagedData, root / "usr" / "share" / "corvanta");
  std::string error;
  ASSERT_TRUE(prepareProgramDir(c, error)) << error;
  EXPECT_TRUE(fs::is_directory(data));
  // A second start finds the folder and keeps what is in it.
  ASSERT_TRUE(writeFileAtomically(data / "备忘录.txt", "memo"));
  ASSERT_TRUE(prepareProgramDir(chooseProgramDir(bin, data), error)) << error;
  EXPECT_EQ(readFile(data / "备忘录.txt").value_or(""), "memo");
}

// Installed, the first start finds the packaged draw history in the data
// folder; a file of the user's (the record file, its backup, even a dangling
// link in their place) is never replaced, and a layout without the packaged
// file seeds nothing.
TEST_F(ProgramDirTest, FirstStartSeedsThePackagedRecordsButNeverOverTheUsers) {
  const fs::path bin = makeDir(root / "usr" / "bin", 0755);
  const fs::path soft = makeDir(root / "usr" / "share" / "corvanta" / "site" / "soft", 0755);
  const std::string packaged("\x8f\x00\xfe packaged draws\r\n", 20);
  ASSERT_TRUE(writeFileAtomically(soft / "kaijiangjilu.txt", packaged));
  const fs::path records = data / "开奖记录.Quorr", backup = data / "开奖记录.Quorr.bak";
  std::string error;

  ASSERT_TRUE(prepareProgramDir(chooseProgramDir(bin, data), error)) << error;
  EXPECT_EQ(readFile(records).value_or(""), packaged);
  for (const auto& e : fs::directory_iterator(data))  // no temporary file left
    EXPECT_EQ(e.path().filename(), records.filename());

  struct Case {
    const char* name;
    std::function<void()> userFile;
    std::function<bool()> kept;
  };
  const Case cases[] = {
      {"the user's own record file", [&] { ASSERT_TRUE(writeFileAtomically(records, "mine")); },
       [&] { return readFile(records).value_or("") == "mine"; }},
      {"only a backup", [&] { ASSERT_TRUE(writeFileAtomically(backup, "old")); },
       [&] { return readFile(backup).value_or("") == "old" && !fs::exists(records); }},
      {"a dangling link", [&] { fs::create_symlink(root / "elsewhere", records); },
       [&] { return fs::is_symlink(records) && !fs::exists(root / "elsewhere"); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(data);
    fs::create_directories(data);
    c.userFile();
    EXPECT_FALSE(seedPackagedRecords(chooseProgramDir(bin, data))) << c.name;
    ASSERT_TRUE(prepareProgramDir(chooseProgramDir(bin, data), error)) << error;
    EXPECT_TRUE(c.kept()) << c.name;
  }

  // Without the packaged file, or not installed, nothing is seeded.
  fs::remove_all(data);
  fs::remove(soft / "kaijiangjilu.txt");
  ASSERT_TRUE(prepareProgramDir(chooseProgramDir(bin, data), error)) << error;
  EXPECT_TRUE(fs::is_empty(data));
  const fs::path build = makeDir(root / "build" / "bin", 0755);
  ASSERT_TRUE(writeFileAtomically(soft / "kaijiangjilu.txt", packaged));
  EXPECT_FALSE(seedPackagedRecords(chooseProgramDir(build, data)));
  EXPECT_TRUE(fs::is_empty(build));

  // A build folder that carries the bundled history starts with it beside the
  // executable, and never over a record file already there.
  ASSERT_TRUE(writeFileAtomically(build / kBundledRecordsName, packaged));
  ASSERT_TRUE(prepareProgramDir(chooseProgramDir(build, data), error)) << error;
  EXPECT_EQ(readFile(build / "开奖记录.Quorr").value_or(""), packaged);
  ASSERT_TRUE(writeFileAtomically(build / "开奖记录.Quorr", "mine"));
  EXPECT_FALSE(seedPackagedRecords(chooseProgramDir(build, data)));
  EXPECT_EQ(readFile(build / "开奖记录.Quorr").value_or(""), "mine");
  EXPECT_TRUE(fs::is_empty(data)) << "a build folder keeps its files beside the executable";
}

TEST_F(ProgramDirTest, DataFolderThatCannotBeMadeIsReported) {
  // A file stands where a folder of the path should be.
  ASSERT_TRUE(writeFileAtomically(root / "home", "not a folder"));
  const ProgramDirChoice c{data, true, {}, {}};
  std::string error;
  EXPECT_FALSE(prepareProgramDir(c, error));
  EXPECT_NE(error.find(data.string()), std::string::npos) << error;
}

TEST(ProgramDirProbe, MissingFolderOrFileIsNotWritable) {
  testing::TempDir dir;
  EXPECT_TRUE(isWritableDirectory(dir.path()));
  EXPECT_FALSE(isWritableDirectory(dir / "missing"));
  ASSERT_TRUE(writeFileAtomically(dir / "file", "x"));
  EXPECT_FALSE(isWritableDirectory(dir / "file"));
}

}  // namespace
}  // namespace corvanta::text
