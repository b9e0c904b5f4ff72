#include "ui/platform/Gbk.h"

#include "text/Gb18030.h"
#include "text/Gbk.h"

namespace corvanta::ui {

QString fromGbk(std::string_view gbkBytes) { return QString::fromStdString(text::utf8(gbkBytes)); }

std::string toGbk(const QString& s) { return text::gbk(s.toStdString()); }

QString fromGbkText(std::string_view gbkText) {
  QString s = fromGbk(gbkText);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

namespace {
QString withCrLf(const QString& s) {
  QString t = s;
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QChar('\n'), QStringLiteral("\r\n"));
  return t;
}
}  // namespace

std::string toGbkText(const QString& s) { return toGbk(withCrLf(s)); }

QString fromMemoText(std::string_view gb18030Text) {
  // The memo is the whole file: a zero byte is a character like any other.
  // The converter stops at one, so each run between zeros is converted on its
  // own (0x00 is never part of a multi-byte GB18030 character).
  QString s;
  for (;;) {
    const auto zero = gb18030Text.find('\0');
    s += QString::fromStdString(text::utf8FromGb18030(gb18030Text.substr(0, zero)));
    if (zero == std::string_view::npos) break;
    s += QChar(u'\0');
    gb18030Text.remove_prefix(zero + 1);
  }
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string toMemoText(const QString& s) { return text::gb18030(withCrLf(s).toStdString()); }

}  // namespace corvanta::ui
