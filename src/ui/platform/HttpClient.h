#pragma once
// Fetches whole bodies from the maker's site without blocking the window.
// The site is served over HTTP(S) or, installed, read from file addresses.
// Anything but a successful (2xx) answer or a file that was read counts as a
// failed fetch.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QUrl>
#include <functional>

namespace corvanta::ui {

class HttpClient : public QObject {
  Q_OBJECT
 public:
  explicit HttpClient(QObject* parent = nullptr);
  using Done = std::function<void(bool ok, const QByteArray& body)>;
  // Calls `done` on the UI thread once the fetch ended; `timeoutMs` bounds it.
  void get(const QUrl& url, Done done, int timeoutMs = 30000);
  QNetworkAccessManager* manager() { return &manager_; }
  // Whether a finished reply brought the whole body (HTTP 2xx, or a file read).
  static bool succeeded(const QNetworkReply& reply);

 private:
  QNetworkAccessManager manager_;
};

}  // namespace corvanta::ui
