#include "ui/update/Updater.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <cerrno>
#include <system_error>

#include "ui/base/AppContext.h"
#include "ui/platform/Gbk.h"

namespace corvanta::ui {
namespace {
QString sitePath(std::string_view path) {
  return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size()));
}

QString networkFailure() { return u8("下载更新失败！@_@ 请检查网络连接后重试。"); }
QString badSignature() { return u8("更新文件校验失败！@_@ 下载的文件已删除，请稍后重试。"); }
QString tooSlow() { return u8("下载更新太慢，已停止下载！@_@ 请检查网络连接后重试。"); }
// The site offers a version whose files it does not serve.
QString incompleteRelease(const char* missing) {
  return u8("网站上的新版本不完整（缺少") + u8(missing) + u8("），没有下载任何文件。@_@ 请稍后重试。");
}

int statusOf(QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

bool answeredOk(QNetworkReply* reply) {
  const int status = statusOf(reply);
  return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

// The site says the file is not there (not a network failure).
bool notOnSite(QNetworkReply* reply) {
  const int status = statusOf(reply);
  return status == 404 || status == 410;
}

// An answer that is not the file asked for (an error page): its bytes are not kept.
bool answerIsError(QNetworkReply* reply) {
  const int status = statusOf(reply);
  return status != 0 && (status < 200 || status >= 300);
}

// A file address (the packaged site) has no status; an HTTP answer needs a 2xx.
bool fetchedWhole(QNetworkReply* reply) {
  if (reply->error() != QNetworkReply::NoError) return false;
  return reply->url().isLocalFile() || (statusOf(reply) >= 200 && statusOf(reply) < 300);
}

// Why a swap step failed, in words a user can act on.
QString systemReason(const std::error_code& error) {
  switch (error.value()) {
    case 0: return {};
    case EPERM:
    case EACCES: return u8("没有权限：文件或文件夹可能被锁定或为只读");
    case EROFS: return u8("磁盘为只读");
    case ENOSPC:
    case EDQUOT: return u8("磁盘空间不足");
    case EBUSY:
    case ETXTBSY: return u8("文件正在使用");
    default: return u8("系统错误 ") + QString::number(error.value());
  }
}

QString swapProblemText(const update::SwapProblem& problem, const QString& program) {
  QString step;
  switch (problem.step) {
    case update::SwapProblem::Step::NotVerified: step = u8("下载的更新文件已被改动或损坏"); break;
    case update::SwapProblem::Step::Permissions: step = u8("无法设置新程序的运行权限"); break;
    case update::SwapProblem::Step::Backup: step = u8("无法备份原来的程序文件 ") + program; break;
    case update::SwapProblem::Step::Replace:
    case update::SwapProblem::Step::None: step = u8("无法替换程序文件 ") + program; break;
  }
  const QString reason = systemReason(problem.error);
  if (!reason.isEmpty()) step += u8("（") + reason + u8("）");
  return u8("更新没有完成！@_@ ") + step + u8("。原来的程序没有改变，下载的更新文件已删除。");
}

qint64 announcedLength(QNetworkReply* reply) {
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  return length.isValid() ? length.toLongLong() : -1;
}
}  // namespace

Updater::Updater(AppContext& ctx, std::string publicKeyHex, QObject* parent)
    : QObject(parent), ctx_(ctx), publicKey_(std::move(publicKeyHex)) {
  stallTimer_.setInterval(kStallWindowMs);
  connect(&stallTimer_, &QTimer::timeout, this, &Updater::checkProgress);
}

Updater::~Updater() {
  // The window is going away during a download: end the transfer without
  // reporting to a page that no longer exists; the partial file goes with file_.
  for (QNetworkReply* reply : {versionReply_.data(), signatureReply_.data(), reply_.data()}) {
    if (!reply) continue;
    reply->disconnect(this);
    reply->abort();
  }
}

std::filesystem::path Updater::downloadFile() const { return ctx_.file(sitePath(update::kDownloadName)); }

void Updater::checkForUpdate() {
  if (checked_) return;
  checked_ = true;
  versionFile_.clear();
  versionReply_ = request(update::kVersionFilePath);
  versionReply_->setReadBufferSize(kMaxVersionFileBytes + 1);
  connect(versionReply_, &QNetworkReply::readyRead, this, &Updater::onVersionFileData);
  connect(versionReply_, &QNetworkReply::finished, this, [this] {
    QNetworkReply* reply = versionReply_;
    versionReply_ = nullptr;
    reply->deleteLater();
    if (!fetchedWhole(reply)) {
      finishVersionCheck({});
      return;
    }
    versionFile_ += reply->readAll();
    finishVersionCheck(versionFile_.size() <= kMaxVersionFileBytes ? versionFile_ : QByteArray());
  });
  // A version file that trickles in is given up after a while, like a failed fetch.
  QTimer::singleShot(kVersionFileDeadlineMs, versionReply_, [this] {
    if (!versionReply_) return;  // ended meanwhile
    qWarning("corvanta: the version file did not arrive within %d s; no update is offered this time",
             kVersionFileDeadlineMs / 1000);
    QNetworkReply* reply = versionReply_;
    versionReply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    finishVersionCheck({});
  });
}

void Updater::onVersionFileData() {
  QNetworkReply* reply = versionReply_;
  const QByteArray block = reply->readAll();
  if (answerIsError(reply)) return;  // an error page: the fetch fails at its end
  versionFile_ += block;
  if (versionFile_.size() <= kMaxVersionFileBytes) return;
  // Far larger than any version file: the site is broken or hostile.
  qWarning("corvanta: the version file is larger than %lld bytes; no update is offered this time",
           static_cast<long long>(kMaxVersionFileBytes));
  versionReply_ = nullptr;
  reply->disconnect(this);
  reply->abort();
  reply->deleteLater();
  finishVersionCheck({});
}

void Updater::finishVersionCheck(QByteArray body) {
  versionFile_.clear();
  versionFile_.squeeze();
  // A failed fetch reads as version 0: nothing is offered.
  offer_ = update::parseVersionFile(std::string_view(body.constData(), body.size()));
  checkDone_ = true;
  if (offer_) emit offered();
}

void Updater::setStallLimit(int windowMs, qint64 minBytes) {
  stallTimer_.setInterval(windowMs);
  minProgressBytes_ = minBytes;
}

void Updater::checkProgress() {
  // The signature file is a few dozen bytes: a whole window without it is a stall.
  if (signatureReply_) {
    refuse(signatureReply_, tooSlow());
    return;
  }
  if (!reply_) {
    stallTimer_.stop();
    return;
  }
  if (bytesDone_ - progressMark_ < minProgressBytes_) {
    refuse(reply_, tooSlow());
    return;
  }
  progressMark_ = bytesDone_;
}

QNetworkReply* Updater::request(std::string_view path) {
  QNetworkRequest request(ctx_.siteUrl(sitePath(path)));
  request.setTransferTimeout(kTimeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = manager_.get(request);
  reply->setReadBufferSize(kReceiveBlock);
  return reply;
}

void Updater::startDownload() {
  if (!offer_ || isDownloading()) return;
  discardDownload();
  signatureFile_.clear();
  pendingSignature_.reset();
  bytesDone_ = 0;
  total_ = 0;
  // The signature comes first: it names the version it was made for, and a
  // release signed as another version is refused before its bytes are fetched.
  signatureReply_ = request(update::kSignaturePath);
  progressMark_ = 0;
  stallTimer_.start();
  connect(signatureReply_, &QNetworkReply::readyRead, this, [this] {
    const QByteArray block = signatureReply_->readAll();
    if (answerIsError(signatureReply_)) return;  // an error page is not a signature
    signatureFile_ += block;
    if (signatureFile_.size() > static_cast<qsizetype>(update::kSignatureFileBytes))
      refuse(signatureReply_, badSignature());
  });
  connect(signatureReply_, &QNetworkReply::finished, this, &Updater::onSignatureFinished);
}

void Updater::onSignatureFinished() {
  QNetworkReply* reply = signatureReply_;
  signatureReply_ = nullptr;
  reply->deleteLater();
  if (notOnSite(reply)) {
    fail(incompleteRelease("签名文件"));
    return;
  }
  if (!answeredOk(reply)) {
    fail(networkFailure());
    return;
  }
  signatureFile_ += reply->readAll();
  pendingSignature_ =
      update::parseReleaseSignature(std::string_view(signatureFile_.constData(), signatureFile_.size()));
  if (!pendingSignature_) {
    fail(badSignature());
    return;
  }
  if (pendingSignature_->version != offer_->version) {
    fail(u8("更新文件的版本与最新版本不符！@_@ 已停止下载，请稍后重试。"));
    return;
  }
  startProgramTransfer();
}

void Updater::startProgramTransfer() {
  file_ = std::make_unique<QSaveFile>(QString::fromStdString(downloadFile().string()));
  if (!file_->open(QIODevice::WriteOnly)) {
    fail(u8("保存更新文件失败！@_@ 请检查软件所在的文件夹是否可以写入。"));
    return;
  }
  verifier_ = std::make_unique<update::ReleaseVerifier>(offer_->version);
  announced_ = -1;
  reply_ = request(update::kExecutablePath);
  // A new window for the program's own transfer.
  progressMark_ = 0;
  stallTimer_.start();
  // The size is known once the answer's headers are in: a transfer announcing
  // more than the bound is refused at once. The bytes are counted, checked and
  // written to the file as they arrive.
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
    if (answerIsError(reply_)) return;  // the length of an error page is not the program's
    announced_ = announcedLength(reply_);
    if (!update::downloadWithinBounds(announced_, bytesDone_, maxBytes_)) {
      refuse(reply_, u8("更新文件过大！@_@ 已停止下载，请稍后重试。"));
      return;
    }
    if (total_ == 0 && announced_ > 0) {
      total_ = announced_;
      emit totalKnown(total_);
    }
  });
  connect(reply_, &QNetworkReply::readyRead, this, &Updater::onProgramData);
  connect(reply_, &QNetworkReply::finished, this, &Updater::onProgramFinished);
}

