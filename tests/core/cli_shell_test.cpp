// corvanta-cli in a shell pipeline: line ends, the input's encoding, files
// that are not record files, --help/--version, inputs too large to read, and
// the site it names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "records/DrawRecords.h"
#include "stats/StatisticsCounter.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using corvanta::testing::kDrawsFile;
using corvanta::testing::kSiteRecordFile;
using corvanta::testing::lfLines;
using corvanta::testing::mentions;
using corvanta::testing::runCli;
using corvanta::testing::runCliErrors;
using corvanta::testing::runCliLine;
using corvanta::testing::runCliShell;
namespace fs = std::filesystem;

namespace {

// Every command that prints a text: UTF-8 with LF only, and with --gbk the
// same text with the CR LF line ends of the program's files where it has them.
TEST(CliShell, Utf8OutputEndsLinesWithLfAndGbkKeepsCrLf) {
  struct Case {
    std::string utf8;
    std::string gbk;
  };
  const Case cases[] = {
      {"reference", "reference --gbk"},
      {"predict 2018-02-16", "predict 2018-02-16 --gbk"},
      {"records list " + kSiteRecordFile, "records list " + kSiteRecordFile + " --gbk"},
      {"records query " + kSiteRecordFile + " 08 --next --feed",
       "records query " + kSiteRecordFile + " 08 --next --feed --gbk"},
      {"analyze " + kSiteRecordFile, "analyze " + kSiteRecordFile + " --gbk"},
      {"stats " + kDrawsFile, "stats --gbk " + kDrawsFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    int status = -1;
    const std::string gbk = runCli(c.gbk, &status);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(mentions(gbk, "\r\n"));
    const std::string utf8 = runCli(c.utf8, &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(utf8.find('\r'), std::string::npos);
    EXPECT_EQ(utf8, lfLines(text::utf8(gbk)));
  }
}

// The pipeline of a user: the eighth column of `records list` is the
// special number's element, counted by awk as in every draw of the history.
TEST(CliShell, RecordsListWorksWithLineTools) {
  const std::string draws = text::readFile(kDrawsFile).value_or("");
  ASSERT_FALSE(draws.empty());
  const std::string wood = text::gbk("木") + "\r\n";
  std::size_t expected = 0;
  for (std::size_t at = draws.find(wood); at != std::string::npos; at = draws.find(wood, at + 1)) ++expected;
  ASSERT_GT(expected, 100u);
  int status = -1;
  const std::string count =
      runCliLine("records list " + kSiteRecordFile + " | awk -F'\\t' '$8==\"木\"' | wc -l", &status);
  EXPECT_EQ(std::stoul(count), expected);
}

// A GBK file (what the program writes) is not valid UTF-8 and is read as GBK;
// bytes that are neither are refused; --gbk still forces GBK.
TEST(CliShell, StatsTellsGbkInputFromUtf8) {
  corvanta::testing::TempDir dir;
  const std::string gbkDraws = text::readFile(kDrawsFile).value_or("");
  ASSERT_TRUE(text::writeFileAtomically(dir / "draws-utf8.txt", text::utf8(gbkDraws)));
  const std::string report = runCli("stats --year 2018 " + (dir / "draws-utf8.txt").string());
  EXPECT_EQ(report, lfLines(text::utf8(text::gbk("号码表：2018年（狗年）号码表\r\n") +
                                       stats::statisticsReport(gbkDraws, true))));
  EXPECT_TRUE(mentions(report, "鼠"));
  EXPECT_TRUE(mentions(report, "土"));
  int status = -1;
  EXPECT_EQ(runCli("stats --year 2018 " + kDrawsFile, &status), report);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(runCli("stats --year 2018 < " + kDrawsFile, &status), report);
  EXPECT_EQ(lfLines(text::utf8(runCli("stats --year 2018 --gbk " + kDrawsFile))), report);

  // A lead byte without its second byte, a stray UTF-8 continuation: neither encoding.
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case bad[] = {{"cut GBK character", "05 06 \x81"},
                      {"GBK lead byte before a line end", "05 \xc1\n06"},
                      {"bytes of no text", std::string("\x81\x00\x82\x7f", 4)}};
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(text::writeFileAtomically(dir / "bad.txt", c.bytes));
    const std::string file = (dir / "bad.txt").string();
    EXPECT_EQ(runCli("stats " + file, &status), "");
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(mentions(runCliErrors("stats " + file), file + " is neither UTF-8 nor GBK"));
    EXPECT_TRUE(mentions(runCliErrors("stats < " + file), "standard input is neither UTF-8 nor GBK"));
    runCli("stats --gbk " + file, &status);
    EXPECT_EQ(status, 0);
  }
}

// Files that are not record files for the pass phrase are refused by list,
// query and analyze alike, with nothing on standard output.
TEST(CliShell, RecordCommandsRefuseWhatIsNoRecordFile) {
  corvanta::testing::TempDir dir;
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) % 251);
  ASSERT_TRUE(text::writeFileAtomically(dir / "plain.txt", "just some text\nand another line\n"));
  ASSERT_TRUE(text::writeFileAtomically(dir / "noise.bin", noise));
  ASSERT_TRUE(text::writeFileAtomically(dir / "Corvanta.ini", text::gbk("[开奖记录参数]\r\n记录文件密钥=abc\r\n")));
  const std::string otherKey = kSiteRecordFile + " --ini " + (dir / "Corvanta.ini").string();
  for (const std::string& file : {(dir / "plain.txt").string(), (dir / "noise.bin").string(), otherKey}) {
    for (const std::string& command : {"records list ", "records query ", "analyze "}) {
      const std::string args = command + file + (command == "records query " ? " 08" : "");
      SCOPED_TRACE(args);
      int status = -1;
      EXPECT_EQ(runCli(args, &status), "");
      EXPECT_EQ(status, 1);
      EXPECT_TRUE(mentions(runCliErrors(args), "holds no draw records"));
    }
  }
  // An empty file is an empty history: the header and no row.
  ASSERT_TRUE(text::writeFileAtomically(dir / "empty", ""));
  int status = -1;
  EXPECT_EQ(runCli("records list " + (dir / "empty").string(), &status),
            "序号\t年份/期数\t开奖日期\t大小序平码\t落球序平码\t特别号码\t特肖\t五行\n");
  EXPECT_EQ(status, 0);
}

