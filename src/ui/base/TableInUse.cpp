/*
 * Keeps a pointer to the number table that the tableYear option gives on the clock's date. The
 * table is worked out again at construction, on each change of that option and on each refresh()
 * call. changed is emitted only when the year or the current-lunar-year flag actually moves, so
 * repeated refreshes stay silent.
 */
#include "ui/base/TableInUse.h"

#include "ui/base/AppContext.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

TableInUse::TableInUse(const LiveOptions& options, const Platform& platform) : options_(options), platform_(platform) {
  connect(&options, &LiveOptions::changed, this,
          [this](const settings::PageOptions& before, const settings::PageOptions& now) {
            // Changes to any other option leave the table alone.
            if (before.tableYear != now.tableYear) refresh();
          });
  refresh();
}

QString TableInUse::name() const { return fromGbk(model::tableName(year())); }

std::string TableInUse::caption() const {
  const std::string standard = kWindowCaption;
  return isStandard() ? standard : standard + " " + model::tableName(year());
}

QString TableInUse::windowTitle() const {
  const QString standard = QString::fromLatin1(kWindowCaption);
  return current_ ? standard : standard + QLatin1Char(' ') + name();
}

void TableInUse::refresh() {
  // Without a clock (a page built alone in a test) the date is unknown: the standard table.
  int year = model::kTableYear;
  bool current = true;
  if (platform_.clock) {
    const auto now = platform_.clock->now();
    year = settings::tableYearOn(options_.now().tableYear, now);
    // The table is current when the chosen year matches the one that CurrentLunarYear gives on the
    // same date.
    current = year == settings::tableYearOn(settings::TableYearChoice::CurrentLunarYear, now);
  }
  if (year == table_->year() && current == current_) return;
  // Taken before table_ is replaced, so listeners get the old table as before.
  const model::NumberTable& before = *table_;
  table_ = &model::numberTable(year);
  current_ = current;
  emit changed(*table_, before);
}

}  // namespace corvanta::ui