void Updater::onProgramData() {
  const QByteArray block = reply_->readAll();
  if (answerIsError(reply_)) return;
  bytesDone_ += block.size();
  if (!update::downloadWithinBounds(announced_, bytesDone_, maxBytes_)) {
    refuse(reply_, u8("更新文件过大！@_@ 已停止下载，请稍后重试。"));
    return;
  }
  verifier_->add(std::string_view(block.constData(), block.size()));
  if (file_->write(block) != block.size())
    refuse(reply_, u8("保存更新文件失败！@_@ 请检查软件所在的文件夹是否可以写入。"));
}

void Updater::onProgramFinished() {
  QNetworkReply* reply = reply_;
  if (reply->isOpen() && reply->bytesAvailable() > 0) {
    onProgramData();
    if (!reply_) return;  // refused
  }
  reply_ = nullptr;
  reply->deleteLater();
  stallTimer_.stop();
  if (notOnSite(reply)) {
    fail(incompleteRelease("程序文件"));
    return;
  }
  const qint64 length = announcedLength(reply);
  if (!answeredOk(reply) || (length >= 0 && length != bytesDone_) || bytesDone_ == 0) {
    fail(networkFailure());
    return;
  }
  if (!verifier_->verify(pendingSignature_->signature, publicKey_)) {
    fail(badSignature());
    return;
  }
  if (!file_->commit()) {
    fail(u8("保存更新文件失败！@_@ 请检查软件所在的文件夹是否可以写入。"));
    return;
  }
  file_.reset();
  verifier_.reset();
  signature_ = pendingSignature_->signature;
  emit completed();
}

