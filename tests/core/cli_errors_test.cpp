// corvanta-cli answers paths it cannot read and impossible input with a
// message and exit status 1, never with an abort.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/DrawRecords.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"

using namespace corvanta;
using corvanta::testing::mentions;
using corvanta::testing::runCliErrors;

namespace {

// Each command must name the exact path it could not read, whether that path is the record file,
// the --ini file or the program to sign or verify.
TEST(CliErrors, AFolderOrMissingFileIsAClearFailure) {
  corvanta::testing::TempDir dir;
  const std::string folder = dir.path().string();
  const std::string missing = (dir / "none.txt").string();
  // A readable, encrypted record file, so that the --ini cases fail on the ini path and sign fails
  // on its folder operand, not on its key.
  ASSERT_TRUE(text::writeFileAtomically(dir / "records", records::rc4(records::defaultPassPhrase(), "x")));
  const std::string file = (dir / "records").string();
  struct Case {
    std::string args;
    std::string path;
    std::string reason;
  };
  // Each case gives the arguments, the path the message must name and the system reason text; the
  // sign and verify cases give no reason text.
  const Case cases[] = {
      {"stats " + folder, folder, "Is a directory"},
      {"stats " + missing, missing, "No such file or directory"},
      {"records list " + folder, folder, "Is a directory"},
      {"records query " + folder + " 08", folder, "Is a directory"},
      {"records decrypt " + folder, folder, "Is a directory"},
      {"records encrypt " + missing, missing, "No such file or directory"},
      {"records list " + file + " --ini " + folder, folder, "Is a directory"},
      {"records decrypt " + file + " --ini " + missing, missing, "No such file or directory"},
      {"sign " + folder + " --version 20180216 --key " + file, folder, ""},
      {"verify " + folder, folder, ""},
  };
  for (const auto& c : cases) {
    int status = -1;
    const std::string err = runCliErrors(c.args, &status);
    EXPECT_EQ(status, 1) << c.args << "\n" << err;
    // The message must contain "cannot read" followed by the path.
    EXPECT_TRUE(mentions(err, "cannot read " + c.path)) << c.args << "\n" << err;
    EXPECT_TRUE(mentions(err, c.reason)) << c.args << "\n" << err;
  }
}

// Typed dates are checked against the calendar, and predict and lunar must give the same wording.
TEST(CliErrors, PredictAndLunarSayADateDoesNotExist) {
  struct Case {
    const char* date;
    int status;
    const char* says;
  };
  // A date typed wrong is a wrong command line (status 2), for predict and lunar alike.
  const Case cases[] = {{"2018-02-30", 2, "the date 2018-02-30 does not exist"},
                        {"2018-13-01", 2, "the date 2018-13-01 does not exist"},
                        {"2019-02-29", 2, "the date 2019-02-29 does not exist"},
                        {"2018-2-0", 2, "the date 2018-2-0 does not exist"},
                        {"18-02-16", 2, "'18-02-16' is not a date"},
                        {"tomorrow", 2, "'tomorrow' is not a date"}};
  for (const auto& c : cases) {
    for (const std::string command : {"predict", "lunar"}) {
      int status = -1;
      const std::string err = runCliErrors(command + " " + c.date, &status);
      EXPECT_EQ(status, c.status) << c.date;
      EXPECT_TRUE(mentions(err, "corvanta-cli: " + command + ": " + c.says)) << c.date << "\n" << err;
    }
  }
  // 2020 is a leap year, so its 29 February passes silently with status 0.
  int status = -1;
  EXPECT_EQ(runCliErrors("predict 2020-02-29", &status), "");
  EXPECT_EQ(status, 0);
}

// keygen names the real reason a key file cannot be made: the file exists, the
// folder is missing, or the disk is full (a file-size limit stands in for it).
TEST(CliErrors, KeygenNamesTheReason) {
  corvanta::testing::TempDir dir;
  ASSERT_TRUE(text::writeFileAtomically(dir / "taken.key", "old"));
  struct Case {
    std::string key;
    std::string prefix;
    std::string reason;
  };
  // The prefix runs before the command in the shell. Ignoring SIGXFSZ with a zero file-size limit
  // makes the write fail with "File too large" instead of stopping the process.
  const Case cases[] = {
      {(dir / "taken.key").string(), "", "File exists"},
      {(dir / "no" / "such.key").string(), "", "No such file or directory"},
      {(dir / "full.key").string(), "trap '' XFSZ; ulimit -f 0; ", "File too large"},
  };
  for (const auto& c : cases) {
    int status = -1;
    const std::string err = runCliErrors("keygen --key " + c.key, &status, c.prefix);
    EXPECT_EQ(status, 1) << c.key;
    EXPECT_TRUE(mentions(err, "cannot create " + c.key + ": " + c.reason)) << err;
  }
  // A refused key file keeps its old contents.
  EXPECT_EQ(text::readFile(dir / "taken.key"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "full.key")) << "a half-written key file is removed";
}

}  // namespace
