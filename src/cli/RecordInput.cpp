// A record file as the commands that read draws take it: the loader's one
// rule (only whole draw lines are draws), and the user told what was left
// out or looks out of order.
#include <string>

#include "cli/Command.h"
#include "records/DrawRecords.h"

namespace corvanta::cli {

// Returns no value when the caller may go on, or the exit code to return at once. The read fails
// through readInput's own error. A load with damaged set is refused before any output, with a hint
// that the pass phrase given through --ini may differ. Lost or cut lines in an otherwise readable
// file are not judged here; reportRecordFile handles them after the output.
std::optional<int> readRecordFile(std::string_view command, const std::string& path, const std::string& key,
                                  records::LoadedRecords& loaded) {
  std::string bytes, error;
  if (!readInput({path}, bytes, error)) return failure(command, error);
  // loaded is filled even when it is then refused, but callers use it only when no code comes
  // back.
  loaded = records::loadRecordBytes(bytes, key);
  if (loaded.damaged) return failure(command, path + " holds no draw records (another pass phrase? see --ini)");
  return std::nullopt;
}

namespace {
// Joins the listed line numbers with commas and adds ", ..." when all counts more lines than were
// listed. For example, lines {3, 7} with all 5 gives "3, 7, ...".
std::string lineList(const std::vector<std::size_t>& lines, std::size_t all) {
  std::string out;
  for (std::size_t n : lines) out += (out.empty() ? "" : ", ") + std::to_string(n);
  if (all > lines.size()) out += ", ...";
  return out;
}
}  // namespace

// Order breaks are only warnings. The exit status comes from the broken lines alone: 0 when the
// report is complete, else the failure code.
int reportRecordFile(std::string_view command, const std::string& path, const records::LoadedRecords& loaded) {
  const records::RecordFileReport& r = loaded.report;
  for (const auto& b : r.orderBreaks)
    warn(command,
         path + ": line " + std::to_string(b.line) + " (period " + b.period + ") " +
             (b.kind == records::OrderBreak::Kind::Jump ? "jumps ahead by years from" : "goes back from or repeats") +
             " the draw before it; check the file");
  // orderBreakCount counts every break, but orderBreaks lists only some of them. With 12 counted
  // and 10 listed, the warning says "2 more lines".
  if (r.orderBreakCount > r.orderBreaks.size())
    warn(command, path + ": " + std::to_string(r.orderBreakCount - r.orderBreaks.size()) +
                      " more lines out of the history's order");
  if (r.complete()) return 0;
  const std::string read = "; " + std::to_string(r.draws) + " whole draws read";
  // A single broken line that is also the torn end is worded as an incomplete file, such as one
  // cut while it was written, rather than a damaged one.
  if (r.endsTorn && r.brokenLines == 1)
    return failure(command, path + " is incomplete: its last line (line " + std::to_string(r.firstBroken[0]) +
                                ") is not a whole draw and is left out" + read);
  const bool one = r.brokenLines == 1;
  // Otherwise every broken line is counted and the first ones are named. The torn end is noted
  // when it is among them.
  return failure(command, path + " is damaged: " + std::to_string(r.brokenLines) +
                              (one ? " line is not a whole draw and is left out (line "
                                   : " lines are not whole draws and are left out (lines ") +
                              lineList(r.firstBroken, r.brokenLines) + ")" +
                              (r.endsTorn ? ", the last one cut short" : "") + read);
}

}  // namespace corvanta::cli
