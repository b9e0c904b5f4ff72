// corvanta-cli: the program's rules from a shell.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli/Command.h"
#include "stats/HeapReuse.h"
#include "text/Gbk.h"

namespace corvanta::cli {

// A function-local static is built on first use, so commands registered from static initializers
// in other files find the vector ready, whatever order those files start in.
static std::vector<Command>& registry() {
  static std::vector<Command> r;
  return r;
}

bool registerCommand(Command c) {
  registry().push_back(std::move(c));
  return true;
}

const std::vector<Command>& commands() { return registry(); }

// Accepts one to nine decimal digits only. std::stoul therefore cannot overflow (the largest value
// is 999999999), and signs, spaces or an empty text fail. Zero is rejected after parsing: "000"
// stores 0 in out and returns false, while "12" stores 12 and returns true.
bool parseCount(const std::string& s, std::size_t& out) {
  if (s.empty() || s.size() > 9 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoul(s);
  return out > 0;
}

// Unless raw GBK is asked for, the text becomes UTF-8 and each CR directly before an LF is dropped
// in place, so "a\r\nb" becomes "a\nb"; a lone CR stays. Raw GBK keeps its CR LF.
void writeGbkText(std::string_view gbkText, bool gbkBytes) {
  std::string out = gbkBytes ? std::string(gbkText) : text::utf8(gbkText);
  if (!gbkBytes) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
      if (!(out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n')) out[kept++] = out[i];
    out.resize(kept);
  }
  writeOut(out);
}

// Checks strict well-formed UTF-8. Lead bytes C0, C1 and F5 to FF fail. The second byte's range is
// narrowed: E0 needs A0 to BF (no overlong forms), ED needs 80 to 9F (no surrogates), F0 needs 90
// to BF and F4 needs 80 to 8F. Empty input is valid.
bool isUtf8(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) len = 2;
    else if (c >= 0xE0 && c <= 0xEF) len = 3, lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    else if (c >= 0xF0 && c <= 0xF4) len = 4, lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    else return false;  // a continuation byte, an overlong lead or beyond U+10FFFF
    // The length test short-circuits first, so a sequence cut off at the end fails without reading
    // past the buffer.
    if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// Only checks that each lead byte has a trail byte from 0x40 to 0xFE other than 0x7F. Other bytes
// pass unchecked, and a lead byte at the very end fails.
bool isGbk(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!text::isLeadByte(s[i])) continue;
    if (++i >= s.size()) return false;
    const auto trail = static_cast<unsigned char>(s[i]);
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return false;
  }
  return true;
}

// UTF-8 is tried first because ASCII also passes the GBK check, so bytes valid as both are
// converted from UTF-8. On false, gbk is left untouched.
bool inputAsGbk(std::string_view bytes, bool forceGbk, std::string& gbk) {
  if (forceGbk) gbk = std::string(bytes);
  else if (isUtf8(bytes)) gbk = text::gbk(bytes);
  else if (isGbk(bytes)) gbk = std::string(bytes);
  else return false;
  return true;
}

namespace {
// Reads `fd` to its end, at most `limit` bytes; false with errno set on a read
// error, with `tooLarge` when there is more.
bool readAll(int fd, std::string& out, std::size_t limit, bool& tooLarge) {
  out.clear();
  tooLarge = false;
  char buf[65536];
  for (;;) {
    // A read larger than room ends the loop, so out never exceeds limit and room cannot underflow.
    // With limit 10 and 8 bytes kept, 3 are asked for, and 3 arriving means too large.
    const std::size_t room = limit - out.size();
    // One byte more than the room left tells a full input from a longer one.
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, room + 1));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (static_cast<std::size_t>(n) > room) {
      tooLarge = true;
      return false;
    }
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// Uses a larger unit only when it is exact: 1048576 gives "1 MiB", 2048 gives "2 KiB", 1536 gives
// "1536 bytes".
std::string sizeText(std::size_t bytes) {
  if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
    return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string tooLargeText(std::size_t limit) {
  return "larger than " + sizeText(limit) + ", the most this command reads";
}
}  // namespace

// fstat lets a directory fail with EISDIR, and a regular file over limit fail before any read.
// Pipes, devices and files whose fstat failed are read up to limit instead. Once opened, the
// descriptor is closed on every path.
bool readWholeFile(const std::string& path, std::string& out, std::string& error, std::size_t limit) {
  int err = 0;
  bool tooLarge = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
  } else {
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) err = EISDIR;
    else if (known && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > limit) tooLarge = true;
    else if (!readAll(fd, out, limit, tooLarge) && !tooLarge) err = errno;
    ::close(fd);
  }
  if (tooLarge) {
    out.clear();
    error = "cannot read " + path + ": " + tooLargeText(limit);
    return false;
  }
  if (err == 0) return true;
  error = "cannot read " + path + ": " + std::strerror(err);
  return false;
}

