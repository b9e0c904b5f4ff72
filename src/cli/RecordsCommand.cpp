// corvanta-cli records: the draw-record file from a shell.
#include <cstdio>
#include <string>

#include "cli/Command.h"
#include "records/DrawRecords.h"
#include "records/RecordGrid.h"
#include "records/RecordQuery.h"
#include "settings/SettingsFile.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

using namespace corvanta::records;

// The help text is shared by all four verbs through verbInfo, and kRecordIniHelp is spliced in
// before the help flag.
const CommandInfo kRecords{"records",
                           std::string("usage: corvanta-cli records decrypt|encrypt FILE [--ini INI]\n"
                                       "       corvanta-cli records list FILE [--detail] [--gbk] [--ini INI]\n"
                                       "       corvanta-cli records query FILE TEXT [--next] [--feed] [--detail]\n"
                                       "                                  [--gbk] [--ini INI]\n"
                                       "\n"
                                       "The draw-record file (\"-\": standard input).\n"
                                       "  decrypt, encrypt  the file through the cipher to standard output\n"
                                       "  list              the draws as grid rows, one a line, columns split by tabs\n"
                                       "  query             a query of the history by regular number, special number,\n"
                                       "                    period, date or year (08, 018, p106, 0108, 2014)\n"
                                       "Only whole draw lines are draws: lines of a damaged or cut file are left out\n"
                                       "and named on standard error, with exit status 1.\n"
                                       "\n"
                                       "  --detail       the eleven detail columns of the special number too\n"
                                       "  --next         query: the draw after each one found too\n"
                                       "  --feed         query: the lines the records page feeds to the statistics\n"
                                       "  --gbk          GBK bytes with CR LF line ends; the query TEXT is GBK too\n") +
                               kRecordIniHelp + "  -h, --help     this help\n"};

// The command's name becomes "records list", "records query" and so on, so errors and option
// parsing name the verb while the help stays the whole records text.
CommandInfo verbInfo(const std::string& verb) { return {"records " + verb, kRecords.help}; }

// One grid row per line: its columns separated by tabs. A field never ends
// in a space (the grid's sorted numbers do), so `awk -F'\t' '$4=="01 08"'`
// finds what it shows.
std::string rowText(const GridRow& row, int columns) {
  std::string out;
  for (int c = 0; c < columns; ++c) {
    if (c) out += '\t';
    // The row must hold at least columns cells. The caller passes kColumns only when the row was
    // built with detail.
    std::string_view cell = row.cells[static_cast<std::size_t>(c)];
    while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
    out += cell;
  }
  // Each row ends in CR LF, like the header line that listOrQuery writes first.
  return out + "\r\n";
}

// Serves both decrypt and encrypt with one body, since the verb only picks the name shown in
// messages.
int cipher(const std::string& verb, const Args& args) {
  const CommandInfo info = verbInfo(verb);
  std::string ini;
  Options opts(info);
  opts.value("--ini", ini, "INI").operand("FILE");
  if (auto code = opts.parse(args)) return *code;
  std::string key, bytes, error;
  // The key is resolved before the input is read, so an unreadable --ini file fails before
  // standard input is consumed.
  if (!recordKey(ini, key, error)) return failure(info.name, error);
  if (!readInput(opts.operands(), bytes, error)) return failure(info.name, error);
  // RC4 is its own inverse: both directions are the same transform.
  writeOut(rc4(key, bytes));
  return 0;
}

// Serves list and query. Both load the file the way readRecordFile does, print a tab-separated
// header and rows, and then report lost lines.
int listOrQuery(const std::string& verb, const Args& args) {
  const CommandInfo info = verbInfo(verb);
  const bool query = verb == "query";
  bool gbkOut = false, detail = false, next = false, feed = false;
  std::string ini;
  Options opts(info);
  opts.flag("--gbk", gbkOut).flag("--detail", detail).value("--ini", ini, "INI").operand("FILE");
  // --next, --feed and the TEXT operand are registered only for query, so the second operand
  // exists only then.
  if (query) opts.flag("--next", next).flag("--feed", feed).operand("TEXT");
  if (auto code = opts.parse(args)) return *code;
  const std::string& file = opts.operands()[0];
  std::string queryText;
  // The query text is brought to GBK, the encoding of the headers and rows. With --gbk it is taken
  // as GBK already.
  if (query && !inputAsGbk(opts.operands()[1], gbkOut, queryText))
    return usageError(info.name, "the query text is neither UTF-8 nor GBK");
  std::string key, error;
  if (!recordKey(ini, key, error)) return failure(info.name, error);
  // As the records page, analyze and backtest take it: whole draw lines only;
  // a file with none (another pass phrase, not a record file) is refused.
  LoadedRecords loaded;
  // A file that readRecordFile refuses stops here, before any header is written.
  if (auto code = readRecordFile(info.name, file, key, loaded)) return *code;
  const DrawRecordStore& store = loaded.store;
  const int columns = detail ? kColumns : kBasicColumns;
  std::string out;
  for (int c = 0; c < columns; ++c)
    out += (c ? "\t" : "") + text::gbk(recordColumns()[static_cast<std::size_t>(c)].header);
  out += "\r\n";
  if (!query) {
    // List rows are numbered from 1 in store order.
    for (std::size_t i = 0; i < store.size(); ++i)
      out += rowText(recordRow(store[i], static_cast<int>(i + 1), detail, false), columns);
  } else {
    // Each result row holds an index into the store. Rows are renumbered 1, 2, ... in the order
    // found, not by their place in the file.
    const QueryResult r = runRecordQuery(store, queryText, {next, feed});
    int row = 0;
    for (const auto& q : r.rows)
      out += rowText(recordRow(store[static_cast<std::size_t>(q.index)], ++row, detail, false), columns);
    // Feed lines follow the rows after one empty line, and only when there are any.
    if (!r.feedLines.empty()) {
      out += "\r\n";
      for (const auto& line : r.feedLines) out += line;
    }
  }
  // The whole draws are written before reportRecordFile runs. A damaged file still prints what it
  // holds, and then its exit status and messages on standard error follow.
  writeGbkText(out, gbkOut);
  return reportRecordFile(info.name, file, loaded);
}

int records(const Args& args) {
  if (args.empty()) return usageError(kRecords.name, "missing decrypt, encrypt, list or query");
  const std::string& verb = args[0];
  // The verb is dropped, so each handler parses only its own options and operands.
  const Args rest(args.begin() + 1, args.end());
  if (verb == "--help" || verb == "-h") {
    writeOut(kRecords.help);
    return 0;
  }
  if (verb == "decrypt" || verb == "encrypt") return cipher(verb, rest);
  if (verb == "list" || verb == "query") return listOrQuery(verb, rest);
  // An option placed before the verb gets a hint that options follow the command.
  if (verb.starts_with("-"))
    return usageError(kRecords.name,
                      "unknown option '" + verb + "' (options follow the command: records list FILE --detail)");
  return usageError(kRecords.name, "unknown records command '" + verb + "' (decrypt, encrypt, list, query)");
}

}  // namespace

// Registers records with the one-line summary shown among the commands.
CORVANTA_CLI_COMMAND(kRecords, "the draw-record file: decrypt, encrypt, list, query", records);

}  // namespace corvanta::cli
