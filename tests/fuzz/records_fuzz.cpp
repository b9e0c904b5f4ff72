// The draw-record file: decrypting and splitting a file into lines, loading it
// from disk, the fields of each line, the grid rows and the record query.
// Input: a flag byte, then the plain text of a record file, then (after the
// byte 0x1E) the query text as typed.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "records/DrawRecords.h"
#include "records/RecordGrid.h"
#include "records/RecordQuery.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace {

using corvanta::fuzz::check;
namespace rec = corvanta::records;

// A field counts as part of its line only when it is empty or its bytes lie inside the line's own
// buffer. A copy with equal text elsewhere would fail.
bool within(std::string_view part, std::string_view whole) {
  return part.empty() || (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// Checks one line's fields. Row is the line's 1-based grid row, and flag bits 2 and 4 go to
// recordRow as its two options.
void checkFields(std::string_view line, int row, unsigned flags) {
  // Each accessor is paired with the most bytes its field may have; for example, the draw date
  // holds at most 8 and the special number at most 2.
  for (auto [field, most] : {std::pair{rec::periodKey(line), 7u},
                             {rec::periodNumber(line), 3u},
                             {rec::drawDate(line), 8u},
                             {rec::dateYear(line), 4u},
                             {rec::dateMonthDay(line), 4u},
                             {rec::regularNumbersInDrawOrder(line), 17u},
                             {rec::specialNumber(line), 2u},
                             {rec::specialZodiac(line), 2u},
                             {rec::specialElement(line), 2u}})
    check(within(field, line) && field.size() <= most, "a field is a part of its line");
  // The index runs over 0 and 7 as well as 1..6, so the indexes just outside the six regular
  // numbers must give an empty field.
  for (int k = 0; k <= 7; ++k) {
    const auto n = rec::regularNumber(line, k);
    check(within(n, line) && n.size() <= 2 && ((k >= 1 && k <= 6) || n.empty()), "regular number field");
    // The value stays within 0..99 for any field, including an empty one.
    check(rec::numberValue(n) >= 0 && rec::numberValue(n) <= 99, "a two-digit field's value");
  }
  // Only a well-formed line is held to the 43-byte minimum; other lines may be shorter.
  if (rec::isWellFormedDrawLine(line)) check(line.size() >= 43, "a well-formed line is long enough");
  // The sum starts at -1, so the check below also shows that sortedRegularNumbers wrote it. Six
  // numbers of at most 99 cap it at 594.
  int sum = -1;
  const std::string sorted = rec::sortedRegularNumbers(line, &sum);
  check(sorted.size() == 18 && sum >= 0 && sum <= 6 * 99, "sorted regular numbers");
  const rec::GridRow r = rec::recordRow(line, row, flags & 2, flags & 4);
  check(r.ball() >= 0 && r.ball() <= 49, "the special number's ball");
  check(r.cells[1] == rec::periodKey(line), "column 1 holds the period key");
}

// Compares the query's listed rows against matches() applied directly to each draw of the store.
void checkQuery(const rec::DrawRecordStore& store, std::string_view text, unsigned flags) {
  const rec::QueryOptions options{(flags & 8) != 0, (flags & 16) != 0};
  const rec::QueryResult r = rec::runRecordQuery(store, text, options);
  const rec::RecordQuery q = rec::parseQuery(text);
  std::size_t matched = 0;
  int lastMatch = -1;
  for (std::size_t k = 0; k < r.rows.size(); ++k) {
    const auto& row = r.rows[k];
    check(row.index >= 0 && static_cast<std::size_t>(row.index) < store.size(), "a row is a draw of the store");
    // A next row is the draw after a match, listed right after it. For example, a match at index 4
    // is followed by a next row at index 5.
    if (row.isNext) {
      check(k > 0 && !r.rows[k - 1].isNext && r.rows[k - 1].index + 1 == row.index, "a next draw follows its match");
      check(rec::isNextPeriod(store[row.index - 1], store[row.index]), "a next draw has the next period");
    } else {
      check(row.index > lastMatch, "matches in file order");
      check(rec::matches(q, store[row.index]), "a listed draw matches");
      lastMatch = row.index;
      ++matched;
    }
  }
  // Counting matches over every line on its own shows that no matching draw was dropped, whatever
  // the two options were.
  std::size_t expected = 0;
  for (auto line : store) expected += rec::matches(q, line);
  check(matched == expected, "every matching draw is listed");
  check(r.feedLines.size() <= r.rows.size(), "at most one feed line per row");
  for (const auto& l : r.feedLines)
    check(l.size() >= 2 && l.compare(l.size() - 2, 2, "\r\n") == 0, "a feed line ends in CR LF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 16384) return 0;
  corvanta::fuzz::Parts in(data, size);
  const unsigned flags = in.flags();
  const std::string_view plain = in.next();
  const std::string_view query = in.next();
  const std::string& key = rec::defaultPassPhrase();

  const std::string cipher = rec::rc4(key, plain);
  // RC4 XORs a keystream that depends only on the key, so applying it twice with the same key
  // gives back the plain text.
  check(rec::rc4(key, cipher) == plain, "RC4 is its own inverse");
  const rec::DrawRecordStore store = rec::splitRecordText(plain);
  check(rec::decodeRecordFile(cipher, key) == store, "decrypting the file gives the plain lines");
  // The plain bytes are also a file as a server could send them.
  (void)rec::decodeRecordFile(plain, key);

  // The lines joined again give the text up to its first zero byte, with a
  // final CR LF.
  std::string joined;
  for (auto line : store) {
    check(line.find("\r\n") == std::string_view::npos, "a line holds no CR LF");
    joined.append(line).append("\r\n");
  }
  // The expected text is cut at the first zero byte and given a final CR LF unless it already ends
  // in one. For example, "a\r\nb" becomes "a\r\nb\r\n", "x" becomes "x\r\n", and an empty text
  // stays empty.
  std::string text(corvanta::text::cutAtZero(plain));
  if (!text.empty() && text.compare(text.size() - std::min<std::size_t>(2, text.size()), 2, "\r\n") != 0)
    text += "\r\n";
  check(joined == text, "the lines are the whole text");

  // Flag bit 1 also writes the cipher into a scratch folder and loads it back from disk.
  if (flags & 1) {
    corvanta::fuzz::ScratchDir dir;
    const auto file = dir.path() / rec::kRecordFileName;
    check(corvanta::text::writeFileAtomically(file, cipher), "writing the record file");
    check(rec::loadDrawRecords(file, key) == store, "loading the file gives its lines");
  }

  // Only the first 64 lines get the field checks and the full-row comparison.
  const std::size_t shown = std::min<std::size_t>(store.size(), 64);
  for (std::size_t i = 0; i < shown; ++i) checkFields(store[i], static_cast<int>(i + 1), flags);

  rec::RecordGrid grid;
  // Rows are 1-based; row 0 is the header, so the count is the number of draws plus one.
  grid.provision(store.size());
  check(grid.rowCount() == static_cast<int>(store.size()) + 1, "one grid row per draw and the header");
  grid.fill(store, flags & 2);
  for (std::size_t i = 0; i < store.size(); ++i) {
    check(grid.cellText(static_cast<int>(i + 1), 1) == rec::periodKey(store[i]), "a filled row shows its draw");
    if (i < shown)
      check(grid.row(static_cast<int>(i + 1)).cells ==
                rec::recordRow(store[i], static_cast<int>(i + 1), flags & 2, true).cells,
            "a filled row reads as the row written in full");
  }
  // The second fill uses the same store, so it finds nothing to write and returns an empty result.
  check(grid.fill(store, flags & 2).empty(), "a second fill writes nothing");

  checkQuery(store, query, flags);
  return 0;
}
