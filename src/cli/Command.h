#pragma once
// Sub-commands of corvanta-cli. Each command's file registers itself with
// CORVANTA_CLI_COMMAND, so adding a command touches no other file.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::cli {

using Args = std::vector<std::string>;

struct Command {
  std::string name;
  std::string usage;  // one line, shown by `corvanta-cli help`
  int (*run)(const Args& args);
};

bool registerCommand(Command c);
const std::vector<Command>& commands();

// Options shared by the commands that print texts.
bool takeFlag(Args& args, std::string_view flag);
// Takes "OPTION VALUE" out of args (the first one); false when the option is
// there without a value. `value` is left as it was when the option is absent.
bool takeValue(Args& args, std::string_view option, std::string& value);
// A count of draws: 1 to 999,999,999 in decimal digits.
bool parseCount(const std::string& s, std::size_t& out);
// Writes a GBK text to standard output: its bytes with --gbk (CR LF kept, as
// in the program's files), else as UTF-8 with LF line ends, as shell tools
// expect.
void writeGbkText(std::string_view gbkText, bool gbkBytes);

// The most a command reads from one file or from standard input unless it
// says otherwise: far above any real record file or pasted text, far below
// what would exhaust memory (`stats` holds a few bytes per input byte).
inline constexpr std::size_t kMaxInputBytes = std::size_t{64} << 20;
// Reads a whole file, or standard input for "-" or no name, of at most `limit`
// bytes. On failure `error` names the file and the reason ("cannot read DIR:
// Is a directory", "cannot read /dev/zero: larger than 64 MiB, ...").
bool readInput(const Args& args, std::string& out, std::string& error, std::size_t limit = kMaxInputBytes);
bool readWholeFile(const std::string& path, std::string& out, std::string& error,
                   std::size_t limit = kMaxInputBytes);
// `--year YYYY` or `--year=YYYY` (removed from args): the number table of that
// lunar year, which must be one the program's lunar table covers. Without the
// option, the year 号码表年份 of the `--ini FILE` settings file chooses today
// (--ini stays in args), else the current lunar year's, as the window does.
// False with `error` set otherwise.
bool takeTableYear(Args& args, int& year, std::string& error);
// The line that heads a text which follows the table: "号码表：2026年（马年）号码表" (GBK, no line end).
std::string tableHeading(int year);
// The record file's pass phrase: from the settings file that `--ini FILE` names
// (and removes from args), else the default.
bool takeRecordKey(Args& args, std::string& key, std::string& error);

// Text typed or read in as the core's GBK. Without `forceGbk`, UTF-8 text is
// converted, and text that is not UTF-8 but is well-formed GBK (a file the
// program wrote) is taken as it is; false when it is neither. With `forceGbk`
// the bytes are taken as GBK whatever they are.
bool inputAsGbk(std::string_view bytes, bool forceGbk, std::string& gbk);
bool isUtf8(std::string_view bytes);
bool isGbk(std::string_view bytes);

// The maker's site as the window finds it: the address in the program's
// Corvanta.ini ([网站] 地址) when it is one the program can fetch, else the
// installed program's packaged copy, else the built-in address.
std::string siteAddress();

}  // namespace corvanta::cli

#define CORVANTA_CLI_CONCAT2(a, b) a##b
#define CORVANTA_CLI_CONCAT(a, b) CORVANTA_CLI_CONCAT2(a, b)
#define CORVANTA_CLI_COMMAND(name, usage, fn)                                    \
  static const bool CORVANTA_CLI_CONCAT(registered_, __LINE__) =                 \
      ::corvanta::cli::registerCommand({name, usage, fn})
