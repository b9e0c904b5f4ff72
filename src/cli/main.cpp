// corvanta-cli: the program's rules from a shell.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>

#include "cli/Command.h"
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

bool readInput(const Args& args, std::string& out, std::string& error) {
  if (args.empty() || args[0] == "-") {
    out.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return true;
  }
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    error = "cannot read " + args[0];
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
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
  std::ios::sync_with_stdio(false);
  if (argc < 2) return help({}), 2;
  const std::string name = argv[1];
  Args args(argv + 2, argv + argc);
  for (const auto& c : commands())
    if (c.name == name) return c.run(args);
  std::fprintf(stderr, "corvanta-cli: unknown command '%s' (try 'corvanta-cli help')\n", name.c_str());
  return 2;
}
