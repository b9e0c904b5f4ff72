// Storing a downloaded record file with its backup, and restoring the backup.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <optional>

#include "records/DrawRecords.h"
#include "records/RecordUpdate.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using namespace corvanta::records;

namespace {

std::string encrypted(const std::string& utf8Plain) { return rc4(defaultPassPhrase(), text::gbk(utf8Plain)); }

const std::string kOld = encrypted("2014118 20141009 33 05 41 12 27 08 08 狗 金\r\n");
const std::string kNew =
    encrypted("2014118 20141009 33 05 41 12 27 08 08 狗 金\r\n2014119 20141011 01 02 03 04 05 06 49 马 火\r\n");
const std::string kOlder = encrypted("2013001 20130105 01 02 03 04 05 06 07 蛇 水\r\n");

TEST(RecordUpdate, FailureMarkerLooksAtTheTextBeforeTheFirstZeroByte) {
  struct Case {
    std::string body;
    bool failed;
  };
  const Case cases[] = {{"", true},
                        {std::string("\0abc", 4), true},
                        {std::string(1308, 'a'), true},
                        {std::string(1308, 'a') + std::string("\0tail", 5), true},
                        {std::string(1309, 'a'), false},
                        {std::string(1307, 'a'), false},
                        {"x", false}};
  for (const auto& c : cases) EXPECT_EQ(isFailedDownload(c.body), c.failed) << c.body.size();
}

// What the folder holds: the record file and its backup, or nothing.
struct Folder {
  std::optional<std::string> file, backup;
};
Folder read(const corvanta::testing::TempDir& dir) {
  return {text::readFile(dir / kRecordFileName), text::readFile(dir / kBackupFileName)};
}
void write(const corvanta::testing::TempDir& dir, const Folder& f) {
  if (f.file) ASSERT_TRUE(text::writeFileAtomically(dir / kRecordFileName, *f.file));
  if (f.backup) ASSERT_TRUE(text::writeFileAtomically(dir / kBackupFileName, *f.backup));
}

// A download of kNew stored over each folder leaves the folder as given.
struct StoreCase {
  const char* name;
  Folder before;
  Folder after;
};
template <std::size_t N>
void expectStoredAs(const StoreCase (&cases)[N]) {
  for (const auto& c : cases) {
    corvanta::testing::TempDir dir;
    write(dir, c.before);
    EXPECT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::Stored) << c.name;
    const Folder after = read(dir);
    EXPECT_EQ(after.file, c.after.file) << c.name;
    EXPECT_EQ(after.backup, c.after.backup) << c.name;
  }
}

TEST(RecordUpdate, StoreKeepsOneBackupAndReplacesTheFileWhole) {
  const StoreCase cases[] = {
      {"file, no backup", {kOld, std::nullopt}, {kNew, kOld}},
      {"file and backup", {kOld, kOlder}, {kNew, kOlder}},
      {"no file, no backup", {std::nullopt, std::nullopt}, {kNew, std::nullopt}},
      {"no file, backup", {std::nullopt, kOlder}, {kNew, kOlder}},
  };
  expectStoredAs(cases);
}

TEST(RecordUpdate, SecondUpdateKeepsTheFirstBackup) {
  corvanta::testing::TempDir dir;
  write(dir, {kOld, std::nullopt});
  ASSERT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::Stored);
  ASSERT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::Stored);
  EXPECT_EQ(read(dir).backup, kOld);
}

TEST(RecordUpdate, RefusedBodiesTouchNothing) {
  const std::string refused[] = {
      "",
      std::string(1308, 'x'),
      std::string(1309, 'x'),  // not a failure marker, but no draw line
      "<html><body>404 Not Found</body></html>",
      rc4("another pass phrase", text::gbk("2014119 20141011 01 02 03 04 05 06 49 马 火\r\n")),
      encrypted("\r\n\r\n"),
  };
  for (const auto& body : refused) {
    corvanta::testing::TempDir dir;
    write(dir, {kOld, std::nullopt});
    EXPECT_EQ(storeDownloadedRecords(dir.path(), body, defaultPassPhrase()), StoreOutcome::Refused) << body.size();
    const Folder after = read(dir);
    EXPECT_EQ(after.file, kOld);
    EXPECT_FALSE(after.backup);
  }
}

