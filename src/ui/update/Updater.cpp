#include "ui/update/Updater.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <system_error>

#include "ui/app/AppContext.h"
#include "ui/platform/Gbk.h"
#include "ui/platform/HttpClient.h"

namespace corvanta::ui {
namespace {
QString sitePath(std::string_view path) { return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())); }

QString networkFailure() { return u8("下载更新失败！@_@ 请检查网络连接后重试。"); }
QString badSignature() { return u8("更新文件校验失败！@_@ 下载的文件已删除，请稍后重试。"); }

bool answeredOk(QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

qint64 announcedLength(QNetworkReply* reply) {
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  return length.isValid() ? length.toLongLong() : -1;
}
}  // namespace

Updater::Updater(AppContext& ctx, std::string publicKeyHex, QObject* parent)
    : QObject(parent), ctx_(ctx), publicKey_(std::move(publicKeyHex)), http_(new HttpClient(this)) {}

Updater::~Updater() {
  // The window is going away during a download: end the transfer without
  // reporting to a page that no longer exists; the partial file goes with file_.
  for (QNetworkReply* reply : {signatureReply_.data(), reply_.data()}) {
    if (!reply) continue;
    reply->disconnect(this);
    reply->abort();
  }
}

std::filesystem::path Updater::downloadFile() const {
  return ctx_.file(sitePath(update::kDownloadName));
}

void Updater::checkForUpdate() {
  if (checked_) return;
  checked_ = true;
  http_->get(ctx_.siteUrl(sitePath(update::kVersionFilePath)), [this](bool ok, const QByteArray& body) {
    // A failed fetch reads as version 0: nothing is offered.
    offer_ = update::parseVersionFile(ok ? std::string_view(body.constData(), body.size()) : std::string_view());
    checkDone_ = true;
    if (offer_) emit offered();
  }, kTimeoutMs);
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
  connect(signatureReply_, &QNetworkReply::readyRead, this, [this] {
    signatureFile_ += signatureReply_->readAll();
    if (signatureFile_.size() > static_cast<qsizetype>(update::kSignatureFileBytes)) refuse(signatureReply_, badSignature());
  });
  connect(signatureReply_, &QNetworkReply::finished, this, &Updater::onSignatureFinished);
}

void Updater::onSignatureFinished() {
  QNetworkReply* reply = signatureReply_;
  signatureReply_ = nullptr;
  reply->deleteLater();
  if (!answeredOk(reply)) {
    fail(networkFailure());
    return;
  }
  signatureFile_ += reply->readAll();
  pendingSignature_ = update::parseReleaseSignature(std::string_view(signatureFile_.constData(), signatureFile_.size()));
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
  // The size is known once the answer's headers are in: a transfer announcing
  // more than the bound is refused at once. The bytes are counted, checked and
  // written to the file as they arrive.
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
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
  bytesDone_ += block.size();
  if (!update::downloadWithinBounds(announced_, bytesDone_, maxBytes_)) {
    refuse(reply_, u8("更新文件过大！@_@ 已停止下载，请稍后重试。"));
    return;
  }
  verifier_->add(std::string_view(block.constData(), block.size()));
  if (file_->write(block) != block.size()) refuse(reply_, u8("保存更新文件失败！@_@ 请检查软件所在的文件夹是否可以写入。"));
}

void Updater::onProgramFinished() {
  QNetworkReply* reply = reply_;
  if (reply->isOpen() && reply->bytesAvailable() > 0) {
    onProgramData();
    if (!reply_) return;  // refused
  }
  reply_ = nullptr;
  reply->deleteLater();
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

void Updater::fail(const QString& message) {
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

bool Updater::swapInUpdate(const QString& runningExecutable) {
  if (!offer_ || !hasVerifiedDownload()) return false;
  return update::swapInUpdate(std::filesystem::path(ctx_.platform.programDir.toStdString()),
                              runningExecutable.toStdString(), offer_->version, signature_, publicKey_)
      .has_value();
}

}  // namespace corvanta::ui
