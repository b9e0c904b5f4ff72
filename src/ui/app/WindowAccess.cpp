#include "ui/app/WindowAccess.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include "model/NumberModel.h"
#include "text/Gbk.h"
#include "ui/app/MainWindow.h"
#include "ui/app/NavButton.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

using access::ControlRule;
using access::fixed;
using access::PageRules;
using access::Text;

namespace {

int twoDigitsAtEnd(const QString& name) { return name.right(2).toInt(); }

// "07号 红波 龙 存活": the number (the ball's name ends in it), its wave, its
// animal in the table in use, and whether the ball shows it Live or Killed
// (the ball's "killed" property).
Text ballName(const TableInUse& table) {
  return [&table](QWidget* w) {
    const QVariant killed = w->property("killed");
    const int n = twoDigitsAtEnd(w->objectName());
    if (!killed.isValid() || n < 1 || n > model::kNumbers) return QString();
    const auto& t = table.table();
    return QString::fromStdString(text::twoDigits(n)) + u8("号 ") + fromGbk(model::waveName(t.attributes(n).wave)) +
           u8("波 ") + fromGbk(model::animalName(t.zodiacOf(n))) + (killed.toBool() ? u8(" 已杀") : u8(" 存活"));
  };
}

Text zodiacName() {
  return [](QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? u8("生肖 ") + b->text() : QString();
  };
}

Text zodiacDescription() {
  return [](QWidget* w) {
    QStringList numbers;
    for (int n : model::numbersOfSlot(twoDigitsAtEnd(w->objectName())))
      numbers << QString::fromStdString(text::twoDigits(n));
    return u8("按下杀掉、再按恢复这些号码：") + numbers.join(QLatin1Char(' '));
  };
}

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

Text tokenDescription() {
  return [](QWidget* w) {
    auto* b = qobject_cast<QAbstractButton*>(w);
    return b ? u8("在统计数据末尾加上“") + b->text() + u8("”") : QString();
  };
}

// The sections of the statistics report now shown, by their headings.
Text reportDescription() {
  return [](QWidget* w) {
    auto* box = qobject_cast<QPlainTextEdit*>(w);
    if (!box || box->document()->isEmpty()) return u8("统计报告：还没有统计结果");
    static const QRegularExpression heading(u8("【([^】]+)】"));
    QStringList sections;
    for (auto it = heading.globalMatch(box->toPlainText()); it.hasNext();) {
      const QString s = it.next().captured(1);
      if (!sections.contains(s)) sections << s;
    }
    return u8("统计报告，各部分：") + sections.join(u8("、"));
  };
}

// The lunar date shown beside the date box, by its label's name.
Text lunarDate(MainWindow& window) {
  return [&window](QWidget*) {
    auto* lunar = window.findChild<QLabel*>(u8("C农历日期框_农历"));
    return lunar ? u8("农历 ") + lunar->text() : QString();
  };
}

// Everything the information box shows, as its description.
Text groupText() {
  return [](QWidget* w) {
    QStringList lines;
    for (auto* label : w->findChildren<QLabel*>()) lines << label->text().simplified();
    return lines.join(QLatin1Char(' '));
  };
}

}  // namespace

