// Where the program keeps its files: beside a writable executable, or in the
// user's data folder when installed (read-only folder or packaged layout).
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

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

TEST_F(ProgramDirTest, DataFolderThatCannotBeMadeIsReported) {
  // A file stands where a folder of the path should be.
  ASSERT_TRUE(writeFileAtomically(root / "home", "not a folder"));
  const ProgramDirChoice c{data, true, {}};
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
