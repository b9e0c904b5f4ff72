#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "cli/Command.h"
#include "stats/StatisticsCounter.h"
#include "text/Gbk.h"

namespace corvanta::cli {
namespace {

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
    // One byte more than the file holds tells a file that grew meanwhile.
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

// The statistics report of a file or of standard input.
int stats(const Args& in) {
  Args args = in;
  const bool gbkBytes = takeFlag(args, "--gbk");
  const bool noFilter = takeFlag(args, "--no-bracket-filter");
  if (args.size() > 1) {
    std::fprintf(stderr, "corvanta-cli stats: one input file at most\n");
    return 2;
  }
  std::string input, error;
  if (!readRegularFile(args, input) && !readInput(args, input, error)) {
    std::fprintf(stderr, "corvanta-cli stats: %s\n", error.c_str());
    return 1;
  }
  // A file the program wrote is GBK, text from a terminal or an editor mostly
  // UTF-8: GBK text is not valid UTF-8 in practice, so the bytes tell which.
  // GBK input is counted where it was read; UTF-8 input is converted and its
  // bytes let go before the count.
  if (!gbkBytes && isUtf8(input)) {
    std::string converted = text::gbk(input);
    input.swap(converted);
  } else if (!gbkBytes && !isGbk(input)) {
    std::fprintf(stderr, "corvanta-cli stats: %s is neither UTF-8 nor GBK text (--gbk reads it as GBK anyway)\n",
                 args.empty() || args[0] == "-" ? "standard input" : args[0].c_str());
    return 1;
  }
  askHugePagesForTheCount(input.size());
  writeGbkText(stats::statisticsReport(input, !noFilter), gbkBytes);
  return 0;
}

}  // namespace

CORVANTA_CLI_COMMAND("stats", "stats [FILE] [--gbk] [--no-bracket-filter]   the statistics report of a file or stdin\n"
                     "  (UTF-8 or GBK input, told apart by its bytes; --gbk: GBK in and out)",
                     stats);

}  // namespace corvanta::cli
