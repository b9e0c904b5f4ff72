#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <vector>

#include "support/TempDir.h"
#include "text/DateTime.h"
#include "text/Files.h"
#include "text/Gbk.h"
#include "text/ProgramDir.h"

namespace corvanta::text {
namespace {

TEST(Gbk, RoundTripAndKnownBytes) {
  EXPECT_EQ(gbk("龙龍"), "\xC1\xFA\xFD\x88");
  EXPECT_EQ(utf8(gbk("号码数：49码")), "号码数：49码");
  EXPECT_EQ(utf8(std::string("ab\0cd", 5)), "ab") << "reading stops at a zero byte";
}

// A match never begins inside a two-byte character: in "码马" the bytes of
// 码 (C2EB) followed by 马 (C2ED) contain "EBC2" across the boundary.
TEST(Gbk, CharacterAwareSearch) {
  const std::string hay = gbk("码马");
  const std::string across = hay.substr(1, 2);
  EXPECT_NE(hay.find(across), std::string::npos) << "byte search finds it";
  EXPECT_EQ(find(hay, across), std::string::npos);
  EXPECT_EQ(count(gbk("0101 01"), "01"), 3u);
  EXPECT_EQ(count("111", "11"), 1u) << "matches do not overlap";
  EXPECT_EQ(replaceAll(gbk("红波红"), gbk("红"), "R"), "R" + gbk("波") + "R");
  EXPECT_EQ(split("a\r\nb\r\n", "\r\n"), (std::vector<std::string>{"a", "b", ""}));
  // 0x80 and 0xFF stand alone; 0x81 and 0xFE lead a pair.
  EXPECT_EQ(count("\x80"
                  "12",
                  "12"),
            1u);
  EXPECT_EQ(count("\xFF"
                  "12",
                  "12"),
            1u);
  EXPECT_EQ(count("\x81"
                  "12",
                  "12"),
            0u);
  EXPECT_EQ(count("\xFE"
                  "12",
                  "12"),
            0u);
}

TEST(Gbk, Digits) {
  EXPECT_EQ(twoDigits(7), "07");
  EXPECT_EQ(fullWidthNumber(120), gbk("１２０"));
  EXPECT_EQ(fullWidthDigitsToAscii(gbk("第０３号")), gbk("第03号"));
}

TEST(DateTimeText, DropsTrailingZeroFields) {
  struct Case {
    LocalDateTime t;
    const char* text;
  };
  const Case cases[] = {
      {{2018, 2, 16, 13, 5, 9}, "2018年2月16日13时5分9秒"},
      {{2018, 2, 16, 13, 0, 9}, "2018年2月16日13时0分9秒"},
      {{2018, 2, 16, 13, 5, 0}, "2018年2月16日13时5分"},
      {{2018, 2, 16, 13, 0, 0}, "2018年2月16日13时"},
      {{2018, 2, 16, 0, 0, 0}, "2018年2月16日"},
      {{2018, 12, 1, 0, 0, 7}, "2018年12月1日0时0分7秒"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8(dateTimeText(c.t)), c.text);
}

TEST(Files, AtomicWriteReplacesWholeAndRenameNeverReplaces) {
  testing::TempDir dir;
  const auto a = dir / "a.txt", b = dir / "b.txt";
  ASSERT_TRUE(writeFileAtomically(a, "one"));
  ASSERT_TRUE(writeFileAtomically(a, "two"));
  EXPECT_EQ(readFile(a), "two");
  ASSERT_TRUE(writeFileAtomically(b, "bee"));
  EXPECT_FALSE(renameNoReplace(a, b));
  EXPECT_EQ(readFile(b), "bee");
  EXPECT_TRUE(renameNoReplace(a, dir / "c.txt"));
  EXPECT_FALSE(fileExists(a));
  EXPECT_EQ(readFile(dir.path()), std::nullopt) << "a folder reads as missing";
  EXPECT_EQ(readFile(dir / "none.txt"), std::nullopt);
  // Writing into a folder that does not exist fails and leaves nothing behind.
  EXPECT_FALSE(writeFileAtomically(dir / "missing" / "x.txt", "x"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST(Files, AtomicWriteGoesThroughLinksAndKeepsPermissions) {
  namespace fs = std::filesystem;
  testing::TempDir dir;
  fs::create_directory(dir / "real");
  ASSERT_TRUE(writeFileAtomically(dir / "real" / "target.txt", "old"));
  struct Case {
    const char* name;
    const char* link;
    fs::path pointsTo;
  };
  const Case cases[] = {{"absolute link", "abs.txt", dir / "real" / "target.txt"},
                        {"relative link", "rel.txt", fs::path("real") / "target.txt"},
                        {"link to a link", "chain.txt", "abs.txt"}};
  for (const auto& c : cases) fs::create_symlink(c.pointsTo, dir / c.link);
  for (const auto& c : cases) {
    ASSERT_TRUE(writeFileAtomically(dir / c.link, c.name)) << c.name;
    EXPECT_TRUE(fs::is_symlink(dir / c.link)) << c.name;
    EXPECT_EQ(fs::read_symlink(dir / c.link), c.pointsTo) << c.name;
    EXPECT_EQ(readFile(dir / "real" / "target.txt"), c.name);
  }
  // A link whose target is not there yet creates the target.
  fs::create_symlink(dir / "real" / "new.txt", dir / "dangling.txt");
  ASSERT_TRUE(writeFileAtomically(dir / "dangling.txt", "made"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.txt"));
  EXPECT_EQ(readFile(dir / "real" / "new.txt"), "made");
  // A loop of links fails instead of writing somewhere else.
  fs::create_symlink("loop2", dir / "loop1");
  fs::create_symlink("loop1", dir / "loop2");
  EXPECT_FALSE(writeFileAtomically(dir / "loop1", "x"));
  EXPECT_TRUE(fs::is_symlink(dir / "loop1"));

  // The mode the user gave the file survives a rewrite; nothing is left beside it.
  for (const auto mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664), fs::perms(0755)}) {
    const auto file = dir / "real" / "target.txt";
    fs::permissions(file, mode);
    ASSERT_TRUE(writeFileAtomically(dir / "abs.txt", "again"));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, mode) << static_cast<int>(mode);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir / "real"), {}), 2);
}

}  // namespace
}  // namespace corvanta::text

namespace corvanta::text {
namespace {
// Temporary files left by cut-off writes go at start: only temporary names
// of the program's own files, only plain files in the folder itself, only
// when stale. Whatever else is in the folder is the user's.
TEST(Files, StaleTemporaryFilesAreRemoved) {
  testing::TempDir dir;
  namespace fs = std::filesystem;
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
  struct Case {
    const char* name;
    bool stale;
    bool removed;
  };
  const Case cases[] = {
      {"备忘录.txt.tmp-123456789", true, true},
      {"Corvanta.ini.tmp-7", true, true},
      {"开奖记录.Quorr.tmp-0", true, true},
      {"开奖记录.Quorr.bak.tmp-42", true, true},
      {"开奖记录.Quorr.tmp-43", false, false},  // fresh: a write still running elsewhere
      {"家庭账本.xls.tmp-2023", true, false},   // the user's files, however named
      {"notes.tmp-1", true, false},
      {"x备忘录.txt.tmp-5", true, false},
      {"备忘录.txt.bak.tmp-5", true, false},
      {"Corvanta.INI.tmp-5", true, false},
      {"备忘录.txt.tmp-1234567890", true, false},  // ten digits: not a name the program gives
      {"备忘录.txt.tmp-", true, false},
      {"备忘录.txt.tmp-12a", true, false},
      {"备忘录.txt.tmp-1.tmp-2", true, false},
      {".tmp-12", true, false},
      {"备忘录.txt", true, false},
      {"Corvanta.ini", true, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeFileAtomically(dir / c.name, "x"));
    if (c.stale) fs::last_write_time(dir / c.name, old);
  }
  fs::create_directory(dir / "sub");
  ASSERT_TRUE(writeFileAtomically(dir / "sub" / "备忘录.txt.tmp-5", "x"));  // not in the folder itself
  fs::last_write_time(dir / "sub" / "备忘录.txt.tmp-5", old);
  fs::create_directory(dir / "Corvanta.ini.tmp-9");
  fs::create_symlink(dir / "备忘录.txt", dir / "备忘录.txt.tmp-8");

  EXPECT_EQ(removeStaleTemporaryFiles(dir.path(), kProgramFileNames, std::chrono::minutes(10)), 4u);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir / "sub" / "备忘录.txt.tmp-5"));
  EXPECT_TRUE(fs::is_directory(dir / "Corvanta.ini.tmp-9"));
  EXPECT_TRUE(fs::is_symlink(dir / "备忘录.txt.tmp-8"));
  EXPECT_EQ(removeStaleTemporaryFiles(dir / "missing", kProgramFileNames, std::chrono::minutes(10)), 0u);
}

// The name the atomic write gives its temporary file is one the cleanup
// takes for that file's, whatever the random part, and for no other file's.
TEST(Files, TheAtomicWritesTemporaryNamesAreRecognised) {
  for (std::string_view own : kProgramFileNames)
    for (const std::uint32_t n : {0u, 7u, 123456789u, 999999999u, 4294967295u}) {
      const std::string name = temporaryPathFor(std::filesystem::path("/d") / std::string(own), n).filename().string();
      EXPECT_TRUE(isTemporaryNameOf(name, own)) << name;
      for (std::string_view other : kProgramFileNames)
        if (other != own) EXPECT_FALSE(isTemporaryNameOf(name, other)) << name << " " << other;
    }
}

}  // namespace
}  // namespace corvanta::text
