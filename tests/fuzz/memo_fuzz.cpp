// The memo: cutting a file's bytes to its text, saving with and without the
// dated backup, and loading again. Input: a flag byte, six bytes of date and
// time, then the previous file's bytes and the text to save, cut at 0x1E.
//  - the memo text of any bytes is all of them (0x00 and 0x1A included);
//  - a saved text loads back as its memo text;
//  - with the backup on, the previous file is kept whole under the backup
//    name, and a second save in the same second never replaces that backup.
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "memo/Memo.h"
#include "text/DateTime.h"
#include "text/Files.h"
#include "text/Gbk.h"

namespace {

using corvanta::fuzz::check;

std::string expectedText(std::string_view bytes) { return std::string(bytes); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7 || size > 65536) return 0;
  const unsigned flags = data[0];
  // A date and time a clock could give: any year of four digits.
  const corvanta::text::LocalDateTime now{1900 + data[1] * 8 % 8100 + data[2] % 8,
                                          1 + data[3] % 12,
                                          1 + data[4] % 31,
                                          data[5] % 24,
                                          data[6] % 60,
                                          data[2] % 60};
  corvanta::fuzz::Parts in(data + 7, size - 7);
  const std::string_view previous = in.next();
  const std::string_view text = in.next();

  check(corvanta::memo::memoText(previous) == expectedText(previous), "memo text of a file's bytes");
  const std::string stamp = corvanta::memo::insertedDateTime(now);
  check(stamp.size() > 4 && stamp.compare(0, 2, "\r\n") == 0 && stamp.compare(stamp.size() - 2, 2, "\r\n") == 0,
        "the inserted date-time is a line of its own");

  corvanta::fuzz::ScratchDir dir;
  const corvanta::memo::MemoFile memo(dir.path());
  const bool hadFile = flags & 1;
  if (hadFile) check(corvanta::text::writeFileAtomically(memo.path(), previous), "writing the previous memo");
  check(memo.load() == (hadFile ? expectedText(previous) : std::string()), "loading the previous memo");

  const bool backup = flags & 2;
  check(memo.save(text, backup, now) == corvanta::memo::SaveResult::Saved, "saving the memo");
  check(memo.load() == expectedText(text), "a saved memo loads back");
  const auto backupPath = dir.path() / corvanta::memo::backupFileName(now);
  if (backup && hadFile) {
    check(corvanta::text::readFile(backupPath) == std::string(previous), "the backup holds the previous file");
    // A second save in the same second keeps the first backup.
    check(memo.save(previous, true, now) == corvanta::memo::SaveResult::Saved, "saving again");
    check(corvanta::text::readFile(backupPath) == std::string(previous), "a backup is never replaced");
    check(memo.load() == expectedText(previous), "the second save loads back");
  } else {
    check(!corvanta::text::fileExists(backupPath), "no backup without a previous file or the option");
  }
  return 0;
}
