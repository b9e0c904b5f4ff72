#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "cli/Command.h"
#include "model/NumberModel.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

const CommandInfo kStats{"stats",
                         std::string("usage: corvanta-cli stats [FILE] [--gbk] [--no-bracket-filter] [--year YYYY]\n"
                                     "                          [--ini INI]\n"
                                     "\n"
                                     "The statistics report of a file, or of standard input without FILE or with\n"
                                     "\"-\". The input may be UTF-8 or GBK, told apart by its bytes.\n"
                                     "\n"
                                     "  --no-bracket-filter  count bracketed spans too (removed by default)\n"
                                     "  --year YYYY    the animal and element words count the numbers of the lunar\n"
                                     "                 year YYYY's table (default: the current lunar year's, or the\n"
                                     "                 one 号码表年份 of INI chooses); the report is headed by it\n") +
                             kTableIniHelp +
                             "  --gbk          read the input as GBK whatever it is; GBK bytes out, with\n"
                             "                 CR LF line ends\n"
                             "  -h, --help     this help\n"};

// A count holds up to about 15 bytes per input byte at its peak, and in a
// fresh process each 4 KiB page of it costs a page fault: at 1 MiB some
// thousands, as much time as the count itself. Where the system gives huge
// pages on request, the heap the count is about to fill is asked for in huge
// pages (2 MiB a fault), up to 12 bytes per input byte: what any count of
// this size touches rounded up to a huge page, which keeps the resident
// memory within what the larger counts touch anyway; above that the heap
// stays in small pages. The block is taken from the heap and given back at
// once (the heap keeps it: stats::keepFreedMemoryForReuse()), so the count's
// blocks come from the same addresses.
void askHugePagesForTheCount(std::size_t inputBytes) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  const std::size_t ask = 12 * inputBytes, block = 16 * inputBytes;
  // Larger blocks would be mapped apart from the heap (see HeapReuse.cpp).
  if (ask < 2 * kHuge || block >= (std::size_t{32} << 20)) return;
  void* p = std::malloc(block);
  if (!p) return;
  const auto start = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t from = (start + kHuge - 1) & ~(kHuge - 1), to = (start + ask) & ~(kHuge - 1);
  if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
  std::free(p);
}

// A regular file (named, or standard input redirected from one) read with one
// read into a buffer of its size: no growing buffer copied along, no pages
// touched but the input's own. False, with nothing read, when the input is no
// regular file of at most kMaxInputBytes or reading it fails; readInput() then
// reads it (and words the error).
bool readRegularFile(const Args& args, std::string& out) {
  const bool named = !args.empty() && args[0] != "-";
  const int fd = named ? ::open(args[0].c_str(), O_RDONLY | O_CLOEXEC) : 0;
  if (fd < 0) return false;
  bool ok = false;
  struct stat st {};
  const off_t at = named ? 0 : ::lseek(fd, 0, SEEK_CUR);
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && at >= 0 && st.st_size >= at &&
      static_cast<std::size_t>(st.st_size - at) <= kMaxInputBytes) {
    const auto size = static_cast<std::size_t>(st.st_size - at);
    // The buffer is the first block of the count's heap: in huge pages too.
    askHugePagesForTheCount(size);
    // One byte more than the file holds tells a file that grew meanwhile; the
    // count adds four bytes to the text where it was read (a few more spare
    // it a copy).
    out.reserve(size + 8);
    out.resize(size + 1);
    std::size_t got = 0;
    for (;;) {
      const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      got += static_cast<std::size_t>(n);
      if (got == out.size()) break;  // it grew: read again the general way
    }
    ok = ok && got <= size;
    if (ok) out.resize(got);
    else if (!named && ::lseek(fd, at, SEEK_SET) != at) ok = false;
  }
  if (named) ::close(fd);
  if (!ok) std::string().swap(out);
  return ok;
}

// The statistics report of a file or of standard input.
int stats(const Args& args) {
  bool gbkBytes = false, noFilter = false, yearGiven = false;
  std::string yearText, ini, tableError;
  Options opts(kStats);
  opts.flag("--gbk", gbkBytes)
      .flag("--no-bracket-filter", noFilter)
      .value("--year", yearText, "YYYY", &yearGiven)
      .value("--ini", ini, "INI")
      .optionalOperand("FILE");
  if (auto code = opts.parse(args)) return *code;
  int year = 0;
  if (!tableYear(yearText, yearGiven, ini, year, tableError))
    return yearGiven ? usageError(kStats.name, tableError) : failure(kStats.name, tableError);
  std::string input, error;
  const bool regularFile = readRegularFile(opts.operands(), input);
  if (!regularFile && !readInput(opts.operands(), input, error)) return failure(kStats.name, error);
  // A file the program wrote is GBK, text from a terminal or an editor mostly
  // UTF-8: GBK text is not valid UTF-8 in practice, so the bytes tell which.
  // GBK input is counted where it was read (the count takes the buffer);
  // UTF-8 input is converted and its bytes let go before the count.
  if (!gbkBytes && isUtf8(input)) {
    std::string converted = text::gbk(input);
    input.swap(converted);
  } else if (!gbkBytes && !isGbk(input)) {
    const auto& files = opts.operands();
    return failure(kStats.name, (files.empty() || files[0] == "-" ? std::string("standard input") : files[0]) +
                                    " is neither UTF-8 nor GBK text (--gbk reads it as GBK anyway)");
  }
  if (!regularFile) askHugePagesForTheCount(input.size());
  // The animal and element words count the numbers of the table, as in the window.
  writeGbkText(tableHeading(year) + "\r\n" +
                   stats::statisticsReportOf(std::move(input), !noFilter, model::numberTable(year)),
               gbkBytes);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND(kStats, "the statistics report of a file or standard input", stats);

}  // namespace corvanta::cli
