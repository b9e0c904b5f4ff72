// Storing a downloaded record file with its backup, and restoring the backup.
#include <gtest/gtest.h>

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
const std::string kNew = encrypted("2014118 20141009 33 05 41 12 27 08 08 狗 金\r\n2014119 20141011 01 02 03 04 05 06 49 马 火\r\n");
const std::string kOlder = encrypted("2013001 20130105 01 02 03 04 05 06 07 蛇 水\r\n");

TEST(RecordUpdate, FailureMarkerLooksAtTheTextBeforeTheFirstZeroByte) {
  struct Case { std::string body; bool failed; };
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

TEST(RecordUpdate, StoreKeepsOneBackupAndReplacesTheFileWhole) {
  struct Case { const char* name; Folder before; Folder after; };
  const Case cases[] = {
      {"file, no backup", {kOld, std::nullopt}, {kNew, kOld}},
      {"file and backup", {kOld, kOlder}, {kNew, kOlder}},
      {"no file, no backup", {std::nullopt, std::nullopt}, {kNew, std::nullopt}},
      {"no file, backup", {std::nullopt, kOlder}, {kNew, kOlder}},
  };
  for (const auto& c : cases) {
    corvanta::testing::TempDir dir;
    write(dir, c.before);
    EXPECT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::Stored) << c.name;
    const Folder after = read(dir);
    EXPECT_EQ(after.file, c.after.file) << c.name;
    EXPECT_EQ(after.backup, c.after.backup) << c.name;
  }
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
      std::string(1309, 'x'),                               // not a failure marker, but no draw line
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
  EXPECT_EQ(restoreRecordBackup(dir.path()), RestoreOutcome::WriteFailed);
  EXPECT_EQ(text::readFile(dir / kBackupFileName), kOlder);  // the backup is kept when the restore fails
  EXPECT_TRUE(std::filesystem::is_directory(dir / kRecordFileName));
}

TEST(RecordUpdate, RestorePutsTheBackupInPlaceAndRemovesIt) {
  struct Case { const char* name; Folder before; RestoreOutcome outcome; Folder after; };
  const Case cases[] = {
      {"file and backup", {kNew, kOld}, RestoreOutcome::Restored, {kOld, std::nullopt}},
      {"no file, backup", {std::nullopt, kOld}, RestoreOutcome::Restored, {kOld, std::nullopt}},
      {"file, no backup", {kNew, std::nullopt}, RestoreOutcome::NoBackup, {kNew, std::nullopt}},
      {"nothing", {std::nullopt, std::nullopt}, RestoreOutcome::NoBackup, {std::nullopt, std::nullopt}},
  };
  for (const auto& c : cases) {
    corvanta::testing::TempDir dir;
    write(dir, c.before);
    EXPECT_EQ(restoreRecordBackup(dir.path()), c.outcome) << c.name;
    const Folder after = read(dir);
    EXPECT_EQ(after.file, c.after.file) << c.name;
    EXPECT_EQ(after.backup, c.after.backup) << c.name;
  }
}

TEST(RecordUpdate, RestoreAfterUpdateGivesBackTheFileBeforeIt) {
  corvanta::testing::TempDir dir;
  write(dir, {kOld, std::nullopt});
  ASSERT_EQ(storeDownloadedRecords(dir.path(), kNew, defaultPassPhrase()), StoreOutcome::Stored);
  ASSERT_EQ(restoreRecordBackup(dir.path()), RestoreOutcome::Restored);
  EXPECT_EQ(loadDrawRecords(dir / kRecordFileName, defaultPassPhrase()),
            decodeRecordFile(kOld, defaultPassPhrase()));
  EXPECT_EQ(restoreRecordBackup(dir.path()), RestoreOutcome::NoBackup);
}

}  // namespace
