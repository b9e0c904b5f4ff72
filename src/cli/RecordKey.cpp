// The pass phrase of the record file for the commands that read it.
#include "cli/Command.h"
#include "records/DrawRecords.h"
#include "settings/SettingsFile.h"

namespace corvanta::cli {

bool takeRecordKey(Args& args, std::string& key, std::string& error) {
  key = records::defaultPassPhrase();
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--ini") continue;
    if (i + 1 >= args.size()) {
      error = "--ini needs a file";
      return false;
    }
    // A settings file that cannot be read would quietly mean the default key.
    std::string ini;
    if (!readWholeFile(args[i + 1], ini, error, std::size_t{1} << 20)) return false;
    key = records::passPhrase(settings::SettingsFile(args[i + 1]));
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    break;
  }
  return true;
}

}  // namespace corvanta::cli
