#include "ui/app/WindowAccess.h"

#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/app/NavButton.h"
#include "ui/base/Page.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

using access::fixed;
using access::PageRules;
using access::Text;

namespace {

// The navigation button of a page: its page, and whether it is the one shown.
Text navName() {
  return [](QWidget* w) {
    for (const auto& entry : pageTable())
      if (w->objectName() == QString::fromUtf8(entry.button)) return u8(entry.title);
    return QString();
  };
}

Text navDescription() {
  return [](QWidget* w) {
    auto* nav = qobject_cast<NavButton*>(w);
    return nav && nav->isSelected() ? u8("当前页面") : u8("切换到这个页面");
  };
}

}  // namespace

std::vector<PageRules> windowAccessRules(MainWindow& window) {
  // The window's own controls; each page and the analysis window give theirs.
  std::vector<PageRules> rules;
  rules.push_back({QStringLiteral("MainWindow"),
                   {
                       {u8("图形按钮\\d_.+"), navName(), navDescription()},
                       {u8("图形按钮_最小化"), fixed(u8("最小化")), fixed(u8("把窗口缩到任务栏"))},
                       {u8("图形按钮_关闭"), fixed(u8("关闭")), fixed(u8("关闭程序"))},
                   }});
  for (const Page* page : window.findChildren<Page*>()) rules.push_back(page->accessRules());
  rules.push_back(AnalysisWindow::accessRules());
  return rules;
}

access::KeyboardAccess* makeWindowAccessible(MainWindow& window) {
  auto* access = new access::KeyboardAccess(&window, windowAccessRules(window));
  // Names that follow the table in use (the window makes them follow the board too).
  QObject::connect(&window.context().tableInUse, &TableInUse::changed, access, [access] { access->refreshNames(); });
  return access;
}

}  // namespace corvanta::ui
