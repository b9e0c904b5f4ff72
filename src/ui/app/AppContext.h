#pragma once
// What every page needs from the program: the outside-world seams, the
// settings file and the maker's site.
#include <QString>
#include <QUrl>
#include <filesystem>

#include "settings/SettingsFile.h"
#include "ui/platform/Platform.h"

namespace corvanta::ui {

class AppContext {
 public:
  explicit AppContext(Platform platform);

  Platform platform;
  settings::SettingsFile settings;  // Corvanta.ini beside the executable

  // A file beside the executable, by its UTF-8 name.
  std::filesystem::path file(const QString& name) const;
  // The maker's site: [网站] 地址 in Corvanta.ini, else the built-in loopback default.
  QUrl siteBase() const;
  // An address on the site: "/soft/soft.htm", "/#Corvanta", ...
  QUrl siteUrl(const QString& pathAndAnchor) const;
};

}  // namespace corvanta::ui
