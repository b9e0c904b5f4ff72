#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include "memo/ChangedSpan.h"
#include "memo/Memo.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace corvanta::memo {
namespace {
using text::gbk;
using text::LocalDateTime;
namespace fs = std::filesystem;

// Whatever the edits and however loosely they are reported (a report may
// cover more than the edit, or not add up to the new length), the span keeps
// only what is really unchanged outside it, and says "same" only for a text
// equal to the reference. Random edits of a two-letter alphabet, so edits
// often put back what was there; a comparison narrows the span now and then.
TEST(ChangedSpan, KnowsOnlyWhatIsUnchanged) {
  std::uint32_t seed = 7;
  auto next = [&seed](std::size_t n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::size_t>((seed >> 16) % n);
  };
  for (int run = 0; run < 50; ++run) {
    std::string reference;
    for (std::size_t k = next(12); k > 0; --k) reference += "ab"[next(2)];
    std::string now = reference;
    ChangedSpan span(now.size());
    for (int step = 0; step < 200; ++step) {
      const std::size_t at = next(now.size() + 1);
      const std::size_t removed = std::min(next(3), now.size() - at);
      std::string put;
      for (std::size_t k = next(3); k > 0; --k) put += "ab"[next(2)];
      const std::size_t old = now.size();
      now.replace(at, removed, put);
      switch (next(4)) {
        case 0: {  // reported wider than it was
          const std::size_t before = std::min(at, next(3)), after = std::min(old - at - removed, next(3));
          span.change(at - before, removed + before + after, put.size() + before + after, now.size());
          break;
        }
        case 1:  // not adding up: a change it did not cover
          span.change(at, 0, put.size(), now.size());
          break;
        default: span.change(at, removed, put.size(), now.size());
      }
      if (next(5) == 0 && !span.lengthsDiffer()) {
        std::size_t head = 0, tail = 0;
        const std::size_t from = span.head(), n = now.size() - span.head() - span.tail();
        while (head < n && now[from + head] == reference[from + head]) ++head;
        while (tail < n - head && now[from + n - 1 - tail] == reference[from + n - 1 - tail]) ++tail;
        span.compared(head, tail);
        EXPECT_EQ(span.same(), now == reference);
      }
      ASSERT_EQ(span.length(), now.size());
      ASSERT_LE(span.head() + span.tail(), std::min(now.size(), reference.size()));
      ASSERT_EQ(now.compare(0, span.head(), reference, 0, span.head()), 0) << run << " " << step;
      ASSERT_EQ(now.compare(now.size() - span.tail(), span.tail(), reference, reference.size() - span.tail(),
                            span.tail()),
                0)
          << run << " " << step;
      if (span.same()) ASSERT_EQ(now, reference);
    }
  }
}

// A Ctrl-Z or zero byte the user pasted is text like any other: the whole
// file is the memo, so the next save cannot lose what follows it.
TEST(MemoText, IsTheWholeFile) {
  const std::string cases[] = {"", "abc\r\ndef",
                               std::string("ab\x1a"
                                           "cd",
                                           5),
                               std::string("ab\0cd\x1a", 6), gbk("备忘") + "\x1a" + gbk("录")};
  for (const auto& c : cases) EXPECT_EQ(memoText(c), c);
  testing::TempDir dir;
  MemoFile memo(dir.path());
  const std::string text = gbk("第一行") + "\x1a" + gbk("第二行\r\n") + std::string("\0", 1) + "end";
  ASSERT_EQ(memo.save(text, false, {2018, 2, 16, 9, 5, 7}), SaveResult::Saved);
  EXPECT_EQ(memo.load(), text);
  EXPECT_EQ(memo.read().state, MemoState::Loaded);
}

TEST(MemoText, DateTimeLinesAndBackupNames) {
  struct Case {
    LocalDateTime t;
    const char* dashed;
    const char* backup;
  };
  const Case cases[] = {
      {{2018, 2, 16, 9, 5, 7}, "2018-2-16 9:5:7", "备忘录(2018年2月16日9时5分7秒--备份).txt"},
      {{2018, 2, 16, 9, 5, 0}, "2018-2-16 9:5:", "备忘录(2018年2月16日9时5分--备份).txt"},
      {{2018, 2, 16, 9, 0, 0}, "2018-2-16 9:", "备忘录(2018年2月16日9时--备份).txt"},
      {{2018, 2, 16, 0, 0, 0}, "2018-2-16 ", "备忘录(2018年2月16日--备份).txt"},
      {{2018, 11, 30, 23, 59, 59}, "2018-11-30 23:59:59", "备忘录(2018年11月30日23时59分59秒--备份).txt"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text::dashedDateTimeText(c.t), c.dashed);
    EXPECT_EQ(text::utf8(insertedDateTime(c.t)), std::string("\r\n【") + c.dashed + "】\r\n");
    EXPECT_EQ(backupFileName(c.t), c.backup);
  }
}

struct MemoFileTest : ::testing::Test {
  testing::TempDir dir;
  MemoFile memo{dir.path()};
  const LocalDateTime t1{2018, 2, 16, 9, 5, 7};
  std::size_t files() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir.path()), {})); }
  std::optional<std::string> at(const LocalDateTime& t) const { return text::readFile(dir / backupFileName(t)); }
};

