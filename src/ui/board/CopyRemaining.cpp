#include "ui/board/CopyRemaining.h"

#include <QCoreApplication>

#include "board/RemainingNumbers.h"
#include "ui/app/MainWindow.h"
#include "ui/app/NavButton.h"
#include "ui/board/BoardPage.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"
#include "ui/settings/SettingsPage.h"

namespace corvanta::ui {

CopyRemaining::CopyRemaining(MainWindow& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("copyRemaining"));
  connect(window.boardPage()->copyButton(), &QPushButton::clicked, this, &CopyRemaining::copyRemainingNumbers);
}

void CopyRemaining::copyRemainingNumbers() {
  QCoreApplication::processEvents();
  auto& ctx = window_.context();
  const auto* settings = window_.settingsPage();
  const auto format = board::copyFormat(settings->numbersOnlyTicked(), settings->zodiacArrangementTicked());
  const board::CopyHeader header{toGbk(window_.windowTitle()),
                                 toGbk(u8("官方网站：") + ctx.siteBase().toString())};
  last_ = board::remainingNumbersText(window_.boardPage()->board(), format, header, ctx.platform.clock->now(),
                                      window_.boardPage()->numberTable());
  ctx.platform.clipboard->setText(fromGbk(last_));

  const auto answer = window_.ask(u8("提醒"), u8("挑码结果已经复制到剪贴板，是否保存到备忘录？"),
                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
  if (answer != QMessageBox::Yes) return;
  QCoreApplication::processEvents();
  window_.pageTabs()->setCurrentIndex(4);
  window_.memoPage()->appendMemoText(fromGbkText(last_));
  window_.navButton(1)->setSelected(false);
  window_.navButton(5)->setSelected(true);
  window_.memoPage()->saveMemo();
}

}  // namespace corvanta::ui
