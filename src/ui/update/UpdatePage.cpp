#include "ui/update/UpdatePage.h"
#include "ui/base/Controls.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <algorithm>
#include <cmath>

#include "ui/platform/Gbk.h"
#include "ui/update/Updater.h"
#include "update/Signature.h"

namespace corvanta::ui {
namespace {
const char* const kPackagedNotice = "本软件由系统的软件包安装，新版本请用软件包管理器（如 apt）更新，这里不下载文件。";
}  // namespace

UpdatePage::UpdatePage(AppContext& context, UpdateHost& host) : Page(context, QStringLiteral("更新页")), host_(host) {
  auto* frame = new QGroupBox(u8("在线更新"), this);
  frame->setObjectName(u8("Z分组框_自动更新"));
  frame->setGeometry(82, 22, 800, 600);

  auto label = [frame](const char* name, const QString& text, QRect place) {
    return makeControl<QLabel>(frame, name, place, text);
  };
  label("Z标签1", u8("最新版本："), {100, 45, 100, 24});
  newest_ = label("Z标签_最新版本", {}, {202, 45, 160, 24});
  label("Z标签2", u8("当前版本："), {100, 85, 100, 24});
  current_ = label("Z标签_当前版本", {}, {202, 85, 160, 24});
  label("Z标签3", u8("更新内容："), {100, 125, 100, 24});
  changes_ = new QPlainTextEdit(frame);
  changes_->setObjectName(u8("Z编辑框_更新内容"));
  changes_->setGeometry(100, 150, 600, 300);
  changes_->setReadOnly(true);

  download_ = new QPushButton(u8("下载更新"), frame);
  download_->setObjectName(u8("Z按钮_下载更新"));
  download_->setGeometry(150, 466, 200, 48);
  decline_ = new QPushButton(u8("取消更新"), frame);
  decline_->setObjectName(u8("Z按钮_取消更新"));
  decline_->setGeometry(449, 466, 200, 48);

  progress_ = new QProgressBar(frame);
  progress_->setObjectName(u8("Z进度条"));
  progress_->setGeometry(150, 530, 500, 32);
  progress_->setRange(0, 100);
  progress_->setValue(0);
  progress_->setTextVisible(false);
  progress_->hide();
  percent_ = label("Z标签_进度", {}, {376, 534, 48, 24});
  percent_->setAlignment(Qt::AlignCenter);
  percent_->setAttribute(Qt::WA_TranslucentBackground);
  percent_->hide();
  // Why a download did not complete; hidden until then.
  notice_ = label("Z标签_更新提示", {}, {100, 568, 600, 24});
  notice_->setAlignment(Qt::AlignCenter);
  notice_->hide();

  progressTimer_ = new QTimer(this);
  progressTimer_->setObjectName(u8("Z时钟1"));
  progressTimer_->setInterval(500);
  connect(progressTimer_, &QTimer::timeout, this, &UpdatePage::refreshUpdateProgress);
  connect(download_, &QPushButton::clicked, this, &UpdatePage::downloadUpdate);
  connect(decline_, &QPushButton::clicked, this, &UpdatePage::declineUpdate);

  useUpdater(std::make_unique<Updater>(ctx(), std::string(update::trustedPublicKey())));
}

UpdatePage::~UpdatePage() = default;

void UpdatePage::useUpdater(std::unique_ptr<Updater> updater) {
  updater_ = std::move(updater);
  connect(updater_.get(), &Updater::offered, this, &UpdatePage::showOffer);
  connect(updater_.get(), &Updater::completed, this, &UpdatePage::onDownloadCompleted);
  connect(updater_.get(), &Updater::failed, this, &UpdatePage::onDownloadFailed);
}

void UpdatePage::runUpdateCheck() {
  host_.stopUpdateCheck();
  updater_->checkForUpdate();
}

void UpdatePage::showOffer() {
  const auto& offer = *updater_->offer();
  host_.enterUpdateMode();
  newest_->setText(QString::fromLatin1(offer.version.c_str()));
  const std::string_view current = update::builtInVersion();
  current_->setText(QString::fromLatin1(current.data(), static_cast<qsizetype>(current.size())));
  changes_->moveCursor(QTextCursor::End);
  changes_->insertPlainText(fromGbkText(update::changeListText(offer.changes)));
  // An installed program's files belong to its package: only the package
  // manager replaces them.
  if (ctx().platform.installed) {
    download_->setEnabled(false);
    notice_->setText(u8(kPackagedNotice));
    notice_->setStyleSheet({});
    notice_->show();
  }
}

void UpdatePage::setDownloadControlsEnabled(bool enabled) {
  // 取消更新 and closing the window work during a download too: they end it.
  download_->setEnabled(enabled);
}

void UpdatePage::downloadUpdate() {
  if (!updater_->offer() || updater_->isDownloading() || ctx().platform.installed) return;
  if (updater_->hasVerifiedDownload()) {  // downloaded before the close was called off
    installDownloadedUpdate();
    return;
  }
  setDownloadControlsEnabled(false);
  notice_->hide();
  progress_->setValue(0);
  percent_->setText(QStringLiteral("0%"));
  progressTimer_->start(500);
  progress_->show();
  percent_->show();
  percent_->raise();
  updater_->startDownload();
}

void UpdatePage::refreshUpdateProgress() {
  const qint64 total = updater_->total();
  // Until the transfer has announced its size the bar stays at 0.
  const int position = total > 0 ? static_cast<int>(std::lround(100.0 * updater_->bytesDone() / total)) : 0;
  progress_->setValue(std::clamp(position, 0, 100));
  percent_->setText(QString::number(progress_->value()) + QLatin1Char('%'));
}

void UpdatePage::onDownloadCompleted() {
  progressTimer_->stop();
  refreshUpdateProgress();
  installDownloadedUpdate();
}

void UpdatePage::installDownloadedUpdate() {
  if (host_.closeForUpdate()) return;
  // The close was called off (Cancel on the memo question): the user goes on
  // working; the update is put in place when the program closes, at once with
  // 下载更新, or not at all with 取消更新.
  setDownloadControlsEnabled(true);
  host_.leaveUpdateMode(false);
  showNotice(u8("新版本已下载，关闭软件时自动安装。点“下载更新”立即安装，点“取消更新”不安装。"), false);
}

void UpdatePage::onDownloadFailed(const QString& message) {
  progressTimer_->stop();
  progress_->hide();
  percent_->hide();
  showNotice(message, true);
  setDownloadControlsEnabled(true);
}

void UpdatePage::showNotice(const QString& text, bool problem) {
  notice_->setStyleSheet(problem ? QStringLiteral("color:#c00000;") : QStringLiteral("color:#006000;"));
  notice_->setText(text);
  notice_->show();
}

void UpdatePage::declineUpdate() {
  // A running download ends here; a downloaded update that was not installed
  // yet is dropped with the offer.
  if (updater_->isDownloading()) {
    updater_->cancelDownload();
    progressTimer_->stop();
    progress_->hide();
    percent_->hide();
    setDownloadControlsEnabled(true);
  }
  if (updater_->hasVerifiedDownload()) updater_->discardDownload();
  notice_->hide();
  host_.leaveUpdateMode(true);
}

void UpdatePage::swapPendingUpdate() {
  if (ctx().platform.installed || !updater_->hasVerifiedDownload()) return;
  QString running = ctx().platform.executablePath;
  if (running.isEmpty()) running = QCoreApplication::applicationFilePath();
  // The new program takes the running program's own name. When a step of the
  // swap fails every file is put back, the download is deleted (it would be
  // offered again anyway), the user is told what failed, and the old program
  // starts again under that name, so the user is never left without it.
  QString problem;
  if (!updater_->swapInUpdate(running, &problem)) {
    updater_->discardDownload();
    qWarning("corvanta: the downloaded update could not be put in place; the program was left as it was");
    if (!problem.isEmpty())
      ctx().platform.questions->ask(nullptr, u8("提醒"), problem, QMessageBox::Ok, QMessageBox::Warning);
  }
  ctx().platform.processes->startDetached(running);
}

access::PageRules UpdatePage::accessRules() const {
  using access::fixed;
  return {objectName(),
          {
              {u8("Z编辑框_更新内容"), fixed(u8("更新内容")), {}},
              {u8("Z进度条"), fixed(u8("下载进度")), {}},
          }};
}

}  // namespace corvanta::ui
