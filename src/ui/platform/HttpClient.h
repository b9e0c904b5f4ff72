#pragma once
// Fetches whole bodies from the maker's site without blocking the window.
// Anything but a successful (2xx) answer counts as a failed fetch.
#include <QByteArray>
#include <QNetworkAccessManager>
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

 private:
  QNetworkAccessManager manager_;
};

}  // namespace corvanta::ui
