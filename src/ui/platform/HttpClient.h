#pragma once
// Fetches whole bodies from the maker's site without blocking the window.
// The site is served over HTTP(S) or, installed, read from file addresses.
// Anything but a successful (2xx) answer or a file that was read counts as a
// failed fetch. A body may be capped: a fetch that brings more than the cap
// is stopped as soon as it does, so an endless answer never fills the memory.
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

  enum class Outcome {
    Fetched,     // the whole body
    Failed,      // no answer, an error status, an unreadable file, a timeout
    TooLarge,    // the body announced or brought more than the cap; stopped
    Incomplete,  // the connection ended before the announced length was there
    TooSlow,     // less than the least progress arrived within a window
    TimedOut,    // the whole fetch took longer than its deadline
    Cancelled,   // stopped by cancel()
  };
  // Bounds of one fetch. A transfer that receives nothing for `idleMs` ends
  // as failed; the least rate and the deadline end a trickle, which the idle
  // bound alone never does.
  struct Limits {
    qint64 maxBytes = 0;        // 0: no cap on the body
    int idleMs = 30000;         // without any progress
    int windowMs = 0;           // 0: no least rate; else at least
    qint64 minWindowBytes = 0;  //   this many bytes in every such window
    int deadlineMs = 0;         // 0: none; else the whole fetch
  };
  struct Result {
    Outcome outcome = Outcome::Failed;
    QByteArray body;  // empty unless fetched
    bool ok() const { return outcome == Outcome::Fetched; }
  };
  using Finished = std::function<void(const Result& result)>;
  // Calls `done` on the UI thread once the fetch ended; `timeoutMs` bounds the
  // time without progress, `maxBytes` (0: none) the size of the body.
  void fetch(const QUrl& url, Finished done, qint64 maxBytes = 0, int timeoutMs = 30000);
  // The same within `limits`. The reply it returns reports its progress
  // (downloadProgress) and can be given to cancel(); it is gone once `done`
  // has been called.
  QNetworkReply* fetch(const QUrl& url, Finished done, const Limits& limits);
  // Ends a fetch still running; its `done` gets Outcome::Cancelled.
  static void cancel(QNetworkReply* reply);

  using Done = std::function<void(bool ok, const QByteArray& body)>;
  // The same with only success or failure told (a capped body that was too
  // large is a failure).
  void get(const QUrl& url, Done done, int timeoutMs = 30000, qint64 maxBytes = 0);
  QNetworkAccessManager* manager() { return &manager_; }
  // Whether a finished reply brought the whole body (HTTP 2xx, or a file read).
  static bool succeeded(const QNetworkReply& reply);

 private:
  QNetworkAccessManager manager_;
};

}  // namespace corvanta::ui
