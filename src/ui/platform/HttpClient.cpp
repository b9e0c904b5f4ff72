#include "ui/platform/HttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace corvanta::ui {

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

bool HttpClient::succeeded(const QNetworkReply& reply) {
  if (reply.error() != QNetworkReply::NoError) return false;
  // A file address has no status: a missing file or a folder is an error above.
  if (reply.url().isLocalFile()) return true;
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return status >= 200 && status < 300;
}

void HttpClient::get(const QUrl& url, Done done, int timeoutMs) {
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = manager_.get(request);
  connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
    reply->deleteLater();
    const bool ok = succeeded(*reply);
    done(ok, ok ? reply->readAll() : QByteArray());
  });
}

}  // namespace corvanta::ui
