#pragma once
// Page 9: the online update, reached only when a newer version exists. Shows
// the newest and the current version and the list of changes; downloads the
// new program with a progress bar, or declines.
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "ui/base/Page.h"
#include "ui/base/Requests.h"

namespace corvanta::ui {

class Updater;

class UpdatePage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  // The timer, the navigation and the close are the window's, through `host`.
  UpdatePage(AppContext& context, UpdateHost& host);
  ~UpdatePage() override;
  // Asks the site for the newest version (once per run, from the shell's timer).
  void runUpdateCheck();
  // On shutdown: puts a downloaded, verified update in place and starts it.
  void swapPendingUpdate();

  void downloadUpdate();
  void declineUpdate();
  void refreshUpdateProgress();

  Updater* updater() const { return updater_.get(); }
  // Replaces the updater (tests hand in one that trusts their own key).
  void useUpdater(std::unique_ptr<Updater> updater);

 private:
  void showOffer();
  void onDownloadCompleted();
  void onDownloadFailed(const QString& message);
  // Closes the window, which swaps the verified download in; when the close
  // is called off, the page and the navigation work again.
  void installDownloadedUpdate();
  void showNotice(const QString& text, bool problem);
  void setDownloadControlsEnabled(bool enabled);

  UpdateHost& host_;
  std::unique_ptr<Updater> updater_;
  QLabel* newest_;
  QLabel* current_;
  QPlainTextEdit* changes_;
  QPushButton* download_;
  QPushButton* decline_;
  QProgressBar* progress_;
  QLabel* percent_;
  QLabel* notice_;
  QTimer* progressTimer_;
};

}  // namespace corvanta::ui