// Only the first operand counts. When it is absent or "-", standard input (descriptor 0) is read
// with the same limit; anything else is a file path.
bool readInput(const Args& args, std::string& out, std::string& error, std::size_t limit) {
  if (!args.empty() && args[0] != "-") return readWholeFile(args[0], out, error, limit);
  bool tooLarge = false;
  if (readAll(0, out, limit, tooLarge)) return true;
  out.clear();
  error = std::string("cannot read standard input: ") + (tooLarge ? tooLargeText(limit) : std::strerror(errno));
  return false;
}

namespace {

constexpr const char* kTopUsage =
    "usage: corvanta-cli COMMAND [options] [arguments]\n"
    "       corvanta-cli COMMAND --help\n"
    "       corvanta-cli --help | --version\n";

// Sorts a copy, so the registry keeps its order for main and help. Names are padded to 13 columns
// with the indent, or followed by one space when longer: "  help" gets 7 spaces.
std::string commandList() {
  std::string out = std::string(kTopUsage) + "\ncommands:\n";
  auto sorted = commands();
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.info.name < b.info.name; });
  for (const auto& c : sorted) {
    std::string line = "  " + c.info.name;
    line.resize(std::max<std::size_t>(line.size() + 1, 13), ' ');
    out += line + c.summary + "\n";
  }
  out += "\nExit status: 0 success, 1 failure at run time, 2 wrong command line.\n";
  return out;
}

const CommandInfo kHelp{"help",
                        "usage: corvanta-cli help [COMMAND]\n"
                        "\n"
                        "Lists the commands, or shows the help of one (as COMMAND --help does).\n"};

// An engaged result from parse ends the command with that code before any operand is used; the
// first exact name match prints its help.
int help(const Args& args) {
  Options opts(kHelp);
  opts.optionalOperand("COMMAND");
  if (auto code = opts.parse(args)) return *code;
  if (opts.operands().empty()) {
    writeOut(commandList());
    return 0;
  }
  for (const auto& c : commands())
    if (c.info.name == opts.operands()[0]) {
      writeOut(c.info.help);
      return 0;
    }
  return usageError("help", "unknown command '" + opts.operands()[0] + "'");
}

}  // namespace

CORVANTA_CLI_COMMAND(kHelp, "the commands, or the help of one", help);

}  // namespace corvanta::cli

int main(int argc, char** argv) {
  using namespace corvanta::cli;
  corvanta::stats::keepFreedMemoryForReuse();
  if (argc < 2) {
    std::fprintf(stderr, "corvanta-cli: missing COMMAND (see 'corvanta-cli help')\n%s", kTopUsage);
    return kExitUsage;
  }
  std::string name = argv[1];
  Args args(argv + 2, argv + argc);
  // Both spellings become the help command, so they print the same list as "help".
  if (name == "--help" || name == "-h") name = "help";
  int code = kExitUsage;
  bool known = false;
  // Setting known makes the loop below skip every command.
  if (name == "--version" || name == "-V") {
    known = true;
    printOut("corvanta-cli %s\n", CORVANTA_VERSION);
    code = 0;
  }
  // Only the first command with a matching name runs; known skips any later duplicate.
  for (const auto& c : commands()) {
    if (known || c.info.name != name) continue;
    known = true;
    // Whatever a command did not foresee ends it with a message, not an abort.
    try {
      code = c.run(args);
    } catch (const std::exception& e) {
      code = failure(name, e.what());
    }
  }
  if (!known) {
    // Both unknown cases return before finishOutput is reached.
    if (name.starts_with("-")) return usageError("", "unknown option '" + name + "'");
    std::fprintf(stderr, "corvanta-cli: unknown command '%s' (see 'corvanta-cli help')\n", name.c_str());
    return kExitUsage;
  }
  // Success is only success when the output arrived whole.
  if (const int err = finishOutput(); err != 0) {
    // No name is given for -V or --version; otherwise the name is runningCommand() when nonempty,
    // else the name typed.
    const std::string shown = name.starts_with("-")      ? std::string()
                              : runningCommand().empty() ? name
                                                         : runningCommand();
    failure(shown, std::string("cannot write the output: ") + std::strerror(err));
    // A failing command keeps its own code; only a success becomes kExitFailure.
    if (code == 0) code = kExitFailure;
  }
  return code;
}
