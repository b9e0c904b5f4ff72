#pragma once
// Page 7: the settings page. Its check boxes hold the window options (always on
// top, colour style), the board's arrangement and result format, and options
// read by the record grids and the statistics counter; the save button writes
// them to Corvanta.ini and start-up applies them from there. Every change of a
// box goes at once to the context's LiveOptions, where the other pages read
// and follow the options; a choice the window or the board acts on is a signal.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <memory>

#include "board/NumberBoard.h"
#include "settings/Options.h"
#include "ui/base/MessageLine.h"
#include "ui/base/Page.h"

namespace corvanta::ui {

class SettingsPage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  explicit SettingsPage(AppContext& context);
  ~SettingsPage() override;

  // F按钮_保存: writes the page's check boxes to the settings file.
  void saveSettingsPage();
  // Writes the default keys and ticks the default boxes, applying nothing to
  // the window; the button also shows its message (`fromButton`).
  void restoreDefaultSettings(bool fromButton);
  void showSettingsMessage(const QString& text);
  // Start-up: ticks the boxes from the settings file (the window, skin, board
  // and other pages are set by the main window).
  void showStartupOptions(const settings::StartupOptions& options);

  // Whether the user wants the window kept on top (F选择框_窗口置顶).
  bool keepOnTopTicked() const;
  bool numbersOnlyTicked() const;        // F选择框_挑码结果只显示号码
  bool zodiacArrangementTicked() const;  // F选择框_挑码面版排列1生肖
  bool filterBracketsTicked() const;     // F选择框_统计时过滤括号内容
  bool detailColumnsTicked() const;      // F选择框_开奖记录显示详细项目
  // The ticked style box (0..3), if any.
  std::optional<int> tickedStyle() const;
  // 号码表年份: F选择框_号码表年份当前农历年 ticked, else the standard 2018 table.
  settings::TableYearChoice tableYearChoice() const;
  // The line under the two 号码表年份 boxes that names the table in use.
  QLabel* tableInUseLabel() const { return tableInUse_; }

  QCheckBox* styleBox(int style) const { return styleBoxes_.at(style); }
  QPushButton* saveButton() const { return save_; }
  QPushButton* restoreButton() const { return restore_; }
  const MessageLine& messageLine() const { return *message_; }

 signals:
  // A style was chosen (a click, or restore-defaults): the window shows `skin`.
  void skinChosen(int skin);
  // F选择框_窗口置顶 was clicked.
  void keepOnTopChosen(bool on);
  // One of the two arrangement boxes was clicked: the board takes arrangement `a`.
  void arrangementChosen(board::Arrangement a);

 private:
  settings::PageOptions pageOptions() const;
  // The boxes as they now stand, to the context's LiveOptions.
  void publishOptions();
  void tickOnly(int style);
  void onStyleClicked(int style, bool nowChecked);
  void onKeepOnTopClicked(bool nowChecked);
  void onZodiacArrangementClicked(bool nowChecked);
  void onNumberArrangementClicked(bool nowChecked);
  void tickTableYear(settings::TableYearChoice choice);

  QGroupBox* info_ = nullptr;
  QCheckBox* keepOnTop_ = nullptr;
  std::array<QCheckBox*, settings::kStyles> styleBoxes_{};
  QCheckBox* numbersOnly_ = nullptr;
  QCheckBox* numberArrangement_ = nullptr;
  QCheckBox* zodiacArrangement_ = nullptr;
  QCheckBox* filterBrackets_ = nullptr;
  QCheckBox* detailColumns_ = nullptr;
  QCheckBox* tableStandard_ = nullptr;  // F选择框_号码表年份2018
  QCheckBox* tableCurrent_ = nullptr;   // F选择框_号码表年份当前农历年
  QLabel* tableInUse_ = nullptr;        // F标签_号码表
  QPushButton* save_ = nullptr;
  QPushButton* restore_ = nullptr;
  std::unique_ptr<MessageLine> message_;
};

}  // namespace corvanta::ui
