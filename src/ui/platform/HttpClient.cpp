#include "ui/platform/HttpClient.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace corvanta::ui {

HttpClient::HttpClient(QObject* parent) : QObject(parent) {}

bool HttpClient::succeeded(const QNetworkReply& reply) {
  if (reply.error() != QNetworkReply::NoError) return false;
  // A file address has no status: a missing file or a folder is an error above.
  if (reply.url().isLocalFile()) return true;
  const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return status >= 200 && status < 300;
}

namespace {

// The body length the answer announced, or -1. A compressed body is unpacked
// on the way in, so its announced length says nothing about what arrives.
qint64 announcedLength(const QNetworkReply& reply) {
  const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
  if (!encoding.isEmpty() && encoding != "identity") return -1;
  const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
  return length.isValid() ? length.toLongLong() : -1;
}

// The outcome a fetch was ended with before its reply finished by itself.
constexpr char kEndedAs[] = "corvanta.endedAs";

void endAs(QNetworkReply* reply, HttpClient::Outcome outcome) {
  if (!reply || reply->isFinished() || reply->property(kEndedAs).isValid()) return;
  reply->setProperty(kEndedAs, static_cast<int>(outcome));
  reply->abort();
}

}  // namespace

void HttpClient::cancel(QNetworkReply* reply) { endAs(reply, Outcome::Cancelled); }

void HttpClient::fetch(const QUrl& url, Finished done, qint64 maxBytes, int timeoutMs) {
  Limits limits;
  limits.maxBytes = maxBytes;
  limits.idleMs = timeoutMs;
  fetch(url, std::move(done), limits);
}

QNetworkReply* HttpClient::fetch(const QUrl& url, Finished done, const Limits& limits) {
  const qint64 maxBytes = limits.maxBytes;
  QNetworkRequest request(url);
  request.setTransferTimeout(limits.idleMs);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  QNetworkReply* reply = manager_.get(request);
  struct Progress {
    QByteArray body;
    qint64 received = 0;
    qint64 mark = 0;  // received at the start of the present window
    bool tooLarge = false;
  };
  auto progress = std::make_shared<Progress>();
  if (limits.windowMs > 0) {
    auto* window = new QTimer(reply);
    window->setInterval(limits.windowMs);
    connect(window, &QTimer::timeout, reply, [reply, progress, least = limits.minWindowBytes] {
      if (progress->received - progress->mark < least) endAs(reply, Outcome::TooSlow);
      progress->mark = progress->received;
    });
    window->start();
  }
  if (limits.deadlineMs > 0) {
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] { endAs(reply, Outcome::TimedOut); });
    deadline->start(limits.deadlineMs);
  }
  if (maxBytes > 0) {
    // The body is taken in as it comes, through a small read buffer: the
    // network is read no faster than that, so an endless answer is stopped
    // with little more than the cap in memory.
    reply->setReadBufferSize(256 * 1024);
    auto stopIfTooLarge = [reply, progress, maxBytes] {
      if (progress->tooLarge) return;
      if (progress->body.size() > maxBytes || announcedLength(*reply) > maxBytes) {
        progress->tooLarge = true;
        progress->body.clear();
        reply->abort();
      }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, stopIfTooLarge);
    connect(reply, &QNetworkReply::readyRead, this, [reply, progress, stopIfTooLarge] {
      if (progress->tooLarge) return;
      progress->body += reply->readAll();
      progress->received = progress->body.size();
      stopIfTooLarge();
    });
  } else {
    connect(reply, &QNetworkReply::downloadProgress, this,
            [progress](qint64 received, qint64) { progress->received = received; });
  }
  connect(reply, &QNetworkReply::finished, this, [reply, progress, done = std::move(done)] {
    reply->deleteLater();
    for (QTimer* t : reply->findChildren<QTimer*>()) t->stop();
    Result result;
    if (const QVariant ended = reply->property(kEndedAs); ended.isValid()) {
      result.outcome = static_cast<Outcome>(ended.toInt());
      done(result);
      return;
    }
    const qint64 announced = reply->url().isLocalFile() ? -1 : announcedLength(*reply);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!progress->tooLarge) {
      progress->body += reply->readAll();
      progress->received = std::max(progress->received, qint64(progress->body.size()));
    }
    if (progress->tooLarge) {
      result.outcome = Outcome::TooLarge;
    } else if (succeeded(*reply)) {
      result.body = std::move(progress->body);
      if (announced >= 0 && result.body.size() != announced) {
        result.outcome = Outcome::Incomplete;
        result.body.clear();
      } else {
        result.outcome = Outcome::Fetched;
      }
    } else if (status >= 200 && status < 300 && announced > 0 && progress->received < announced) {
      // The answer began well and the connection ended before its end.
      result.outcome = Outcome::Incomplete;
    }
    done(result);
  });
  return reply;
}

void HttpClient::get(const QUrl& url, Done done, int timeoutMs, qint64 maxBytes) {
  fetch(
      url, [done = std::move(done)](const Result& r) { done(r.ok(), r.body); }, maxBytes, timeoutMs);
}

}  // namespace corvanta::ui
