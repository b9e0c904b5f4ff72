#include "ui/update/Updater.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <system_error>

#include "text/Files.h"
#include "ui/app/AppContext.h"
#include "ui/platform/Gbk.h"
#include "ui/platform/HttpClient.h"
#include "update/Signature.h"

namespace corvanta::ui {
namespace {
QString sitePath(std::string_view path) { return QString::fromLatin1(path.data(), static_cast<qsizetype>(path.size())); }
}  // namespace

Updater::Updater(AppContext& ctx, std::string publicKeyHex, QObject* parent)
    : QObject(parent), ctx_(ctx), publicKey_(std::move(publicKeyHex)), http_(new HttpClient(this)) {}

Updater::~Updater() {
  // The window is going away during a download: end the transfer without
  // reporting to a page that no longer exists; nothing was written.
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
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

void Updater::startDownload() {
  if (!offer_ || isDownloading()) return;
  std::error_code ec;
  std::filesystem::remove(downloadFile(), ec);
  signature_.clear();
  received_.clear();
  bytesDone_ = 0;
  total_ = 0;

  QNetworkRequest request(ctx_.siteUrl(sitePath(update::kExecutablePath)));
  request.setTransferTimeout(kTimeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  reply_ = manager_.get(request);
  reply_->setReadBufferSize(kReceiveBlock);
  // The size is known once the answer's headers are in; the bytes done are
  // counted as they arrive.
  auto learnTotal = [this](qint64 total) {
    if (total_ == 0 && total > 0) {
      total_ = total;
      emit totalKnown(total);
    }
  };
  connect(reply_, &QNetworkReply::metaDataChanged, this, [this, learnTotal] {
    learnTotal(reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong());
  });
  connect(reply_, &QNetworkReply::downloadProgress, this, [learnTotal](qint64, qint64 total) { learnTotal(total); });
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    received_ += reply_->readAll();
    bytesDone_ = received_.size();
  });
  connect(reply_, &QNetworkReply::finished, this, &Updater::onTransferFinished);
}

void Updater::onTransferFinished() {
  QNetworkReply* reply = reply_;
  reply_ = nullptr;
  reply->deleteLater();
  if (reply->isOpen()) received_ += reply->readAll();
  bytesDone_ = received_.size();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  const bool complete = !length.isValid() || length.toLongLong() == received_.size();
  if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300 || !complete ||
      received_.isEmpty()) {
    fail(u8("下载更新失败！@_@ 请检查网络连接后重试。"));
    return;
  }
  verifying_ = true;
  http_->get(ctx_.siteUrl(sitePath(update::kSignaturePath)),
             [this](bool ok, const QByteArray& signature) { onSignature(ok, signature); }, kTimeoutMs);
}

void Updater::onSignature(bool ok, const QByteArray& signature) {
  verifying_ = false;
  const std::string_view program(received_.constData(), received_.size());
  const std::string sig(signature.constData(), signature.size());
  if (!ok || !update::verify(program, sig, publicKey_)) {
    fail(u8("更新文件校验失败！@_@ 下载的文件已删除，请稍后重试。"));
    return;
  }
  if (!text::writeFileAtomically(downloadFile(), program)) {
    fail(u8("保存更新文件失败！@_@ 请检查软件所在的文件夹是否可以写入。"));
    return;
  }
  signature_ = sig;
  received_.clear();
  emit completed();
}

void Updater::fail(const QString& message) {
  received_.clear();
  std::error_code ec;
  std::filesystem::remove(downloadFile(), ec);
  emit failed(message);
}

QString Updater::swapInUpdate(const QString& runningExecutable) {
  if (!offer_ || !hasVerifiedDownload()) return {};
  const auto started = update::swapInUpdate(std::filesystem::path(ctx_.platform.programDir.toStdString()), runningExecutable.toStdString(),
                                            offer_->version, signature_, publicKey_);
  return started ? QString::fromStdString(started->string()) : QString();
}

}  // namespace corvanta::ui
