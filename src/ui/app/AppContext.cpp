/*
 * Holds the program's platform seams and its settings file, Corvanta.ini, beside the executable.
 * It also resolves files beside the executable and addresses on the maker's site, from the
 * configured base or the built-in default.
 */
#include "ui/app/AppContext.h"

#include "ui/platform/Gbk.h"

namespace corvanta::ui {

AppContext::AppContext(Platform p)
    : platform(std::move(p)),
      settings(std::filesystem::path(platform.programDir.toStdString()) / "Corvanta.ini") {}

std::filesystem::path AppContext::file(const QString& name) const {
  return std::filesystem::path(platform.programDir.toStdString()) / name.toStdString();
}

QUrl AppContext::siteBase() const {
  const QString configured = fromGbk(settings.read("网站", "地址")).trimmed();
  QUrl url(configured.isEmpty() ? QStringLiteral(CORVANTA_DEFAULT_SITE) : configured);
  // An empty setting, an invalid address or a scheme other than http or https falls back to
  // CORVANTA_DEFAULT_SITE.
  if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https"))
    url = QUrl(QStringLiteral(CORVANTA_DEFAULT_SITE));
  return url;
}

QUrl AppContext::siteUrl(const QString& pathAndAnchor) const {
  QString base = siteBase().toString();
  while (base.endsWith('/')) base.chop(1);
  return QUrl(base + pathAndAnchor);
}

}  // namespace corvanta::ui
