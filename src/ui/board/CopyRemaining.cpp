/*
 * Copies the board's Live numbers as text. The board's copy button calls copyRemainingNumbers,
 * which builds GBK text from the board, the settings' format, the number table in use and the
 * clock. It puts that text on the clipboard and keeps it in last_, then passes it to the memo only
 * if the user answers Yes.
 */
#include "ui/board/CopyRemaining.h"

#include <QCoreApplication>

#include "board/RemainingNumbers.h"
#include "ui/board/BoardPage.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {

CopyRemaining::CopyRemaining(AppContext& ctx, BoardPage& board, UserQuestions& questions, MemoKeeper& memo,
                             QObject* parent)
    : QObject(parent), ctx_(ctx), board_(board), questions_(questions), memo_(memo) {
  setObjectName(QStringLiteral("copyRemaining"));
  connect(board.copyButton(), &QPushButton::clicked, this, &CopyRemaining::copyRemainingNumbers);
}

void CopyRemaining::copyRemainingNumbers() {
  // Pending events are handled before the board and options are read.
  QCoreApplication::processEvents();
  const auto& options = ctx_.options.now();
  const auto format = board::copyFormat(options.numbersOnly, options.zodiacArrangement);
  // The caption names the number table when it is not 2018's; the slot lines
  // carry that table's animals.
  const board::CopyHeader header{ctx_.tableInUse.caption(), toGbk(u8("官方网站：") + ctx_.siteBase().toString())};
  // last_ is overwritten on every copy, even when the memo is declined.
  last_ =
      board::remainingNumbersText(board_.board(), format, header, ctx_.platform.clock->now(), ctx_.tableInUse.table());
  // The clipboard gets the Unicode form of the GBK text.
  ctx_.platform.clipboard->setText(fromGbk(last_));

  const auto answer = questions_.ask(u8("提醒"), u8("挑码结果已经复制到剪贴板，是否保存到备忘录？"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
  // Any answer but Yes stops here; the clipboard keeps the copy.
  if (answer != QMessageBox::Yes) return;
  QCoreApplication::processEvents();
  memo_.keepInMemo(fromGbkText(last_));
}

}  // namespace corvanta::ui
