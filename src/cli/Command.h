#pragma once
// Sub-commands of corvanta-cli. Each command's file registers itself with
// CORVANTA_CLI_COMMAND, so adding a command touches no other file.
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
// Writes a GBK text to standard output: its bytes with --gbk, else as UTF-8.
void writeGbkText(std::string_view gbkText, bool gbkBytes);
// Reads a whole file, or standard input for "-" or no name. On failure `error`
// names the file and the reason ("cannot read DIR: Is a directory").
bool readInput(const Args& args, std::string& out, std::string& error);
// The record file's pass phrase: from the settings file that `--ini FILE` names
// (and removes from args), else the default.
bool takeRecordKey(Args& args, std::string& key, std::string& error);
bool readWholeFile(const std::string& path, std::string& out, std::string& error);

}  // namespace corvanta::cli

#define CORVANTA_CLI_CONCAT2(a, b) a##b
#define CORVANTA_CLI_CONCAT(a, b) CORVANTA_CLI_CONCAT2(a, b)
#define CORVANTA_CLI_COMMAND(name, usage, fn)                                    \
  static const bool CORVANTA_CLI_CONCAT(registered_, __LINE__) =                 \
      ::corvanta::cli::registerCommand({name, usage, fn})