TEST(RecordUpdate, FailedWritesAreReportedAndKeepWhatIsThere) {
  // A folder standing where the record file belongs cannot be replaced by a file.
  corvanta::testing::TempDir dir;
  write(dir, {std::nullopt, kOlder});
  std::filesystem::create_directory(dir / kRecordFileName);
  EXPECT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::WriteFailed);
  EXPECT_EQ(restoreRecordBackup(dir.path(), defaultPassPhrase()), RestoreOutcome::WriteFailed);
  EXPECT_EQ(text::readFile(dir / kBackupFileName), kOlder);  // the backup is kept when the restore fails
  EXPECT_TRUE(std::filesystem::is_directory(dir / kRecordFileName));
}

TEST(RecordUpdate, RestorePutsTheBackupInPlaceAndRemovesIt) {
  struct Case {
    const char* name;
    Folder before;
    RestoreOutcome outcome;
    Folder after;
  };
  const Case cases[] = {
      {"file and backup", {kNew, kOld}, RestoreOutcome::Restored, {kOld, std::nullopt}},
      {"no file, backup", {std::nullopt, kOld}, RestoreOutcome::Restored, {kOld, std::nullopt}},
      {"file, no backup", {kNew, std::nullopt}, RestoreOutcome::NoBackup, {kNew, std::nullopt}},
      {"nothing", {std::nullopt, std::nullopt}, RestoreOutcome::NoBackup, {std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    corvanta::testing::TempDir dir;
    write(dir, c.before);
    EXPECT_EQ(restoreRecordBackup(dir.path(), defaultPassPhrase()), c.outcome) << c.name;
    const Folder after = read(dir);
    EXPECT_EQ(after.file, c.after.file) << c.name;
    EXPECT_EQ(after.backup, c.after.backup) << c.name;
  }
}

TEST(RecordUpdate, RestoreAfterUpdateGivesBackTheFileBeforeIt) {
  corvanta::testing::TempDir dir;
  write(dir, {kOld, std::nullopt});
  ASSERT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::Stored);
  ASSERT_EQ(restoreRecordBackup(dir.path(), defaultPassPhrase()), RestoreOutcome::Restored);
  EXPECT_EQ(loadDrawRecords(dir / kRecordFileName, defaultPassPhrase()), decodeRecordFile(kOld, defaultPassPhrase()));
  EXPECT_EQ(restoreRecordBackup(dir.path(), defaultPassPhrase()), RestoreOutcome::NoBackup);
}

// Random bytes where the record file belongs: the loader calls them damaged
// and shows nothing; an empty file is an empty history.
TEST(RecordUpdate, DamagedFilesAreRecognised) {
  std::string noise(4096, '\0');
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  corvanta::testing::TempDir dir;
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
    bool damaged;
    std::size_t draws;
  };
  const Case cases[] = {{"random bytes", noise, true, 0},
                        {"another pass phrase", rc4("x", text::gbk("2014118 20141009 33 05 41 12 27 08 08 狗 金")),
                         true, 0},
                        {"zero first", std::string("\0", 1) + kOld, true, 0},
                        {"empty file", std::string(), false, 0},
                        {"no file", std::nullopt, false, 0},
                        {"two draws", kNew, false, 2}};
  for (const auto& c : cases) {
    std::filesystem::remove(dir / kRecordFileName);
    if (c.bytes) ASSERT_TRUE(text::writeFileAtomically(dir / kRecordFileName, *c.bytes));
    const auto loaded = readDrawRecordFile(dir / kRecordFileName, defaultPassPhrase());
    EXPECT_EQ(loaded.damaged, c.damaged) << c.name;
    EXPECT_EQ(loaded.store.size(), c.draws) << c.name;
    if (c.bytes) EXPECT_EQ(isDamagedRecordFile(*c.bytes, defaultPassPhrase()), c.damaged) << c.name;
  }
}

// The backup holds the last sound history: a damaged file is never made the
// backup, and a damaged backup gives way to the sound file it would have to
// replace.
TEST(RecordUpdate, OnlyASoundHistoryBecomesTheBackup) {
  const std::string damaged = rc4("another key", kOld);
  const StoreCase cases[] = {
      {"damaged file, no backup", {damaged, std::nullopt}, {kNew, std::nullopt}},
      {"damaged file, sound backup", {damaged, kOlder}, {kNew, kOlder}},
      {"empty file, no backup", {std::string(), std::nullopt}, {kNew, std::nullopt}},
      {"sound file, damaged backup", {kOld, damaged}, {kNew, kOld}},
      {"sound file, empty backup", {kOld, std::string()}, {kNew, kOld}},
  };
  expectStoredAs(cases);
  // Restoring a damaged backup would put garbage over a sound file: refused.
  corvanta::testing::TempDir dir;
  write(dir, {kNew, damaged});
  EXPECT_EQ(restoreRecordBackup(dir.path(), defaultPassPhrase()), RestoreOutcome::Damaged);
  EXPECT_EQ(read(dir).file, kNew);
  EXPECT_EQ(read(dir).backup, damaged);
}

