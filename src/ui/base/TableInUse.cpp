#include "ui/base/TableInUse.h"

#include "ui/base/AppContext.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

TableInUse::TableInUse(const LiveOptions& options, const Platform& platform) : options_(options), platform_(platform) {
  connect(&options, &LiveOptions::changed, this, [this](const settings::PageOptions& before, const settings::PageOptions& now) {
    if (before.tableYear != now.tableYear) refresh();
  });
}

QString TableInUse::name() const { return fromGbk(model::tableName(year())); }

std::string TableInUse::caption() const {
  const std::string standard = kWindowCaption;
  return isStandard() ? standard : standard + " " + model::tableName(year());
}

void TableInUse::refresh() {
  // Without a clock (a page built alone in a test) the date is unknown: the standard table.
  const int year = platform_.clock ? settings::tableYearOn(options_.now().tableYear, platform_.clock->now())
                                   : model::kTableYear;
  if (year == table_->year()) return;
  table_ = &model::numberTable(year);
  emit changed(*table_);
}

}  // namespace corvanta::ui
