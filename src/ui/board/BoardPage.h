#pragma once
// Page 0: the picking board (49 balls, 12 zodiac buttons and the live count)
// and the home browser. The board's rules live in the core's NumberBoard; this
// page draws it and forwards clicks.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <array>
#include <memory>
#include <vector>

#include "analysis/Backtest.h"
#include "board/NumberBoard.h"
#include "ui/base/MessageLine.h"
#include "ui/base/Page.h"
#include "ui/base/Requests.h"

namespace corvanta::model {
class NumberTable;
}

namespace corvanta::ui {

class Browser;
class TipBalloon;

// A ball: shows its own picture when Live and the shared killed picture when Killed.
class BallButton : public QAbstractButton {
  Q_OBJECT
  // Read by the window's names for assistive technology.
  Q_PROPERTY(bool killed READ showsKilled)

 public:
  BallButton(int number, QWidget* parent);
  int number() const { return number_; }
  void setKilled(bool killed);
  bool showsKilled() const { return killed_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int number_;
  bool killed_ = false;
};

// A plain-text box that shows a whole number of lines at any height: the
// room left below the last whole line is split above and below the text.
class WholeLinesEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  using QPlainTextEdit::QPlainTextEdit;
  // The margins above and below that the present height and font need.
  QMargins textMargins() const { return viewportMargins(); }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void showWholeLines();
};

class BoardPage : public Page, public PastedNumbersTarget {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  explicit BoardPage(AppContext& context);

  board::NumberBoard& board() { return board_; }
  BallButton* ball(int n) const { return balls_.at(n - 1); }
  QToolButton* zodiacButton(int slot) const { return zodiac_.at(slot - 1); }
  QLabel* countLabel() const { return countLabel_; }
  QPushButton* copyButton() const { return copy_; }    // A按钮_复制剩余号码
  QPushButton* resetButton() const { return reset_; }  // A按钮_复位
  Browser* homeBrowser() const { return home_; }

  // The 100 ms refresh: counts the Live balls into the count label.
  void updateLiveCount();
  // Move the 61 cells only.
  void arrangeByNumber();
  void arrangeByZodiac();
  // Move the cells and the companion controls (copy button, reset button,
  // count label) to their places in arrangement `a`.
  void useArrangement(board::Arrangement a);
  board::Arrangement arrangement() const { return arrangement_; }
  // The balloon that shows the attribute tips; the window registers the
  // controls of every page that carry one.
  TipBalloon* tips() const { return tips_; }
  // Kill or keep by the numbers in A编辑框_杀码出码 (also fed by the memo's menu).
  void applyPastedNumbers();
  // The memo's menu: `text` into A编辑框_杀码出码, 出码 chosen, then applied.
  void keepPastedNumbers(const QString& text) override;
  // 复位: every ball Live, every zodiac button released, every kill filter cleared.
  void resetBoard();

  // The 120 kill-filter boxes in form order, and their 13 group boxes.
  const std::vector<QCheckBox*>& filterBoxes() const { return filterBoxes_; }
  const std::vector<QGroupBox*>& filterGroupBoxes() const { return filterGroups_; }
  QGroupBox* pasteGroup() const { return pasteGroup_; }       // A分组框16
  QPlainTextEdit* pasteEdit() const { return pasteEdit_; }    // A编辑框_杀码出码
  QRadioButton* killRadio() const { return killRadio_; }      // A单选框_杀码
  QRadioButton* keepRadio() const { return keepRadio_; }      // A单选框_出码
  QCheckBox* cumulativeBox() const { return cumulative_; }    // A选择框_累计
  QLabel* messageLabel() const { return message_->label(); }  // A标签_提示

  // The live numbers and the ticked kill filters, as 杀码回测 reads them.
  analysis::BoardChoice boardChoice() const;

 signals:
  // The board's live numbers or ticked filters changed: once per turn of the
  // event loop, however many cells one action wrote.
  void boardChoiceChanged(const corvanta::analysis::BoardChoice& choice);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void arrange(board::Arrangement a);
  // The animals of the table in use on the zodiac buttons.
  void showZodiacCaptions();
  void showBall(int n);
  void showZodiac(int slot);
  void buildKillFilters();
  void buildPasteGroup();
  void noteBoardChanged();
  // Another number table: the ticked boxes kill by the new table, the message line says what changed.
  void followTable(const model::NumberTable& table, const model::NumberTable& before);

  board::NumberBoard board_;
  board::Arrangement arrangement_ = board::Arrangement::Number;
  std::array<BallButton*, 49> balls_{};
  std::array<QToolButton*, 12> zodiac_{};
  QLabel* countLabel_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* reset_ = nullptr;
  Browser* home_ = nullptr;
  TipBalloon* tips_ = nullptr;
  std::vector<QCheckBox*> filterBoxes_;
  std::vector<QGroupBox*> filterGroups_;
  QGroupBox* pasteGroup_ = nullptr;
  QPlainTextEdit* pasteEdit_ = nullptr;
  QRadioButton* killRadio_ = nullptr;
  QRadioButton* keepRadio_ = nullptr;
  QCheckBox* cumulative_ = nullptr;
  QPushButton* pasteApply_ = nullptr;
  bool boardChangePending_ = false;
  std::unique_ptr<MessageLine> message_;
};

}  // namespace corvanta::ui
