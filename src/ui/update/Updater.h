#pragma once
// The online update behind the update page: asks the maker's site for the
// newest version, fetches the release's signature, downloads the new program
// with Qt Network (never blocking the window, never holding it in memory
// whole, never more than a bounded size), checks the Ed25519 signature over
// the offered version and the program's bytes, keeps the program beside the
// executable as Corvanta.exe.tmp, and on the way out swaps it in.
#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "update/Signature.h"
#include "update/Update.h"

namespace corvanta::ui {

class AppContext;

class Updater : public QObject {
  Q_OBJECT
 public:
  // `publicKeyHex` is the key a download must be signed with: the program's
  // built-in key, or a test's own.
  Updater(AppContext& ctx, std::string publicKeyHex, QObject* parent = nullptr);
  ~Updater() override;

  // Fetches the version file once; emits offered() for a newer version. A
  // version file larger than kMaxVersionFileBytes, or one that does not
  // arrive within kVersionFileDeadlineMs, counts as a failed fetch.
  void checkForUpdate();
  const std::optional<update::UpdateOffer>& offer() const { return offer_; }
  // Whether the version file has been fetched (or failed to be) this run.
  bool isCheckDone() const { return checkDone_; }

  // Downloads the offered program. Ends with completed() (the verified program
  // is on disk) or failed() (nothing is left on disk).
  void startDownload();
  bool isDownloading() const { return signatureReply_ != nullptr || reply_ != nullptr; }
  // Ends a running download without a report and deletes what it left.
  void cancelDownload();
  qint64 bytesDone() const { return bytesDone_; }
  qint64 total() const { return total_; }  // 0 until the transfer has started
  bool hasVerifiedDownload() const { return !signature_.empty(); }
  // Forgets a verified download and deletes it: it will not be swapped in.
  void discardDownload();

  // Puts a verified download in place of the running program; false when
  // nothing was changed (no verified download, or a step failed and every
  // file was put back); then `problem`, when given, says what failed (empty
  // when there was no verified download to put in place).
  bool swapInUpdate(const QString& runningExecutable, QString* problem = nullptr);
  // The file operations of the swap (tests make them fail); null: the real ones.
  void useSwapFiles(update::SwapFiles* files) { swapFiles_ = files; }

  // The largest program accepted (tests lower it).
  void setMaxDownloadBytes(qint64 bytes) { maxBytes_ = bytes; }
  // A download that receives fewer than `minBytes` in any `windowMs` (the
  // signature file: that is not whole after `windowMs`) is ended as stalled
  // (tests shorten the window).
  void setStallLimit(int windowMs, qint64 minBytes);

  // Per-request time-out of the downloads.
  static constexpr int kTimeoutMs = 20000;
  // How much of the download is read from the network at a time.
  static constexpr qint64 kReceiveBlock = 819200;
  // A version file is a few lines of text.
  static constexpr qint64 kMaxVersionFileBytes = 64 * 1024;
  static constexpr int kVersionFileDeadlineMs = 60000;
  // The least progress a download must make (about 0.5 KiB/s, measured over
  // a window): a trickle never ends by the per-request time-out.
  static constexpr int kStallWindowMs = 30000;
  static constexpr qint64 kMinProgressBytes = 16 * 1024;

 signals:
  void offered();
  void totalKnown(qint64 total);
  void completed();
  void failed(const QString& message);

 private:
  QNetworkReply* request(std::string_view path);
  void onVersionFileData();
  void finishVersionCheck(QByteArray body);
  void checkProgress();
  void onSignatureFinished();
  void startProgramTransfer();
  void onProgramData();
  void onProgramFinished();
  // Ends a transfer that must not go on and reports `message`.
  void refuse(QPointer<QNetworkReply>& reply, const QString& message);
  void fail(const QString& message);
  std::filesystem::path downloadFile() const;

  AppContext& ctx_;
  std::string publicKey_;
  QNetworkAccessManager manager_;
  QPointer<QNetworkReply> versionReply_;
  QByteArray versionFile_;
  QPointer<QNetworkReply> signatureReply_;
  QPointer<QNetworkReply> reply_;
  bool checked_ = false;
  bool checkDone_ = false;
  std::optional<update::UpdateOffer> offer_;
  qint64 maxBytes_ = update::kMaxDownloadBytes;
  QTimer stallTimer_;
  qint64 minProgressBytes_ = kMinProgressBytes;
  qint64 progressMark_ = 0;  // bytesDone_ at the start of the current window
  update::SwapFiles* swapFiles_ = nullptr;
  QByteArray signatureFile_;
  std::optional<update::ReleaseSignature> pendingSignature_;  // fetched, not yet checked
  std::unique_ptr<update::ReleaseVerifier> verifier_;
  std::unique_ptr<QSaveFile> file_;  // the program as it arrives, in a temporary file
  qint64 announced_ = -1;
  qint64 bytesDone_ = 0;
  qint64 total_ = 0;
  std::string signature_;  // of the verified download on disk
};

}  // namespace corvanta::ui
