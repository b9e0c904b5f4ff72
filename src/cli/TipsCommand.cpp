#include <cstdio>

#include "board/Tips.h"
#include "cli/Command.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

// Every tip as "control<TAB>tip text", one a line, in registration order; with a
// control name, only that control's tip text.
int tips(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  if (args.size() > 1) {
    std::fprintf(stderr, "usage: corvanta-cli tips [--gbk] [CONTROL]\n");
    return 2;
  }
  if (args.size() == 1) {
    // The name is typed in the terminal's encoding: GBK bytes with --gbk, else UTF-8.
    const std::string name = gbkOut ? args[0] : text::gbk(args[0]);
    const auto* tip = board::findTip(name);
    if (!tip) {
      std::fprintf(stderr, "corvanta-cli: no tip for control '%s'\n", args[0].c_str());
      return 1;
    }
    writeGbkText(tip->text + "\n", gbkOut);
    return 0;
  }
  std::string out;
  for (const auto& tip : board::tipTable()) out += tip.control + "\t" + tip.text + "\n";
  writeGbkText(out, gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("tips", "tips [--gbk] [CONTROL]    every attribute tip with its control name, or one", tips);

}  // namespace corvanta::cli
