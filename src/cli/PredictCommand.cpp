#include <cstdio>

#include "cli/Command.h"
#include "predict/LunarDate.h"
#include "predict/Prediction.h"

namespace corvanta::cli {
namespace {

int predict(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  std::string site = CORVANTA_DEFAULT_SITE;
  for (auto it = args.begin(); it != args.end(); ++it) {
    if (*it == "--site" && it + 1 != args.end()) {
      site = *(it + 1);
      args.erase(it, it + 2);
      break;
    }
  }
  predict::GregorianDate date;
  if (args.size() != 1 || !predict::parseIsoDate(args[0], date)) {
    std::fprintf(stderr, "usage: corvanta-cli predict YYYY-MM-DD [--site URL] [--gbk]\n");
    return 2;
  }
  const auto p = predict::predictFor(date.year, date.month, date.day);
  writeGbkText(predict::predictionText(p, predict::kProgramTitle, predict::siteLine(site)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("predict", "predict YYYY-MM-DD [--site URL] [--gbk]  the prediction text for a draw date",
                     predict);

}  // namespace corvanta::cli
