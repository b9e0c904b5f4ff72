/*
 * Parses each command's declared options and operands, and handles the error messages and standard
 * output that every command shares. The builder calls append Option records that point at the
 * caller's own variables. parse() walks the arguments once, writes values through those pointers,
 * collects the operands and checks their count at the end. failure() and usageError() print
 * through message() and return exit status 1 or 2. writeOut() keeps the errno of the first failed
 * write in file-scope state, skips every write after it, and finishOutput() flushes and reports
 * that errno. parse() also stores the command name for runningCommand().
 */
#include "cli/Options.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace corvanta::cli {

namespace {
// With an empty command the "COMMAND: " part is dropped, giving "corvanta-cli: text"; the line is
// built whole, then written and flushed at once.
void message(std::string_view command, std::string_view text) {
  std::string line = "corvanta-cli: ";
  if (!command.empty()) line.append(command).append(": ");
  line.append(text).append("\n");
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}
}  // namespace

int failure(std::string_view command, std::string_view text) {
  message(command, text);
  return kExitFailure;
}

int usageError(std::string_view command, std::string_view text) {
  // The hint is "corvanta-cli help" for an empty command, else e.g. "corvanta-cli lunar --help".
  const std::string see = command.empty() ? "corvanta-cli help" : "corvanta-cli " + std::string(command) + " --help";
  message(command, std::string(text) + " (see '" + see + "')");
  return kExitUsage;
}

void warn(std::string_view command, std::string_view text) { message(command, text); }

// Each Option keeps a pointer to the caller's variable, so that variable must outlive parse().
Options& Options::flag(std::string_view name, bool& on) {
  options_.push_back({std::string(name), Option::Kind::Flag, &on, nullptr, nullptr, nullptr, {}});
  return *this;
}

Options& Options::value(std::string_view name, std::string& value, std::string_view meta, bool* given) {
  options_.push_back({std::string(name), Option::Kind::Value, nullptr, &value, given, nullptr, std::string(meta)});
  return *this;
}

Options& Options::values(std::string_view name, std::vector<std::string>& values, std::string_view meta) {
  options_.push_back({std::string(name), Option::Kind::List, nullptr, nullptr, nullptr, &values, std::string(meta)});
  return *this;
}

Options& Options::operand(std::string_view meta) {
  required_.emplace_back(meta);
  return *this;
}

Options& Options::optionalOperand(std::string_view meta) {
  optional_.emplace_back(meta);
  return *this;
}

// Any non-empty meta lifts the upper limit on operands in parse(); an empty one leaves the limit
// in place.
Options& Options::moreOperands(std::string_view meta) {
  more_ = meta;
  return *this;
}

// Linear search where the first declared option of a name wins.
const Options::Option* Options::find(std::string_view name) const {
  for (const auto& o : options_)
    if (o.name == name) return &o;
  return nullptr;
}

namespace {
// Set by every parse(), so runningCommand() names the command parsed last.
std::string parsedCommand;
}  // namespace

const std::string& runningCommand() { return parsedCommand; }

std::optional<int> Options::parse(const std::vector<std::string>& args) {
  parsedCommand = info_.name;
  operands_.clear();
  bool optionsEnd = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-", an empty argument, anything not starting with '-' and everything after "--"
    // become operands in order.
    if (optionsEnd || a == "-" || a.empty() || a[0] != '-') {
      operands_.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnd = true;
      continue;
    }
    // Help is answered only if no earlier argument already failed, e.g. "--bogus --help" exits 2.
    if (a == "--help" || a == "-h") {
      writeOut(info_.help);
      return 0;
    }
    // The name ends at the first '=': "--last=5" gives "--last" and value "5", and "--last=" gives
    // an empty value.
    const auto eq = a.find('=');
    const std::string name = a.substr(0, eq);
    // Only "--" names are looked up, so a single-dash "-x" is reported as an unknown option.
    const Option* o = a.starts_with("--") ? find(name) : nullptr;
    if (!o) return usageError(info_.name, "unknown option '" + name + "'");
    if (o->kind == Option::Kind::Flag) {
      if (eq != std::string::npos) return usageError(info_.name, name + " takes no value");
      *o->on = true;
      continue;
    }
    std::string v;
    if (eq != std::string::npos) {
      v = a.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value even when it starts with '-'.
      v = args[++i];
    } else {
      return usageError(info_.name, name + " needs a value: " + name + " " + o->meta);
    }
    // A list option appends every occurrence; a value option keeps the last one and marks `given`.
    if (o->kind == Option::Kind::List) {
      o->list->push_back(v);
    } else {
      *o->value = v;
      if (o->given) *o->given = true;
    }
  }
  // Names the first missing operand: with required {"FROM"} and no operands, "missing FROM".
  if (operands_.size() < required_.size()) return usageError(info_.name, "missing " + required_[operands_.size()]);
  if (more_.empty() && operands_.size() > required_.size() + optional_.size())
    return usageError(info_.name, "unexpected argument '" + operands_[required_.size() + optional_.size()] + "'");
  return std::nullopt;
}

namespace {
// Holds the errno of the first failed write; once it is set, it is never cleared.
int outputErrno = 0;
}  // namespace

void writeOut(std::string_view bytes) {
  if (outputErrno != 0 || bytes.empty()) return;
  errno = 0;
  // A short write that left errno at 0 is recorded as EIO, so the failure still counts.
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) outputErrno = errno ? errno : EIO;
}

void printOut(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  va_list copy;
  va_copy(copy, ap);
  // The first vsnprintf measures the length on a copy, because it consumes the va_list; a negative
  // result leaves the text empty, so nothing is written.
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  // The +1 lets vsnprintf put its terminator in the string's own null slot.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, ap);
  va_end(ap);
  writeOut(text);
}

int finishOutput() {
  if (outputErrno == 0) {
    errno = 0;
    // ferror catches failures of earlier buffered writes that fwrite did not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) outputErrno = errno ? errno : EIO;
  }
  return outputErrno;
}

}  // namespace corvanta::cli
