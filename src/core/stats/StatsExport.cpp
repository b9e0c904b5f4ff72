/*
 * Builds the GBK text the statistics page exports: title, site line and report, framed by CR LF
 * pairs and closed by a bracketed date-time line.
 */
#include "stats/StatsExport.h"

#include "text/Gbk.h"

namespace corvanta::stats {

std::string statisticsExportText(const std::string& title, const std::string& site, const std::string& result,
                                 const text::LocalDateTime& now) {
  return "\r\n" + title + "\r\n" + site + "\r\n\r\n" + result + text::gbk("\r\n\r\n【") + text::dateTimeText(now) +
         text::gbk("】\r\n");
}

std::string siteLine(const std::string& siteAddress) { return text::gbk("官方网站：") + siteAddress; }

}  // namespace corvanta::stats
