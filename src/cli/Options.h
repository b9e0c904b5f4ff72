#pragma once
// The one option parser of corvanta-cli, and the exit-code rule every command
// follows.
//
// A command declares its options and operands, then parses:
//
//   bool gbk = false;
//   std::string last;
//   std::vector<std::string> kills;
//   Options opts(kAnalyze);                  // the command's CommandInfo
//   opts.flag("--gbk", gbk);                 // a flag: present or not
//   opts.value("--last", last, "N");         // "--last 5" or "--last=5"
//   opts.values("--kill", kills, "CLASS");   // may be given again and again
//   opts.operand("FILE");                    // required operand(s), in order
//   opts.optionalOperand("TO");              // optional ones after them
//   if (auto code = opts.parse(args)) return *code;
//   opts.operands()  ->  the operands, in order
//
// Adding an option to a command is one line: its flag(), value() or values().
// parse() answers --help and -h with the command's help on standard output
// (exit 0), refuses an unknown option by name, a value option without its
// value and a wrong number of operands with exit 2, and takes everything
// after "--" as an operand. A value option always takes the next argument as
// its value, so "--keep -5" gives "-5" for the command to judge. A lone "-"
// is an operand (standard input).
//
// Exit status, the same for every command (see corvanta-cli(1)):
//   0  success;
//   1  a failure at run time: a file that cannot be read or written, that is
//      too large or not what the command reads, output that cannot be
//      written;
//   2  the command line itself is wrong: an unknown command or option, a
//      missing argument, or an argument the command does not accept (a date
//      that does not exist, a count that is no number, an unknown name),
//      found before anything is read or written.
// Every message goes to standard error as "corvanta-cli: COMMAND: message".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::cli {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The name a command is called by ("analyze", "records list") and its help:
// the usage lines and what the options do, every line within 80 columns.
struct CommandInfo {
  std::string name;
  std::string help;
};

// "corvanta-cli: COMMAND: message" on standard error; returns 1.
int failure(std::string_view command, std::string_view message);
// The same message, then where to find the usage; returns 2.
int usageError(std::string_view command, std::string_view message);
// The same message without changing the exit status (a warning).
void warn(std::string_view command, std::string_view message);

class Options {
 public:
  explicit Options(const CommandInfo& info) : info_(info) {}

  Options& flag(std::string_view name, bool& on);
  Options& value(std::string_view name, std::string& value, std::string_view meta, bool* given = nullptr);
  Options& values(std::string_view name, std::vector<std::string>& values, std::string_view meta);
  Options& operand(std::string_view meta);
  Options& optionalOperand(std::string_view meta);
  // Any number of operands beyond the required ones (none declared optional).
  Options& moreOperands(std::string_view meta);

  // nullopt: go on with the command. Otherwise the exit status to end with
  // (0 after --help, 2 after a message).
  std::optional<int> parse(const std::vector<std::string>& args);
  const std::vector<std::string>& operands() const { return operands_; }

 private:
  struct Option {
    std::string name;
    enum class Kind { Flag, Value, List } kind;
    bool* on = nullptr;
    std::string* value = nullptr;
    bool* given = nullptr;
    std::vector<std::string>* list = nullptr;
    std::string meta;
  };
  const Option* find(std::string_view name) const;

  const CommandInfo& info_;
  std::vector<Option> options_;
  std::vector<std::string> required_, optional_;
  std::string more_;
  std::vector<std::string> operands_;
};

// The name of the command whose options were parsed last ("records list"),
// for messages that come after it ran; empty before.
const std::string& runningCommand();

// Standard output for every command: what is written is counted, and
// finishOutput() flushes it and tells whether all of it arrived (a full disk,
// /dev/full, a closed pipe). Writes after a failed one are skipped.
void writeOut(std::string_view bytes);
void printOut(const char* format, ...) __attribute__((format(printf, 1, 2)));
// 0 when everything written so far reached its file, else the errno of the
// first failure.
int finishOutput();

}  // namespace corvanta::cli