// No step replaces the history while the backup it needs is missing.
TEST(RecordUpdate, NothingIsReplacedWhenTheBackupCannotBeMade) {
  {
    // A folder stands where the backup belongs.
    corvanta::testing::TempDir dir;
    write(dir, {kOld, std::nullopt});
    std::filesystem::create_directory(dir / kBackupFileName);
    EXPECT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::BackupFailed);
    EXPECT_EQ(read(dir).file, kOld);
    EXPECT_TRUE(std::filesystem::is_directory(dir / kBackupFileName));
  }
  {
    // Room for nothing more (the file-size limit stands in for a full disk):
    // the copy fails, so the file stays as it was and no stray file is left.
    corvanta::testing::TempDir dir;
    write(dir, {kOld, std::nullopt});
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
    const auto outcome = storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase());
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcome, StoreOutcome::BackupFailed);
    EXPECT_EQ(read(dir).file, kOld);
    EXPECT_FALSE(read(dir).backup);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  }
}

// A download cut short is refused before anything is touched: a torn last
// line, a line that is no draw, or fewer draws than the file (unless allowed).
TEST(RecordUpdate, ADownloadIsStoredOnlyWhenWhole) {
  std::string plain;
  for (int i = 1; i <= 50; ++i)
    plain += "2014" + std::string(i < 10 ? "00" : "0") + std::to_string(i) + " 20141009 33 05 41 12 27 08 08 狗 金\r\n";
  const std::string whole = encrypted(plain);
  const std::string cutPlain = text::gbk(plain);
  struct Case {
    const char* name;
    std::string body;
    StoreOutcome outcome;
  };
  const Case cases[] = {
      {"cut at 30%", whole.substr(0, whole.size() * 3 / 10 + 7), StoreOutcome::Torn},
      {"cut inside the line break", whole.substr(0, whole.size() - 1), StoreOutcome::Torn},
      {"cut inside the element", whole.substr(0, whole.size() - 3), StoreOutcome::Torn},
      {"a line that is no draw", encrypted(plain + "2014051 2014\r\n" + plain.substr(0, 45)), StoreOutcome::Torn},
      {"cut on a line break", whole.substr(0, cutPlain.find("\r\n", cutPlain.size() / 2) + 2), StoreOutcome::Shrinks},
      {"the whole file", whole, StoreOutcome::Stored},
      {"an empty line between draws", encrypted(plain + "\r\n" + plain.substr(0, 45)), StoreOutcome::Stored},
  };
  for (const auto& c : cases) {
    corvanta::testing::TempDir dir;
    write(dir, {whole, kOlder});
    EXPECT_EQ(storeDownloadedRecords(dir.path(), c.body, defaultPassPhrase()), c.outcome) << c.name;
    const Folder after = read(dir);
    EXPECT_EQ(after.file, c.outcome == StoreOutcome::Stored ? c.body : whole) << c.name;
    EXPECT_EQ(after.backup, kOlder) << c.name;
  }
  // Fewer draws: counted, and stored when the user agreed.
  corvanta::testing::TempDir dir;
  write(dir, {whole, std::nullopt});
  const std::string shorter = whole.substr(0, cutPlain.find("\r\n", cutPlain.size() / 2) + 2);
  const auto shrink = downloadShrinksHistory(dir.path(), shorter, defaultPassPhrase());
  ASSERT_TRUE(shrink);
  EXPECT_EQ(shrink->before, 50u);
  EXPECT_EQ(shrink->after, 26u);
  EXPECT_FALSE(downloadShrinksHistory(dir.path(), whole, defaultPassPhrase()));
  EXPECT_EQ(storeDownloadedRecords(dir.path(), shorter, defaultPassPhrase(), true), StoreOutcome::Stored);
  EXPECT_EQ(read(dir).file, shorter);
  EXPECT_EQ(read(dir).backup, whole);
}

}  // namespace
