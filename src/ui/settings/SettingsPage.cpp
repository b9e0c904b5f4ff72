#include "ui/settings/SettingsPage.h"
#include "ui/base/Controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include "ui/base/AppContext.h"
#include "ui/platform/Gbk.h"
#include "update/Update.h"

namespace corvanta::ui {
namespace {

// Names the folder the settings file is kept in (the user's data folder when installed).
const char* const kSaveFailed = "保存设置失败！@_@ 请检查这个文件夹是否可写：";

QCheckBox* checkBox(const char* name, const char* text, QWidget* parent, int x, int y, int w) {
  return makeControl<QCheckBox>(parent, name, QRect(x, y, w, 28), u8(text));
}

QGroupBox* groupBox(const char* name, const char* title, QWidget* parent, const QRect& place) {
  return makeControl<QGroupBox>(parent, name, place, u8(title));
}

}  // namespace

SettingsPage::SettingsPage(AppContext& context) : Page(context, QStringLiteral("软件设置页")) {
  auto* style = groupBox("F分组框2", "软件风格", this, QRect(24, 20, 430, 150));
  keepOnTop_ = checkBox("F选择框_窗口置顶", "窗口置顶", style, 20, 30, 180);
  for (int i = 0; i < settings::kStyles; ++i) {
    const auto& entry = settings::styles()[i];
    styleBoxes_[i] = checkBox(entry.box, entry.text, style, 20 + 200 * (i % 2), 70 + 36 * (i / 2), 180);
    connect(styleBoxes_[i], &QCheckBox::clicked, this, [this, i](bool checked) { onStyleClicked(i, checked); });
  }
  connect(keepOnTop_, &QCheckBox::clicked, this, &SettingsPage::onKeepOnTopClicked);
  // The window opens in the standard look, not on top.
  styleBoxes_[0]->setChecked(true);

  auto* arrangement = groupBox("F分组框3", "挑码面版排列方式", this, QRect(24, 190, 430, 150));
  numbersOnly_ = checkBox("F选择框_挑码结果只显示号码", "挑码结果只显示号码", arrangement, 20, 30, 390);
  numberArrangement_ =
      checkBox("F选择框_挑码面版排列2号码", "挑码面版按号码（010203040506）排列", arrangement, 20, 66, 390);
  zodiacArrangement_ =
      checkBox("F选择框_挑码面版排列1生肖", "挑码面版按生肖（鼠牛虎兔龙蛇）排列", arrangement, 20, 102, 390);
  numberArrangement_->setChecked(true);  // the board opens in the number arrangement
  connect(numberArrangement_, &QCheckBox::clicked, this, &SettingsPage::onNumberArrangementClicked);
  connect(zodiacArrangement_, &QCheckBox::clicked, this, &SettingsPage::onZodiacArrangementClicked);

  auto* records = groupBox("F分组框4", "开奖记录、统计器", this, QRect(24, 360, 430, 110));
  filterBrackets_ = checkBox("F选择框_统计时过滤括号内容", "统计时过滤括号内容", records, 20, 30, 390);
  detailColumns_ = checkBox("F选择框_开奖记录显示详细项目", "开奖记录显示详细项目", records, 20, 66, 390);
  filterBrackets_->setChecked(settings::defaultOptions().filterBrackets);  // until start-up reads the file

  info_ = groupBox("F分组框1", "软件信息", this, QRect(484, 20, 450, 330));
  info_->setFocusPolicy(Qt::StrongFocus);
  auto* versionLabel = new QLabel(u8("软件版本："), info_);
  versionLabel->setGeometry(24, 36, 90, 28);
  // The version --version prints, then the same day as the build number the
  // update compares ("2018.2.16 build 20180216").
  const auto latin1 = [](std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  };
  auto* version =
      new QLabel(latin1(update::programVersion()) + QStringLiteral(" build ") + latin1(update::builtInVersion()),
                 info_);
  version->setObjectName(QStringLiteral("F标签_软件版本"));
  version->setGeometry(114, 36, 300, 28);
  // Installed, the records come from the packaged copy of the site, the files
  // live in the user's data folder and new versions come with the package
  // manager: the text says so and names the folder.
  const QString whereAndUpdates =
      ctx().platform.installed
          ? u8("开奖记录来自随软件包安装的开奖记录副本，“更新数据”也从这个副本读取；本软件由系统的软件包安装，"
               "新版本请用软件包管理器（如 apt）更新；\n"
               "设置、备忘录和开奖记录都保存在：\n") +
                QDir::toNativeSeparators(ctx().platform.programDir) + u8("\n\n")
          : u8("开奖记录与新版本从官方网站获取；\n"
               "设置、备忘录和开奖记录都保存在程序所在的文件夹。\n\n");
  auto* about = new QLabel(u8("Corvanta2018 挑码助手\n\n"
                              "挑码、统计器、分析预测、开奖直播、备忘录、开奖记录、号码属性，\n"
                              "一个窗口里的十个页面。\n\n") +
                               whereAndUpdates + u8("本软件仅供娱乐与学习参考。"),
                           info_);
  about->setObjectName(QStringLiteral("F标签_软件说明"));
  about->setGeometry(24, 76, 410, 244);
  about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  about->setWordWrap(true);

  // Which number table the board, the tips, the attributes page, the counter
  // and the backtest use (the current lunar year's unless 2018 is chosen): the two boxes always hold opposite values,
  // the table follows a click at once (as every option, through the published options), and the save button keeps the
  // choice.
  auto* table = groupBox("F分组框5", "号码表年份", this, QRect(484, 360, 450, 110));
  tableStandard_ = checkBox("F选择框_号码表年份2018", "2018", table, 20, 30, 180);
  tableCurrent_ = checkBox("F选择框_号码表年份当前农历年", "当前农历年", table, 220, 30, 200);
  tableInUse_ = makeControl<QLabel>(table, "F标签_号码表", QRect(20, 66, 410, 28), QString());
  tickTableYear(settings::kDefaultTableYear);
  connect(tableStandard_, &QCheckBox::clicked, this, [this](bool on) {
    tickTableYear(on ? settings::TableYearChoice::Standard : settings::TableYearChoice::CurrentLunarYear);
  });
  connect(tableCurrent_, &QCheckBox::clicked, this, [this](bool on) {
    tickTableYear(on ? settings::TableYearChoice::CurrentLunarYear : settings::TableYearChoice::Standard);
  });
  auto showTableInUse = [this] { tableInUse_->setText(u8("正在使用：") + ctx().tableInUse.name()); };
  showTableInUse();
  connect(&ctx().tableInUse, &TableInUse::changed, this, showTableInUse);

  save_ = new QPushButton(u8("保\u3000存"), this);
  save_->setObjectName(QStringLiteral("F按钮_保存"));
  save_->setGeometry(254, 520, 200, 48);
  connect(save_, &QPushButton::clicked, this, &SettingsPage::saveSettingsPage);
  restore_ = new QPushButton(u8("恢复默认设置"), this);
  restore_->setObjectName(QStringLiteral("F按钮_恢复默认设置"));
  restore_->setGeometry(484, 520, 200, 48);
  connect(restore_, &QPushButton::clicked, this, [this] { restoreDefaultSettings(true); });

  message_ = MessageLine::createNotice(this, "F标签_软件设置提示", "F时钟", QRect(82, 278, 800, 88));

  // The pages that follow an option hear of every change of a box at once,
  // however it changes (a click, start-up, restore-defaults).
  for (auto* box : findChildren<QCheckBox*>()) connect(box, &QCheckBox::toggled, this, &SettingsPage::publishOptions);
  publishOptions();
}

void SettingsPage::publishOptions() { ctx().options.set(pageOptions()); }

SettingsPage::~SettingsPage() = default;

bool SettingsPage::keepOnTopTicked() const { return keepOnTop_->isChecked(); }
bool SettingsPage::numbersOnlyTicked() const { return numbersOnly_->isChecked(); }
bool SettingsPage::zodiacArrangementTicked() const { return zodiacArrangement_->isChecked(); }
bool SettingsPage::filterBracketsTicked() const { return filterBrackets_->isChecked(); }
bool SettingsPage::detailColumnsTicked() const { return detailColumns_->isChecked(); }

std::optional<int> SettingsPage::tickedStyle() const {
  // In box order, as the save writes them: the first ticked box counts.
  for (int i = 0; i < settings::kStyles; ++i)
    if (styleBoxes_[i]->isChecked()) return i;
  return std::nullopt;
}

settings::PageOptions SettingsPage::pageOptions() const {
  settings::PageOptions o;
  o.keepOnTop = keepOnTop_->isChecked();
  o.style = tickedStyle();
  o.zodiacArrangement = zodiacArrangement_->isChecked();
  o.numberArrangement = numberArrangement_->isChecked();
  o.numbersOnly = numbersOnly_->isChecked();
  o.detailColumns = detailColumns_->isChecked();
  o.filterBrackets = filterBrackets_->isChecked();
  o.tableYear = tableYearChoice();
  return o;
}

settings::TableYearChoice SettingsPage::tableYearChoice() const {
  return tableCurrent_->isChecked() ? settings::TableYearChoice::CurrentLunarYear : settings::TableYearChoice::Standard;
}

void SettingsPage::tickTableYear(settings::TableYearChoice choice) {
  tableStandard_->setChecked(choice == settings::TableYearChoice::Standard);
  tableCurrent_->setChecked(choice == settings::TableYearChoice::CurrentLunarYear);
}

void SettingsPage::saveSettingsPage() {
  // A failed write is said as such: the file is then as it was.
  if (settings::savePageOptions(ctx().settings, pageOptions())) showSettingsMessage(u8("保存成功！＾_＾"));
  else showSettingsMessage(u8(kSaveFailed) + QDir::toNativeSeparators(ctx().platform.programDir));
}

void SettingsPage::restoreDefaultSettings(bool fromButton) {
  const bool written = settings::writeDefaults(ctx().settings);
  const auto d = settings::defaultOptions();
  keepOnTop_->setChecked(d.keepOnTop);
  tickOnly(d.style.value_or(0));
  // The ticked style is the look on screen: the default look at once.
  emit skinChosen(settings::styles()[d.style.value_or(0)].skin);
  numberArrangement_->setChecked(d.numberArrangement);
  zodiacArrangement_->setChecked(d.zodiacArrangement);
  numbersOnly_->setChecked(d.numbersOnly);
  detailColumns_->setChecked(d.detailColumns);
  filterBrackets_->setChecked(d.filterBrackets);
  // Unlike the arrangement, the table follows the boxes at once: boxes that
  // say 2018 while the board shows another year's animals would mislead.
  tickTableYear(d.tableYear);
  if (fromButton)
    showSettingsMessage(written ? u8("恢复成默认设置成功！＾_＾")
                                : u8(kSaveFailed) + QDir::toNativeSeparators(ctx().platform.programDir));
}

void SettingsPage::showSettingsMessage(const QString& text) { message_->show(text); }

void SettingsPage::showStartupOptions(const settings::StartupOptions& o) {
  keepOnTop_->setChecked(o.keepOnTop);
  if (o.style) tickOnly(*o.style);
  zodiacArrangement_->setChecked(o.zodiacArrangement);
  numberArrangement_->setChecked(!o.zodiacArrangement);
  numbersOnly_->setChecked(o.numbersOnly);
  detailColumns_->setChecked(o.detailColumns);
  filterBrackets_->setChecked(o.filterBrackets);
  tickTableYear(o.tableYear);
}

void SettingsPage::tickOnly(int style) {
  for (int i = 0; i < settings::kStyles; ++i) styleBoxes_[i]->setChecked(i == style);
}

void SettingsPage::onStyleClicked(int style, bool nowChecked) {
  // Clicking the style in use moves on to the next one, so one style is
  // always ticked and the applied skin is always that style's.
  const int chosen = nowChecked ? style : settings::nextStyle(style);
  tickOnly(chosen);
  emit skinChosen(settings::styles()[chosen].skin);
}

void SettingsPage::onKeepOnTopClicked(bool nowChecked) { emit keepOnTopChosen(nowChecked); }

void SettingsPage::onZodiacArrangementClicked(bool nowChecked) {
  QCoreApplication::processEvents();
  numberArrangement_->setChecked(!nowChecked);
  emit arrangementChosen(nowChecked ? board::Arrangement::Zodiac : board::Arrangement::Number);
}

void SettingsPage::onNumberArrangementClicked(bool nowChecked) {
  QCoreApplication::processEvents();
  zodiacArrangement_->setChecked(!nowChecked);
  emit arrangementChosen(nowChecked ? board::Arrangement::Number : board::Arrangement::Zodiac);
}

access::PageRules SettingsPage::accessRules() const {
  // Everything the information box shows, as its description.
  const access::Text groupText = [](QWidget* w) {
    QStringList lines;
    for (auto* label : w->findChildren<QLabel*>()) lines << label->text().simplified();
    return lines.join(QLatin1Char(' '));
  };
  return {objectName(), {{u8("F分组框1"), access::fixed(u8("软件信息")), groupText}}};
}

}  // namespace corvanta::ui