TEST_F(MemoFileTest, LoadsNothingWithoutAFile) { EXPECT_EQ(memo.load(), ""); }

TEST_F(MemoFileTest, SaveWritesTheTextAsItIs) {
  const std::string text = gbk("第一行\r\n第二行");
  ASSERT_EQ(memo.save(text, false, t1), SaveResult::Saved);
  EXPECT_EQ(text::readFile(memo.path()), text);
  EXPECT_EQ(memo.load(), text);
  // An empty memo is a file of zero bytes.
  ASSERT_EQ(memo.save("", false, t1), SaveResult::Saved);
  EXPECT_EQ(text::readFile(memo.path()), "");
  EXPECT_EQ(files(), 1u);
}

TEST_F(MemoFileTest, BackupsKeepThePreviousTextOncePerSecond) {
  // No memo file yet: nothing to back up.
  ASSERT_EQ(memo.save("one", true, t1), SaveResult::Saved);
  EXPECT_EQ(files(), 1u);
  ASSERT_EQ(memo.save("two", true, t1), SaveResult::Saved);
  EXPECT_EQ(at(t1), "one");
  // A second save in the same second makes no new backup and never replaces one.
  ASSERT_EQ(memo.save("three", true, t1), SaveResult::Saved);
  EXPECT_EQ(at(t1), "one");
  EXPECT_EQ(text::readFile(memo.path()), "three");
  const LocalDateTime t2{2018, 2, 16, 9, 5, 8};
  ASSERT_EQ(memo.save("four", true, t2), SaveResult::Saved);
  EXPECT_EQ(at(t2), "three");
  // Without auto-backup no backup is made.
  ASSERT_EQ(memo.save("five", false, {2018, 2, 16, 9, 5, 9}), SaveResult::Saved);
  EXPECT_EQ(files(), 3u);
  EXPECT_EQ(memo.load(), "five");
}

// A write that runs out of room (here the file-size limit) fails: the memo
// file keeps its previous text instead of being left truncated, and a backup
// made before it stays.
TEST_F(MemoFileTest, AFailedWriteLeavesThePreviousFile) {
  const std::string old(200, 'o');
  ASSERT_EQ(memo.save(old, false, t1), SaveResult::Saved);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto plain = memo.save(std::string(400, 'n'), false, t1);
  const auto backedUp = memo.save(std::string(400, 'n'), true, t1);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(plain, SaveResult::Failed);
  EXPECT_EQ(backedUp, SaveResult::Failed);
  EXPECT_EQ(text::readFile(memo.path()), old);
  EXPECT_EQ(at(t1), old);
  EXPECT_EQ(files(), 2u);  // no temporary file left behind
}

