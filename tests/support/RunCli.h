#pragma once
// Runs the built corvanta-cli through the shell (so "< file" works) and returns
// what it wrote to standard output; its standard error is dropped. For test
// programs that define CORVANTA_CLI, the path of the built command.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace corvanta::testing {

inline std::string runCli(const std::string& args, int* status = nullptr) {
  std::string out;
  FILE* p = ::popen((std::string(CORVANTA_CLI) + " " + args + " 2>/dev/null").c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

}  // namespace corvanta::testing
