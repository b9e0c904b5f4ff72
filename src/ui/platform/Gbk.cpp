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
  // The whole file, zero bytes included; bytes that are no character come
  // through as escapes that write back as the same bytes. The UTF-16 units
  // are taken as they are (no byte-order mark is dropped, no lone surrogate
  // replaced).
  const std::u16string t = text::memoTextFromBytes(gb18030Text);
  QString s(reinterpret_cast<const QChar*>(t.data()), static_cast<qsizetype>(t.size()));
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

std::string toMemoText(const QString& s) {
  const QString t = withCrLf(s);
  return text::memoBytesFromText(
      std::u16string_view(reinterpret_cast<const char16_t*>(t.constData()), static_cast<std::size_t>(t.size())));
}

}  // namespace corvanta::ui
