// Every corvanta-cli command keeps the same promises: output that cannot be
// written is a failure with a message, an unknown option is refused by name,
// --help answers on standard output within 80 columns, and a cut record file
// shows no made-up draw.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "records/DrawRecords.h"
#include "support/RunCli.h"
#include "support/TempDir.h"
#include "text/Files.h"
#include "text/Gbk.h"

using namespace corvanta;
using corvanta::testing::kDrawsFile;
using corvanta::testing::kSiteRecordFile;
using corvanta::testing::mentions;
using corvanta::testing::runCli;
using corvanta::testing::runCliErrors;
using corvanta::testing::runCliLine;
using corvanta::testing::runCliShell;
namespace fs = std::filesystem;

namespace {

// Display columns of UTF-8 text: two for a CJK character, one for the rest.
std::size_t columns(const std::string& line) {
  std::size_t n = 0;
  for (unsigned char c : line) {
    if ((c & 0xC0) == 0x80) continue;
    n += c >= 0xE1 ? 2 : 1;
  }
  return n;
}

// The commands, each with arguments that work and the name it reports under.
struct Command {
  std::string name;  // as in messages: "records list"
  std::string args;  // a working command line
};

class CliCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = (dir_ / "secret.key").string();
    program_ = (dir_ / "program").string();
    ASSERT_TRUE(text::writeFileAtomically(program_, "a program"));
    int status = -1;
    runCli("keygen --key " + key_, &status);
    ASSERT_EQ(status, 0);
    runCli("sign " + program_ + " --version 20180216 --key " + key_, &status);
    ASSERT_EQ(status, 0);
    cut_ = (dir_ / "cut").string();
    const auto site = text::readFile(kSiteRecordFile);
    ASSERT_TRUE(site);
    ASSERT_TRUE(text::writeFileAtomically(cut_, site->substr(0, 65536)));
  }

  std::vector<Command> all() const {
    return {
        {"help", "help"},
        {"reference", "reference"},
        {"tips", "tips"},
        {"stats", "stats " + kDrawsFile},
        {"records decrypt", "records decrypt " + kSiteRecordFile},
        {"records encrypt", "records encrypt " + kDrawsFile},
        {"records list", "records list " + kSiteRecordFile},
        {"records query", "records query " + kSiteRecordFile + " 08"},
        {"analyze", "analyze " + kSiteRecordFile},
        {"analyze", "analyze " + kSiteRecordFile + " --csv frequency"},
        {"backtest", "backtest " + kSiteRecordFile + " --last 50"},
        {"backtest", "backtest " + kSiteRecordFile + " --last 50 --csv board"},
        {"lunar", "lunar 2025-01-01 2025-01-05"},
        {"predict", "predict 2018-02-16"},
        {"keygen", "keygen --key " + (dir_ / "new.key").string()},
        {"sign", "sign " + program_ + " --version 20180216 --key " + key_},
        {"verify", "verify " + program_ + " --public-key " + publicKey()},
    };
  }

  std::string publicKey() const {
    static std::string k;
    if (k.empty()) {
      corvanta::testing::TempDir d;
      k = runCli("keygen --key " + (d / "k").string());
      while (!k.empty() && k.back() == '\n') k.pop_back();
    }
    return k;
  }

  corvanta::testing::TempDir dir_;
  std::string key_, program_, cut_;
};

