#pragma once
// Sub-commands of corvanta-cli. Each command's file registers itself with
// CORVANTA_CLI_COMMAND, so adding a command touches no other file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Options.h"

namespace corvanta::records {
struct LoadedRecords;
}
namespace corvanta::predict {
struct GregorianDate;
}

namespace corvanta::cli {

using Args = std::vector<std::string>;

struct Command {
  CommandInfo info;     // name and the help that --help shows
  std::string summary;  // one line in `corvanta-cli help`, within 80 columns with the name
  int (*run)(const Args& args);
};

bool registerCommand(Command c);
const std::vector<Command>& commands();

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
bool readWholeFile(const std::string& path, std::string& out, std::string& error, std::size_t limit = kMaxInputBytes);
// The value of --year: the number table of that lunar year, which must be one
// the program's lunar table covers. Without the option (`value` empty and not
// `given`), the year 号码表年份 of the settings file `iniFile` (when not empty)
// chooses today, else the current lunar year's, as the window does. False with
// `error` set otherwise.
bool tableYear(const std::string& value, bool given, const std::string& iniFile, int& year, std::string& error);
// The help lines of --year and --ini for the commands whose texts follow a
// number table, and of --ini for those that only read a record file; each
// command's help joins them with its own lines (options in 15 columns).
inline constexpr char kTableYearHelp[] =
    "  --year YYYY    by the number table of the lunar year YYYY (default: the\n"
    "                 current lunar year's, or the one 号码表年份 of INI chooses)\n";
inline constexpr char kTableIniHelp[] = "  --ini INI      the settings file whose 号码表年份 chooses the table\n";
inline constexpr char kRecordIniHelp[] = "  --ini INI      the record file's pass phrase from this Corvanta.ini\n";
// The line that heads a text which follows the table: "号码表：2026年（马年）号码表" (GBK, no line end).
std::string tableHeading(int year);
// The record file's pass phrase: from the settings file that --ini names
// (`iniFile`, when not empty), else the default. False with `error` set when
// that file cannot be read.
bool recordKey(const std::string& iniFile, std::string& key, std::string& error);

// Reads a record file ("-": standard input) as every reader takes it (only
// whole draw lines; see records::LoadedRecords). nullopt when it holds draws,
// else the exit status after a message (1: cannot be read, holds no draw).
std::optional<int> readRecordFile(std::string_view command, const std::string& path, const std::string& key,
                                  records::LoadedRecords& loaded);
// After the output: says which lines were left out (exit status 1, the file is
// damaged or cut short) and which look out of order (a warning, status 0).
int reportRecordFile(std::string_view command, const std::string& path, const records::LoadedRecords& loaded);

// A date argument, YYYY-MM-DD: nullopt when it is a day of the calendar, else
// exit status 2 after a message ("is not a date", "does not exist").
std::optional<int> dateArgument(std::string_view command, const std::string& text, predict::GregorianDate& date);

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
#define CORVANTA_CLI_COMMAND(info, summary, fn) \
  static const bool CORVANTA_CLI_CONCAT(registered_, __LINE__) = ::corvanta::cli::registerCommand({info, summary, fn})