void Updater::refuse(QPointer<QNetworkReply>& reply, const QString& message) {
  QNetworkReply* r = reply;
  reply = nullptr;
  r->disconnect(this);
  r->abort();
  r->deleteLater();
  fail(message);
}

void Updater::cancelDownload() {
  for (QPointer<QNetworkReply>* held : {&signatureReply_, &reply_}) {
    QNetworkReply* reply = *held;
    if (!reply) continue;
    *held = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  stallTimer_.stop();
  discardDownload();
}

void Updater::fail(const QString& message) {
  stallTimer_.stop();
  discardDownload();
  emit failed(message);
}

void Updater::discardDownload() {
  file_.reset();  // an uncommitted QSaveFile removes its temporary file
  verifier_.reset();
  signature_.clear();
  std::error_code ec;
  std::filesystem::remove(downloadFile(), ec);
}

bool Updater::swapInUpdate(const QString& runningExecutable, QString* problem) {
  if (problem) problem->clear();
  if (!offer_ || !hasVerifiedDownload()) return false;
  update::SwapFiles realFiles;
  update::SwapProblem why;
  const bool done = update::swapInUpdate(std::filesystem::path(ctx_.platform.programDir.toStdString()),
                                         runningExecutable.toStdString(), offer_->version, signature_, publicKey_,
                                         swapFiles_ ? *swapFiles_ : realFiles, &why)
                        .has_value();
  if (!done && problem) *problem = swapProblemText(why, runningExecutable);
  return done;
}

}  // namespace corvanta::ui