TEST_F(CliCommands, OutputThatCannotBeWrittenIsAFailure) {
  for (const auto& c : all()) {
    SCOPED_TRACE(c.args);
    std::filesystem::remove(dir_ / "new.key");
    int status = -1;
    const std::string err = runCliLine(c.args + " 2>&1 >/dev/full", &status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(mentions(err, "corvanta-cli: " + c.name + ": cannot write the output: No space left on device")) << err;
  }
  int status = -1;
  const std::string err = runCliLine("--version 2>&1 >/dev/full", &status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(mentions(err, "corvanta-cli: cannot write the output")) << err;
}

// A disk that fills part way (a file-size limit stands in for it): the copy
// is cut, and the command says so instead of reporting success.
TEST_F(CliCommands, ADiskFullPartWayIsAFailure) {
  const std::string out = (dir_ / "x").string();
  int status = -1;
  const std::string err = runCliShell("trap '' XFSZ; ulimit -f 64; " + std::string(CORVANTA_CLI) + " records encrypt " +
                                          kDrawsFile + " 2>&1 >" + out,
                                      &status);
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(mentions(err, "corvanta-cli: records encrypt: cannot write the output: File too large")) << err;
  EXPECT_LT(fs::file_size(out), fs::file_size(kDrawsFile));
}

TEST_F(CliCommands, UnknownOptionsAreRefusedByName) {
  for (const auto& c : all()) {
    for (const std::string bad : {"--bogus", "--gbk=x", "-x"}) {
      // --gbk is a flag where a command has it; elsewhere it is unknown.
      const std::string args = c.args + " " + bad;
      SCOPED_TRACE(args);
      int status = -1;
      EXPECT_EQ(runCli(args, &status), "");
      EXPECT_EQ(status, 2);
      const std::string err = runCliErrors(args);
      const std::string name = bad.substr(0, bad.find('='));
      EXPECT_TRUE(mentions(err, "corvanta-cli: " + c.name + ": unknown option '" + name + "'") ||
                  mentions(err, "corvanta-cli: " + c.name + ": --gbk takes no value"))
          << err;
    }
  }
  // Misspelt options that once passed unnoticed.
  for (const std::string args :
       {"records list " + kSiteRecordFile + " --detial", "records query " + kSiteRecordFile + " 08 --nxet",
        std::string("stats --bogus"), "stats " + kDrawsFile + " --no-bracket-filtr"}) {
    SCOPED_TRACE(args);
    int status = -1;
    EXPECT_TRUE(mentions(runCliErrors(args, &status), "unknown option '--"));
    EXPECT_EQ(status, 2);
  }
}

TEST_F(CliCommands, HelpAnswersOnStandardOutputWithin80Columns) {
  std::vector<std::string> names;
  for (const auto& c : all()) names.push_back(c.name);
  for (const auto& name : names) {
    for (const char* option : {" --help", " -h"}) {
      SCOPED_TRACE(name + option);
      int status = -1;
      const std::string help = runCli(name + option, &status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(runCliErrors(name + option), "");
      const std::string top = name.substr(0, name.find(' '));
      EXPECT_EQ(help.rfind("usage: corvanta-cli " + top, 0), 0u) << help;
      std::size_t start = 0;
      for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(columns(help.substr(start, end - start)), 80u) << help.substr(start, end - start);
      if (top == name) EXPECT_EQ(runCli("help " + name), help);
    }
  }
  const std::string list = runCli("help");
  std::size_t start = 0;
  for (std::size_t end; (end = list.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(columns(list.substr(start, end - start)), 80u) << list.substr(start, end - start);
  // "--" ends the options: what follows is an operand, even "--help".
  int status = -1;
  runCliErrors("predict -- --help", &status);
  EXPECT_EQ(status, 2);
  EXPECT_TRUE(mentions(runCliErrors("predict -- --help"), "'--help' is not a date"));
  EXPECT_EQ(runCli("reference --year=2025"), runCli("reference --year 2025"));
}

// Missing and wrong arguments are one kind of error, status 2, whatever the command.
TEST_F(CliCommands, AWrongCommandLineIsStatus2) {
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"", "missing COMMAND"},
      {"nosuch", "unknown command 'nosuch'"},
      {"--bogus", "unknown option '--bogus'"},
      {"analyze", "analyze: missing FILE"},
      {"records", "records: missing decrypt, encrypt, list or query"},
      {"records list", "records list: missing FILE"},
      {"records query " + kSiteRecordFile, "records query: missing TEXT"},
      {"records shuffle " + kSiteRecordFile, "unknown records command 'shuffle'"},
      {"backtest", "backtest: missing FILE"},
      {"backtest " + kSiteRecordFile + " --last abc", "--last needs a positive number of draws, not 'abc'"},
      {"analyze " + kSiteRecordFile + " --last 0", "--last needs a positive number of draws, not '0'"},
      {"predict", "predict: missing YYYY-MM-DD"},
      {"lunar", "lunar: missing FROM"},
      {"lunar 2025-02-30", "lunar: the date 2025-02-30 does not exist"},
      {"lunar 2025-03-01 2025-02-01", "2025-02-01 is before 2025-03-01"},
      {"reference extra", "reference: unexpected argument 'extra'"},
      {"sign " + kDrawsFile, "sign: missing --version"},
      {"sign " + kDrawsFile + " --version 2018", "--version needs a version as YYYYMMDD"},
      {"keygen --key", "keygen: --key needs a value"},
      {"verify", "verify: missing FILE"},
      {"stats a b", "stats: unexpected argument 'b'"},
      {"tips T按钮7", "tips: no tip for control 'T按钮7'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    int status = -1;
    EXPECT_EQ(runCli(c.args, &status), "");
    EXPECT_EQ(status, 2);
    const std::string err = runCliErrors(c.args);
    EXPECT_TRUE(mentions(err, c.says)) << err;
    EXPECT_EQ(err.rfind("corvanta-cli: ", 0), 0u) << err;
  }
}

// A record file cut short: every command that reads draws shows the whole
// draws only, says the file is incomplete and how many draws it read, and
// ends with status 1. The file is left as it was.
TEST_F(CliCommands, ACutRecordFileShowsNoMadeUpDraw) {
  const auto before = text::readFile(cut_);
  for (const std::string command : {"records list", "records query", "analyze", "backtest"}) {
    const std::string args = command + " " + cut_ + (command == "records query" ? " 2005" : "") +
                             (command == "analyze" ? " --csv gaps" : "");
    SCOPED_TRACE(args);
    int status = -1;
    const std::string out = runCli(args, &status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(out.empty());
    EXPECT_FALSE(mentions(out, "2005128")) << "the torn draw is no draw";
    const std::string err = runCliErrors(args);
    EXPECT_TRUE(mentions(err, "corvanta-cli: " + command + ": " + cut_ + " is incomplete: its last line (line 1457)"))
        << err;
    EXPECT_TRUE(mentions(err, "1456 whole draws read")) << err;
  }
  const std::string list = runCli("records list " + cut_);
  const std::string last = list.substr(list.rfind('\n', list.size() - 2) + 1);
  EXPECT_EQ(last.substr(0, last.find('\t', last.find('\t') + 1)), "1456\t2005127");
  EXPECT_EQ(text::readFile(cut_), before);

  // Damaged lines in the middle: left out, counted and named.
  std::string plain = text::readFile(kDrawsFile).value_or("");
  {
    std::string damaged = plain;
    std::size_t at = 0;
    for (int line = 1; line < 20; ++line) {
      at = damaged.find("\r\n", at) + 2;
      if (line == 9 || line == 19) damaged[at + 18] = 'x';  // a regular number of lines 10 and 20
    }
    const std::string file = (dir_ / "damaged").string();
    ASSERT_TRUE(text::writeFileAtomically(file, records::rc4(records::defaultPassPhrase(), damaged)));
    int status = -1;
    const std::string out = runCli("records list " + file, &status);
    EXPECT_EQ(status, 1);
    EXPECT_FALSE(mentions(out, "\t1993010\t"));
    EXPECT_TRUE(mentions(out, "\t1993011\t"));
    EXPECT_TRUE(mentions(runCliErrors("records list " + file), "corvanta-cli: records list: " + file +
                                                                   " is damaged: 2 lines are not whole draws and are "
                                                                   "left out (lines 10, 20); 4286 whole draws read"));
  }

  // A flipped byte makes a whole line out of order: kept, flagged, status 0.
  const auto at = plain.find("\r\n2010052 ");
  ASSERT_NE(at, std::string::npos);
  plain[at + 2] = '3';
  const std::string flipped = (dir_ / "flipped").string();
  ASSERT_TRUE(text::writeFileAtomically(flipped, records::rc4(records::defaultPassPhrase(), plain)));
  int status = -1;
  EXPECT_TRUE(mentions(runCli("records list " + flipped, &status), "\t3010052\t"));
  EXPECT_EQ(status, 0);
  const std::string err = runCliErrors("analyze " + flipped, &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(mentions(err, "corvanta-cli: analyze: " + flipped + ": line ")) << err;
  EXPECT_TRUE(mentions(err, "(period 3010052) jumps ahead by years from the draw before it")) << err;
  // The sound history draws no word.
  EXPECT_EQ(runCliErrors("records list " + kSiteRecordFile, &status), "");
  EXPECT_EQ(status, 0);
}

// awk can match a column by its text: no field ends in a space.
TEST_F(CliCommands, RecordsListFieldsHaveNoTrailingSpaces) {
  int status = -1;
  const std::string found =
      runCliLine("records list " + kSiteRecordFile + " --detail | awk -F'\\t' '$4==\"01 08 13 24 35 43\"' | wc -l",
                 &status);
  EXPECT_EQ(std::stoul(found), 1u);
  const std::string list = runCli("records list " + kSiteRecordFile + " --detail");
  EXPECT_FALSE(mentions(list, " \t"));
  EXPECT_FALSE(mentions(list, " \n"));
}

}  // namespace
