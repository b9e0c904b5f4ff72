#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "predict/LunarDate.h"
#include "predict/Prediction.h"

namespace corvanta::cli {
namespace {

const CommandInfo kPredict{"predict",
                           "usage: corvanta-cli predict YYYY-MM-DD [--site URL] [--gbk]\n"
                           "\n"
                           "The prediction text for a draw date. Its site line names the site the\n"
                           "window uses: [网站] 地址 of the program's Corvanta.ini, else, installed,\n"
                           "the packaged copy of the site, else the built-in address.\n"
                           "\n"
                           "  --site URL     name this site instead\n"
                           "  --gbk          GBK bytes with CR LF line ends\n"
                           "  -h, --help     this help\n"};

int predict(const Args& args) {
  bool gbkOut = false, siteGiven = false;
  std::string site;
  Options opts(kPredict);
  opts.flag("--gbk", gbkOut).value("--site", site, "URL", &siteGiven).operand("YYYY-MM-DD");
  if (auto code = opts.parse(args)) return *code;
  if (!siteGiven) site = siteAddress();
  const std::string& text = opts.operands()[0];
  predict::GregorianDate date;
  if (auto code = dateArgument(kPredict.name, text, date)) return *code;
  if (!predict::parseIsoDate(text, date)) return usageError(kPredict.name, "no prediction for the date " + text);
  const auto p = predict::predictFor(date.year, date.month, date.day);
  writeGbkText(predict::predictionText(p, predict::kProgramTitle, predict::siteLine(site)), gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kPredict, "the prediction text for a draw date", predict);

}  // namespace corvanta::cli
