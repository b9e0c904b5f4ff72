// The pass phrase of the record file for the commands that read it.
#include "cli/Command.h"
#include "records/DrawRecords.h"
#include "settings/SettingsFile.h"

namespace corvanta::cli {

bool recordKey(const std::string& iniFile, std::string& key, std::string& error) {
  key = records::defaultPassPhrase();
  if (iniFile.empty()) return true;
  // A settings file that cannot be read would quietly mean the default key.
  std::string ini;
  if (!readWholeFile(iniFile, ini, error, std::size_t{1} << 20)) return false;
  key = records::passPhrase(settings::SettingsFile(iniFile));
  return true;
}

}  // namespace corvanta::cli
