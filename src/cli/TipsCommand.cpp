#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/Tips.h"
#include "cli/Command.h"
#include "model/NumberModel.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

// The value of `name=` inside a tag's text ("font color=#0000FF" -> "#0000FF").
std::string attribute(std::string_view tag, std::string_view name) {
  const auto at = tag.find(name);
  if (at == std::string_view::npos || at + name.size() >= tag.size() || tag[at + name.size()] != '=') return {};
  std::string_view v = tag.substr(at + name.size() + 1);
  if (!v.empty() && (v[0] == '"' || v[0] == '\'')) {
    const char quote = v[0];
    v.remove_prefix(1);
    return std::string(v.substr(0, v.find(quote)));
  }
  return std::string(v.substr(0, v.find_first_of(" \t")));
}

// An ANSI foreground colour for an HTML colour: one of the eight basic ones,
// each channel on or off. Black and white are left to the terminal's own
// colour, which they would clash with on a dark or a light background.
std::string ansiColour(const std::string& colour) {
  int r = 0, g = 0, b = 0;
  if (colour == "red") r = 255;
  else if (colour == "green") g = 128;
  else if (colour == "blue") b = 255;
  else if (colour.size() == 7 && colour[0] == '#') {
    const long v = std::strtol(colour.c_str() + 1, nullptr, 16);
    r = static_cast<int>((v >> 16) & 0xFF), g = static_cast<int>((v >> 8) & 0xFF), b = static_cast<int>(v & 0xFF);
  }
  const int code = (r >= 0x80 ? 1 : 0) | (g >= 0x80 ? 2 : 0) | (b >= 0x80 ? 4 : 0);
  if (code == 0 || code == 7) return {};
  return "\x1b[3" + std::to_string(code) + "m";
}

// A tip's rich text as plain text: line breaks for <br>, a rule for <hr>, the
// other tags dropped (their colours become ANSI colours when `ansi`), the
// entities a tip may use decoded. The text is GBK; '<', '>' and '&' never
// occur inside a two-byte character, so the bytes can be scanned directly.
std::string plainTipText(std::string_view html, bool ansi) {
  std::string out;
  bool coloured = false;
  const auto endColour = [&] {
    if (coloured) out += "\x1b[0m";
    coloured = false;
  };
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<' && i + 1 < html.size() &&
        (std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/')) {
      const std::size_t close = html.find('>', i);
      if (close == std::string_view::npos) break;
      std::string tag(html.substr(i + 1, close - i - 1));
      for (auto& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      const std::string name = tag.substr(0, tag.find_first_of(" \t/", tag[0] == '/' ? 1 : 0));
      if (name == "br") {
        out += '\n';
      } else if (name == "hr") {
        const std::string colour = ansi ? ansiColour(attribute(tag, "color")) : std::string();
        out += colour + std::string(40, '-') + (colour.empty() ? "" : "\x1b[0m");
      } else if (name == "font" && ansi) {
        endColour();
        const std::string colour = ansiColour(attribute(tag, "color"));
        out += colour;
        coloured = !colour.empty();
      } else if (name == "/font") {
        endColour();
      }
      i = close + 1;
      continue;
    }
    if (c == '&') {
      static const std::pair<std::string_view, char> entities[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
      bool decoded = false;
      for (const auto& [entity, ch] : entities) {
        if (html.substr(i, entity.size()) != entity) continue;
        out += ch;
        i += entity.size();
        decoded = true;
        break;
      }
      if (decoded) continue;
    }
    out += c;
    ++i;
  }
  endColour();
  return out;
}

// Colours only for a person at a terminal that shows them.
bool colourTerminal() {
  const char* term = std::getenv("TERM");
  return ::isatty(1) && !std::getenv("NO_COLOR") && term && std::strcmp(term, "dumb") != 0;
}

const CommandInfo kTips{"tips",
                        std::string("usage: corvanta-cli tips [--gbk] [--year YYYY] [--ini INI] [CONTROL]\n"
                                    "\n"
                                    "Every attribute tip as \"control<TAB>tip text\", or the tip of one control, as\n"
                                    "plain text; at a terminal the tip's colours are terminal colours (not with\n"
                                    "NO_COLOR set or TERM=dumb).\n"
                                    "\n") +
                            kTableYearHelp + kTableIniHelp +
                            "  --gbk          GBK bytes; CONTROL is GBK too\n"
                            "  -h, --help     this help\n"};

// Every tip as "control<TAB>tip text", one a line, in registration order; with a
// control name, only that control's tip text. A tip's line breaks stay line
// breaks, so a tip of several lines takes several lines of output.
int tips(const Args& args) {
  bool gbkOut = false, yearGiven = false;
  std::string yearText, ini, error;
  Options opts(kTips);
  opts.flag("--gbk", gbkOut)
      .value("--year", yearText, "YYYY", &yearGiven)
      .value("--ini", ini, "INI")
      .optionalOperand("CONTROL");
  if (auto code = opts.parse(args)) return *code;
  int year = 0;
  if (!tableYear(yearText, yearGiven, ini, year, error))
    return yearGiven ? usageError(kTips.name, error) : failure(kTips.name, error);
  const auto& table = model::numberTable(year);
  const bool ansi = colourTerminal();
  if (!opts.operands().empty()) {
    const std::string& control = opts.operands()[0];
    // The name is typed in the terminal's encoding: GBK bytes with --gbk, else UTF-8 (or GBK, found out).
    std::string name;
    if (!inputAsGbk(control, gbkOut, name)) name = control;
    const auto* tip = board::findTip(name, table);
    if (!tip) return usageError(kTips.name, "no tip for control '" + control + "'");
    writeGbkText(tableHeading(year) + "\n" + plainTipText(tip->text, ansi) + "\n", gbkOut);
    return 0;
  }
  std::string out = tableHeading(year) + "\n";
  for (const auto& tip : board::tipTable(table)) out += tip.control + "\t" + plainTipText(tip.text, ansi) + "\n";
  writeGbkText(out, gbkOut);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kTips, "every attribute tip with its control name, or one", tips);

}  // namespace corvanta::cli
