/*
 * Sets Chinese (China) as the default locale and installs the toolkit's Chinese catalogues from
 * its translations directory.
 */
#include "ui/app/Language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corvanta::ui {

bool useChineseLanguage(QCoreApplication& app) {
  const QLocale chinese(QLocale::Chinese, QLocale::China);
  QLocale::setDefault(chinese);
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool found = true;
  for (const char* catalogue : {"qtbase", "qtwebengine"}) {
    // Each translator is parented to the application, so an installed one lives as long as the
    // application does.
    auto* translator = new QTranslator(&app);
    if (translator->load(chinese, QString::fromLatin1(catalogue), QStringLiteral("_"), dir)) {
      QCoreApplication::installTranslator(translator);
    } else {
      delete translator;
      // Only a missing qtbase catalogue makes the result false. A missing qtwebengine catalogue is
      // deleted without comment.
      if (qstrcmp(catalogue, "qtbase") == 0) found = false;
    }
  }
  return found;
}

}  // namespace corvanta::ui
