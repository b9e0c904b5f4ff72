#pragma once
// What every page needs from the program: the outside-world seams, the
// settings file, the settings page's options as they stand and the maker's site.
#include <QString>
#include <QUrl>
#include <filesystem>

#include "settings/SettingsFile.h"
#include "ui/base/LiveOptions.h"
#include "ui/base/TableInUse.h"
#include "ui/platform/Platform.h"

namespace corvanta::ui {

// The window's caption, which the board's copy, the statistics export and the
// prediction put into their texts (the first two with the number table when it
// is not 2018's: TableInUse::caption).
inline constexpr const char* kWindowCaption = "Corvanta2018";

class AppContext {
 public:
  explicit AppContext(Platform platform);

  Platform platform;
  settings::SettingsFile settings;           // Corvanta.ini in the program folder
  LiveOptions options;                       // the settings page's options, saved or not
  TableInUse tableInUse{options, platform};  // the number table 号码表年份 gives today

  // A file in the program folder, by its UTF-8 name.
  std::filesystem::path file(const QString& name) const;
  // The maker's site: [网站] 地址 in Corvanta.ini (http, https or file), else
  // the platform's default (the packaged copy when installed), else the
  // built-in loopback address.
  QUrl siteBase() const;
  // An address on the site: "/soft/soft.htm", "/#Corvanta", ...
  QUrl siteUrl(const QString& pathAndAnchor) const;
};

}  // namespace corvanta::ui
