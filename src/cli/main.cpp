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

static std::vector<Command>& registry() {
  static std::vector<Command> r;
  return r;
}

bool registerCommand(Command c) {
  registry().push_back(std::move(c));
  return true;
}

const std::vector<Command>& commands() { return registry(); }

bool takeFlag(Args& args, std::string_view flag) {
  auto it = std::find(args.begin(), args.end(), flag);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

void writeGbkText(std::string_view gbkText, bool gbkBytes) {
  const std::string out = gbkBytes ? std::string(gbkText) : text::utf8(gbkText);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

namespace {
// Reads `fd` to its end; false with errno set on a read error.
bool readAll(int fd, std::string& out) {
  out.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}
}  // namespace

bool readWholeFile(const std::string& path, std::string& out, std::string& error) {
  int err = 0;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
  } else {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
    else if (!readAll(fd, out)) err = errno;
    ::close(fd);
  }
  if (err == 0) return true;
  error = "cannot read " + path + ": " + std::strerror(err);
  return false;
}

bool readInput(const Args& args, std::string& out, std::string& error) {
  if (!args.empty() && args[0] != "-") return readWholeFile(args[0], out, error);
  if (readAll(0, out)) return true;
  error = std::string("cannot read standard input: ") + std::strerror(errno);
  return false;
}

static int help(const Args&) {
  std::printf("usage: corvanta-cli COMMAND [options]\n\ncommands:\n");
  auto sorted = commands();
  std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.name < b.name; });
  for (const auto& c : sorted) std::printf("  %s\n", c.usage.c_str());
  return 0;
}

CORVANTA_CLI_COMMAND("help", "help                      this list", help);

}  // namespace corvanta::cli

int main(int argc, char** argv) {
  using namespace corvanta::cli;
  corvanta::stats::keepFreedMemoryForReuse();
  if (argc < 2) return help({}), 2;
  const std::string name = argv[1];
  Args args(argv + 2, argv + argc);
  for (const auto& c : commands()) {
    if (c.name != name) continue;
    // Whatever a command did not foresee ends it with a message, not an abort.
    try {
      return c.run(args);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "corvanta-cli %s: %s\n", name.c_str(), e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "corvanta-cli: unknown command '%s' (try 'corvanta-cli help')\n", name.c_str());
  return 2;
}