// 备忘录.txt as a link to a file elsewhere: saves land in that file, the link
// stays a link, and the dated backup holds the text as it was (not a second
// name for the file that is about to change).
TEST_F(MemoFileTest, ALinkedMemoIsWrittenThroughWithItsBackup) {
  testing::TempDir elsewhere;
  const auto target = elsewhere / "notes.txt";
  ASSERT_TRUE(text::writeFileAtomically(target, "before"));
  fs::permissions(target, fs::perms(0600));
  fs::create_symlink(target, memo.path());
  EXPECT_EQ(memo.load(), "before");
  ASSERT_EQ(memo.save("after", true, t1), SaveResult::Saved);
  EXPECT_TRUE(fs::is_symlink(memo.path()));
  EXPECT_EQ(text::readFile(target), "after");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0600));
  EXPECT_EQ(at(t1), "before");
  EXPECT_FALSE(fs::is_symlink(dir / backupFileName(t1)));
}

TEST(MemoOptions, FontRoundTripAndFirstStart) {
  testing::TempDir dir;
  settings::SettingsFile file(dir / "Corvanta.ini");
  const auto first = readMemoOptions(file);
  EXPECT_EQ(first.font, MemoFont{});
  EXPECT_FALSE(first.autoBackup);
  MemoFont f{gbk("文泉驿等宽微米黑"), 14, true, false, true, false, 0x0000FF};
  writeMemoFont(file, f);
  writeAutoBackup(file, true);
  EXPECT_EQ(file.read("备忘录参数", "字体颜色"), "255");
  EXPECT_EQ(file.read("备忘录参数", "加粗"), gbk("真"));
  EXPECT_EQ(file.read("备忘录参数", "倾斜"), gbk("假"));
  const auto back = readMemoOptions(file);
  EXPECT_EQ(back.font, f);
  EXPECT_TRUE(back.autoBackup);
  writeAutoBackup(file, false);
  EXPECT_FALSE(readMemoOptions(file).autoBackup);
}

}  // namespace
}  // namespace corvanta::memo

namespace corvanta::memo {
namespace {
// A folder where the memo file should be reads as no memo, without an error escaping.
TEST(MemoFileErrors, AFolderInPlaceOfTheFileReadsAsEmpty) {
  testing::TempDir dir;
  MemoFile memo(dir.path());
  std::filesystem::create_directory(memo.path());
  EXPECT_EQ(memo.load(), "");
  EXPECT_EQ(memo.save("x", true, {2018, 2, 16, 9, 5, 7}), SaveResult::Failed);
  EXPECT_TRUE(std::filesystem::is_directory(memo.path()));
}

// Something in the memo's place that cannot be read is told apart from no
// memo at all, so the page can refuse to replace it.
TEST(MemoFileErrors, AnUnreadableMemoIsToldApartFromNone) {
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
    MemoState state;
  };
  const Case cases[] = {
      {"no file", [](const std::filesystem::path&) {}, MemoState::Missing},
      {"a link to a file not made yet",
       [](const std::filesystem::path& p) { std::filesystem::create_symlink(p.parent_path() / "later.txt", p); },
       MemoState::Missing},
      {"a file", [](const std::filesystem::path& p) { ASSERT_TRUE(text::writeFileAtomically(p, "x")); },
       MemoState::Loaded},
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, MemoState::Unreadable},
      {"a link loop",
       [](const std::filesystem::path& p) {
         std::filesystem::create_symlink(p.filename().string() + ".b", p);
         std::filesystem::create_symlink(p.filename(), p.string() + ".b");
       },
       MemoState::Unreadable},
  };
  for (const auto& c : cases) {
    testing::TempDir dir;
    MemoFile memo(dir.path());
    c.make(memo.path());
    EXPECT_EQ(memo.read().state, c.state) << c.name;
    EXPECT_EQ(memo.unreadable(), c.state == MemoState::Unreadable) << c.name;
  }
  if (::geteuid() != 0) {  // the superuser reads any file
    testing::TempDir dir;
    MemoFile memo(dir.path());
    ASSERT_TRUE(text::writeFileAtomically(memo.path(), "secret"));
    std::filesystem::permissions(memo.path(), std::filesystem::perms::none);
    EXPECT_EQ(memo.read().state, MemoState::Unreadable);
    EXPECT_TRUE(memo.unreadable());
    std::filesystem::permissions(memo.path(), std::filesystem::perms::owner_all);
  }
}
}  // namespace
}  // namespace corvanta::memo
