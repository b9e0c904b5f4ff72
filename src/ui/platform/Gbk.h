#pragma once
// The one place where the UI converts between Qt's QString and the core's GBK
// bytes. The *Text forms also map the core's CR LF line breaks to the edit
// boxes' line breaks and back, so a text written into a box and read back is
// byte-identical.
#include <QString>
#include <string>
#include <string_view>

namespace corvanta::ui {

QString fromGbk(std::string_view gbkBytes);
std::string toGbk(const QString& s);
QString fromGbkText(std::string_view gbkText);  // CR LF -> \n
std::string toGbkText(const QString& s);        // \n -> CR LF
// The memo file's text, GB18030 (which holds every character; GBK files read
// as before), with the same line-break mapping as the *Text forms.
QString fromMemoText(std::string_view gb18030Text);
std::string toMemoText(const QString& s);
// A QString from a UTF-8 literal in the source.
inline QString u8(const char* s) { return QString::fromUtf8(s); }

}  // namespace corvanta::ui
