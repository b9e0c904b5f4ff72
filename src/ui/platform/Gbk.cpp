#include "ui/platform/Gbk.h"

#include "text/Gbk.h"

namespace corvanta::ui {

QString fromGbk(std::string_view gbkBytes) { return QString::fromStdString(text::utf8(gbkBytes)); }

std::string toGbk(const QString& s) { return text::gbk(s.toStdString()); }

QString fromGbkText(std::string_view gbkText) {
  QString s = fromGbk(gbkText);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string toGbkText(const QString& s) {
  QString t = s;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\n'), QStringLiteral("\r\n"));
  return toGbk(t);
}

}  // namespace corvanta::ui
