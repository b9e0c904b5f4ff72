#pragma once
// The online update behind the update page: asks the maker's site for the
// newest version, downloads the new program with Qt Network (never blocking
// the window), checks its Ed25519 signature, keeps it beside the executable as
// Corvanta.exe.tmp, and on the way out swaps it in.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <optional>
#include <string>

#include "update/Update.h"


namespace corvanta::ui {

class AppContext;
class HttpClient;

class Updater : public QObject {
  Q_OBJECT
 public:
  // `publicKeyHex` is the key a download must be signed with: the program's
  // built-in key, or a test's own.
  Updater(AppContext& ctx, std::string publicKeyHex, QObject* parent = nullptr);
  ~Updater() override;

  // Fetches the version file once; emits offered() for a newer version.
  void checkForUpdate();
  const std::optional<update::UpdateOffer>& offer() const { return offer_; }
  // Whether the version file has been fetched (or failed to be) this run.
  bool isCheckDone() const { return checkDone_; }

  // Downloads the offered program. Ends with completed() (the verified program
  // is on disk) or failed() (nothing is left on disk).
  void startDownload();
  bool isDownloading() const { return reply_ != nullptr || verifying_; }
  qint64 bytesDone() const { return bytesDone_; }
  qint64 total() const { return total_; }  // 0 until the transfer has started
  bool hasVerifiedDownload() const { return !signature_.empty(); }

  // Puts a verified download in place and returns the program to start, or an
  // empty text when nothing was swapped.
  QString swapInUpdate(const QString& runningExecutable);

  // Per-request time-out of the downloads.
  static constexpr int kTimeoutMs = 20000;
  // How much of the download is read from the network at a time.
  static constexpr qint64 kReceiveBlock = 819200;

 signals:
  void offered();
  void totalKnown(qint64 total);
  void completed();
  void failed(const QString& message);

 private:
  void onTransferFinished();
  void onSignature(bool ok, const QByteArray& signature);
  void fail(const QString& message);
  std::filesystem::path downloadFile() const;

  AppContext& ctx_;
  std::string publicKey_;
  HttpClient* http_;
  QNetworkAccessManager manager_;
  QPointer<QNetworkReply> reply_;
  bool checked_ = false;
  bool checkDone_ = false;
  bool verifying_ = false;
  std::optional<update::UpdateOffer> offer_;
  QByteArray received_;
  qint64 bytesDone_ = 0;
  qint64 total_ = 0;
  std::string signature_;  // of the verified download on disk
};

}  // namespace corvanta::ui