std::vector<PageRules> windowAccessRules(MainWindow& window) {
  const TableInUse& table = window.context().tableInUse;
  std::vector<PageRules> rules;
  rules.push_back({QStringLiteral("MainWindow"),
                   {
                       {u8("图形按钮\\d_.+"), navName(), navDescription()},
                       {u8("图形按钮_最小化"), fixed(u8("最小化")), fixed(u8("把窗口缩到任务栏"))},
                       {u8("图形按钮_关闭"), fixed(u8("关闭")), fixed(u8("关闭程序"))},
                   }});
  rules.push_back(
      {u8("挑码页"),
       {
           {QStringLiteral("H\\d\\d"), ballName(table), fixed(u8("按下杀掉或恢复这个号码"))},
           {u8("肖\\d\\d"), zodiacName(), zodiacDescription()},
           {u8("A编辑框_杀码出码"), fixed(u8("杀码出码的号码")), fixed(u8("粘贴两位数的号码，选好杀码或出码后按确定"))},
           {u8("A超文本浏览框.*"), fixed(u8("首页网页")), {}},
       },
       // The balls and the zodiac buttons above them form one grid.
       u8("H\\d\\d|肖\\d\\d")});
  rules.push_back({u8("统计器页"),
                   {
                       {u8("T编辑框_统计内容框"), fixed(u8("统计数据")), fixed(u8("输入或粘贴要统计的内容"))},
                       {u8("T编辑框_统计结果框"), fixed(u8("统计结果")), reportDescription()},
                       {u8("T编辑框_段数1"), fixed(u8("段数起")), fixed(u8("从这个号码起"))},
                       {u8("T编辑框_段数2"), fixed(u8("段数止")), fixed(u8("到这个号码止"))},
                       {u8("T按钮_段"), fixed(u8("段")), fixed(u8("把两个段数之间的号码加到统计数据"))},
                       {u8("T按钮_清空上"), fixed(u8("清空统计数据")), {}},
                       {u8("T按钮_清空下"), fixed(u8("清空统计结果")), {}},
                       {u8("T按钮_清空"), {}, fixed(u8("清空统计数据和统计结果"))},
                       {u8("T按钮_统计"), {}, fixed(u8("统计输入的数据"))},
                       {u8("T按钮_复制统计结果"), {}, fixed(u8("复制到剪贴板"))},
                       {u8("T按钮_复制统计结果到备忘录"), {}, fixed(u8("把统计结果加到备忘录并保存"))},
                       {u8("T按钮.+"), {}, tokenDescription()},
                   },
                   {},
                   {u8("T编辑框_统计内容框")}});
  rules.push_back({u8("分析预测页"),
                   {
                       {u8("C农历日期框_公历"), fixed(u8("开奖日期")), lunarDate(window)},
                       {u8("C编辑框_分析结果"), fixed(u8("分析结果")), {}},
                       {u8("C按钮_前一天"), fixed(u8("前一天")), {}},
                       {u8("C按钮_后一天"), fixed(u8("后一天")), {}},
                       {u8("C超文本浏览框1.*"), fixed(u8("开奖日期网页")), {}},
                       {u8("C超文本浏览框2.*"), fixed(u8("分析预测网页")), {}},
                   }});
  rules.push_back({u8("开奖直播页"),
                   {
                       {u8("B超文本浏览框4.*"), fixed(u8("开奖直播网页")), {}},
                       {u8("B超文本浏览框[123].*"), fixed(u8("开奖直播网页")), {}},
                       {u8("B超文本浏览框(_view)?"), fixed(u8("合作伙伴网页")), {}},
                   }});
  rules.push_back({u8("备忘录页"),
                   {{u8("D编辑框"), fixed(u8("备忘录")), fixed(u8("自由记事，按保存写入文件"))}},
                   {},
                   {u8("D编辑框")}});
  rules.push_back({u8("开奖记录页"),
                   {
                       {u8("G高级表格"), fixed(u8("开奖记录表")), {}},
                       {u8("G高级表格_查询"), fixed(u8("查询结果表")), {}},
                       {u8("G编辑框_数据"), fixed(u8("查询数据")), {}},
                       {u8("G颜色选择器"), fixed(u8("字体颜色")), fixed(u8("选择开奖记录的字体颜色"))},
                   }});
  rules.push_back(
      {u8("号码属性页"), {{u8("E编辑框"), [&table](QWidget*) { return table.name(); }, fixed(u8("各号码的属性"))}}});
  rules.push_back({u8("软件设置页"), {{u8("F分组框1"), fixed(u8("软件信息")), groupText()}}});
  rules.push_back({u8("帮助页"),
                   {
                       {u8("I编辑框_帮助"), fixed(u8("帮助")), {}},
                       {u8("I超文本浏览框_帮助.*"), fixed(u8("在线帮助")), {}},
                   }});
  rules.push_back({u8("更新页"),
                   {
                       {u8("Z编辑框_更新内容"), fixed(u8("更新内容")), {}},
                       {u8("Z进度条"), fixed(u8("下载进度")), {}},
                   }});
  rules.push_back({u8("走势分析窗口"),
                   {
                       {u8("走势分析_期数"), fixed(u8("期数范围")), {}},
                       {u8("走势分析_号码"), fixed(u8("号码范围")), {}},
                   }});
  return rules;
}

access::KeyboardAccess* makeWindowAccessible(MainWindow& window) {
  auto* access = new access::KeyboardAccess(&window, windowAccessRules(window));
  // Names that follow the table in use (the window makes them follow the board too).
  QObject::connect(&window.context().tableInUse, &TableInUse::changed, access, [access] { access->refreshNames(); });
  return access;
}

}  // namespace corvanta::ui
