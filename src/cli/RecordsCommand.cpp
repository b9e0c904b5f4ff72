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

int fail(const std::string& message) {
  std::fprintf(stderr, "corvanta-cli records: %s\n", message.c_str());
  return 1;
}

// One grid row per line: its columns separated by tabs.
std::string rowText(const GridRow& row, int columns) {
  std::string out;
  for (int c = 0; c < columns; ++c) {
    if (c) out += '\t';
    out += row.cells[static_cast<std::size_t>(c)];
  }
  return out + "\r\n";
}

int records(const Args& in) {
  Args args = in;
  const bool gbkOut = takeFlag(args, "--gbk");
  const bool detail = takeFlag(args, "--detail");
  const bool next = takeFlag(args, "--next");
  const bool feed = takeFlag(args, "--feed");
  std::string key, error;
  if (!takeRecordKey(args, key, error)) return fail(error);
  if (args.empty()) return fail("usage: records decrypt|encrypt|list|query ...");
  const std::string verb = args[0];
  args.erase(args.begin());

  if (verb == "decrypt" || verb == "encrypt") {
    // RC4 is its own inverse: both directions are the same transform.
    std::string bytes;
    if (!readInput(args, bytes, error)) return fail(error);
    const std::string out = rc4(key, bytes);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
  }
  if (verb == "list" || verb == "query") {
    if (args.empty()) return fail(verb + " needs the record file");
    std::string bytes;
    if (!readInput({args[0]}, bytes, error)) return fail(error);
    // As the records page and `analyze` do: bytes that decrypt to no draw line
    // (another pass phrase, not a record file) are refused, not listed.
    if (isDamagedRecordFile(bytes, key))
      return fail(args[0] + " holds no draw records (another pass phrase? see --ini)");
    const DrawRecordStore store = decodeRecordFile(bytes, key);
    const int columns = detail ? kColumns : kBasicColumns;
    std::string out;
    for (int c = 0; c < columns; ++c) out += (c ? "\t" : "") + text::gbk(recordColumns()[static_cast<std::size_t>(c)].header);
    out += "\r\n";
    if (verb == "list") {
      for (std::size_t i = 0; i < store.size(); ++i)
        out += rowText(recordRow(store[i], static_cast<int>(i + 1), detail, false), columns);
    } else {
      if (args.size() < 2) return fail("query needs the query text");
      std::string query;
      if (!inputAsGbk(args[1], gbkOut, query)) return fail("the query text is neither UTF-8 nor GBK");
      const QueryResult r = runRecordQuery(store, query, {next, feed});
      int row = 0;
      for (const auto& q : r.rows)
        out += rowText(recordRow(store[static_cast<std::size_t>(q.index)], ++row, detail, false), columns);
      if (!r.feedLines.empty()) {
        out += "\r\n";
        for (const auto& line : r.feedLines) out += line;
      }
    }
    writeGbkText(out, gbkOut);
    return 0;
  }
  return fail("unknown records command '" + verb + "'");
}

}  // namespace

CORVANTA_CLI_COMMAND("records",
                     "records decrypt|encrypt FILE [--ini INI]   RC4 of the record file to standard output\n"
                     "  records list FILE [--detail] [--gbk] [--ini INI]   the draws as grid rows\n"
                     "  records query FILE TEXT [--next] [--feed] [--detail] [--gbk] [--ini INI]   "
                     "a record query (08, 018, p106, 0108, 2014)",
                     records);

}  // namespace corvanta::cli
