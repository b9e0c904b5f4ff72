#include "ui/platform/HttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace corvanta::ui {

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

void HttpClient::get(const QUrl& url, Done done, int timeoutMs) {
  QNetworkRequest request(url);
  request.setTransferTimeout(timeoutMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = manager_.get(request);
  connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    done(ok, ok ? reply->readAll() : QByteArray());
  });
}

}  // namespace corvanta::ui