TEST(CliShell, HelpAndVersionAnswerAsUsual) {
  int status = -1;
  const std::string help = runCli("help", &status);
  for (const char* option : {"--help", "-h"}) {
    EXPECT_EQ(runCli(option, &status), help) << option;
    EXPECT_EQ(status, 0) << option;
  }
  EXPECT_TRUE(mentions(help, "usage: corvanta-cli"));
  EXPECT_TRUE(mentions(help, "records "));
  EXPECT_TRUE(mentions(runCli("help records"), "records list FILE"));
  for (const char* option : {"--version", "-V"}) {
    EXPECT_EQ(runCli(option, &status), "corvanta-cli " CORVANTA_VERSION "\n") << option;
    EXPECT_EQ(status, 0) << option;
  }
  EXPECT_EQ(runCli("--bogus", &status), "");
  EXPECT_EQ(status, 2);
}

// An endless or huge input ends at once with a clear message, not after
// using up memory.
TEST(CliShell, InputsLargerThanACommandReadsAreRefused) {
  corvanta::testing::TempDir dir;
  const fs::path big = dir / "big.txt";
  { text::writeFileAtomically(big, "05 "); }
  fs::resize_file(big, (std::size_t{64} << 20) + 1);  // sparse: takes no disk
  ASSERT_TRUE(text::writeFileAtomically(dir / "key", "k"));
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"stats /dev/zero", "cannot read /dev/zero: larger than 64 MiB"},
      {"stats < /dev/zero", "cannot read standard input: larger than 64 MiB"},
      {"stats " + big.string(), "cannot read " + big.string() + ": larger than 64 MiB"},
      {"records list /dev/zero", "larger than 64 MiB"},
      {"records decrypt - < /dev/zero", "larger than 64 MiB"},
      {"analyze /dev/zero", "larger than 64 MiB"},
      {"records list " + kSiteRecordFile + " --ini /dev/zero", "cannot read /dev/zero: larger than 1 MiB"},
      {"sign /dev/zero --version 20180216 --key " + (dir / "key").string(), "larger than 256 MiB"},
      {"sign " + kDrawsFile + " --version 20180216 --key /dev/zero", "larger than 4 KiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    int status = -1;
    const std::string err = runCliErrors(c.args, &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(mentions(err, c.says)) << err;
  }
  // Exactly the limit is still read.
  fs::resize_file(big, std::size_t{64} << 20);
  int status = -1;
  runCliErrors("stats --no-bracket-filter " + big.string(), &status);
  EXPECT_EQ(status, 0);
}

// The site line is the window's: --site, else Corvanta.ini's [网站] 地址 in
// the program's folder, else, installed, the packaged copy of the site.
TEST(CliShell, PredictNamesTheSiteTheWindowUses) {
  corvanta::testing::TempDir root;
  const fs::path bin = root / "usr" / "bin", site = root / "usr" / "share" / "corvanta" / "site";
  fs::create_directories(bin);
  fs::create_directories(site);
  fs::copy_file(CORVANTA_CLI, bin / "corvanta-cli");
  const fs::path home = root / "home";
  const std::string run =
      "env -u XDG_DATA_HOME HOME=" + home.string() + " " + (bin / "corvanta-cli").string() + " predict 2018-02-16";
  const auto siteLine = [&](const std::string& command) {
    const std::string out = runCliShell(command + " 2>/dev/null", nullptr);
    const auto at = out.find("官方网站：");
    return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
  };
  EXPECT_EQ(siteLine(run), "官方网站：file://" + site.string());
  EXPECT_EQ(siteLine(run + " --site http://example.org"), "官方网站：http://example.org");
  fs::create_directories(home / ".local" / "share" / "corvanta");
  ASSERT_TRUE(text::writeFileAtomically(home / ".local" / "share" / "corvanta" / "Corvanta.ini",
                                        text::gbk("[网站]\r\n地址=http://127.0.0.1:8080/\r\n")));
  EXPECT_EQ(siteLine(run), "官方网站：http://127.0.0.1:8080");
  ASSERT_TRUE(text::writeFileAtomically(home / ".local" / "share" / "corvanta" / "Corvanta.ini",
                                        text::gbk("[网站]\r\n地址=ftp://example.org\r\n")));
  EXPECT_EQ(siteLine(run), "官方网站：file://" + site.string());
  // Run from a folder of its own (a build folder), the built-in address.
  const fs::path build = root / "build" / "bin";
  fs::create_directories(build);
  fs::copy_file(CORVANTA_CLI, build / "corvanta-cli");
  EXPECT_EQ(siteLine((build / "corvanta-cli").string() + " predict 2018-02-16"), "官方网站：" CORVANTA_DEFAULT_SITE);
}

}  // namespace
