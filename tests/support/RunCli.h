#pragma once
// Runs the built corvanta-cli through the shell (so "< file" works) and returns
// what it wrote to standard output; its standard error is dropped. For test
// programs that define CORVANTA_CLI, the path of the built command, and
// CORVANTA_SOURCE_DIR, where the record files the commands read come from.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace corvanta::testing {

inline std::string runCliShell(const std::string& command, int* status) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int st = ::pclose(p);
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

// The test site's record file and the bundled draw history (GBK, CR LF).
inline const std::string kSiteRecordFile = std::string(CORVANTA_SOURCE_DIR) + "/site/soft/kaijiangjilu.txt";
inline const std::string kDrawsFile = std::string(CORVANTA_SOURCE_DIR) + "/data/draws.txt";

inline bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The command with `line` after it as the shell reads it: the caller writes
// its own redirections and pipes ("records list x | wc -l").
inline std::string runCliLine(const std::string& line, int* status = nullptr) {
  return runCliShell(std::string(CORVANTA_CLI) + " " + line, status);
}

inline std::string runCli(const std::string& args, int* status = nullptr) {
  return runCliShell(std::string(CORVANTA_CLI) + " " + args + " 2>/dev/null", status);
}

// What the command wrote to standard error (standard output dropped).
// `prefix` runs first in the same shell ("trap '' XFSZ; ...").
inline std::string runCliErrors(const std::string& args, int* status = nullptr, const std::string& prefix = {}) {
  return runCliShell(prefix + std::string(CORVANTA_CLI) + " " + args + " 2>&1 >/dev/null", status);
}

// A text with CR LF line ends as corvanta-cli prints it in UTF-8: LF line ends.
inline std::string lfLines(std::string s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if (!(s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')) out += s[i];
  return out;
}

}  // namespace corvanta::testing
