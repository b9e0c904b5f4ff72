#include "cli/Command.h"
#include "model/NumberModel.h"

namespace corvanta::cli {
namespace {

int reference(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  writeGbkText(model::referenceText(), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("reference", "reference [--gbk]         the number-attributes reference text", reference);

}  // namespace corvanta::cli
