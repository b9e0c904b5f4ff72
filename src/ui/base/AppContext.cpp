#include "ui/base/AppContext.h"

#include "ui/platform/Gbk.h"

namespace corvanta::ui {

AppContext::AppContext(Platform p)
    : platform(std::move(p)), settings(std::filesystem::path(platform.programDir.toStdString()) / "Corvanta.ini") {}

std::filesystem::path AppContext::file(const QString& name) const {
  return std::filesystem::path(platform.programDir.toStdString()) / name.toStdString();
}

QUrl AppContext::siteBase() const {
  // The installed program's packaged copy of the site, else the loopback server.
  const QUrl fallback =
      platform.defaultSite.isValid() ? platform.defaultSite : QUrl(QStringLiteral(CORVANTA_DEFAULT_SITE));
  const QString configured = fromGbk(settings.read("网站", "地址")).trimmed();
  if (configured.isEmpty()) return fallback;
  QUrl url(configured);
  const bool fetchable = url.scheme() == "http" || url.scheme() == "https" || url.isLocalFile();
  return url.isValid() && fetchable ? url : fallback;
}

QUrl AppContext::siteUrl(const QString& pathAndAnchor) const {
  const QUrl base = siteBase();
  QString text = base.toString();
  while (text.endsWith('/')) text.chop(1);
  QString path = pathAndAnchor;
  // A web server answers a folder with its index page; a site of files needs
  // the page named.
  if (base.isLocalFile()) {
    const qsizetype anchor = path.indexOf('#');
    const qsizetype end = anchor < 0 ? path.size() : anchor;
    if (end > 0 && path.at(end - 1) == '/') path.insert(end, QStringLiteral("index.html"));
  }
  return QUrl(text + path);
}

}  // namespace corvanta::ui
