#pragma once
// The text the statistics page copies out (to the clipboard or the memo): the
// report between a header naming the program and its site and a time line.
#include <string>

#include "text/DateTime.h"

namespace corvanta::stats {

// CR LF, title, CR LF, site line, CR LF, CR LF, the result text as it is, then
// "\r\n\r\n【" + date-time text + "】\r\n". All GBK.
std::string statisticsExportText(const std::string& gbkTitle, const std::string& gbkSiteLine,
                                 const std::string& gbkResult, const text::LocalDateTime& now);

// The line naming the maker's site: "官方网站：" and its address.
std::string siteLine(const std::string& siteAddress);

}  // namespace corvanta::stats
