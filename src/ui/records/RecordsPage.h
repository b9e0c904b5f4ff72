#pragma once
#include <QNetworkReply>
#include <QPointer>
// Page 5: the draw records. The grid of every draw, the update from the
// maker's site with its backup and restore, the query with its own grid over
// the records grid, and the font colour and size of both grids.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <memory>

#include "records/DrawRecords.h"
#include "ui/base/MessageLine.h"
#include "ui/base/Page.h"
#include "ui/base/Requests.h"
#include "ui/platform/HttpClient.h"

namespace corvanta::ui {

class AnalysisWindow;
class RecordGridView;

// G编辑框_字体大小: its arrows step by one and wrap from 8 down to 30 and from 30 up to 8.
class FontSizeBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit FontSizeBox(QWidget* parent);
  void stepBy(int steps) override;
 signals:
  void stepped(int size);

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class RecordsPage : public Page {
  Q_OBJECT
 public:
  // Names and keyboard rules of this page's controls beyond what captions and
  // labels give.
  access::PageRules accessRules() const override;
  // The shrink question goes to `questions`; the query feeds `statistics`.
  RecordsPage(AppContext& context, UserQuestions& questions, StatisticsFeed& statistics);
  ~RecordsPage() override;

  // First visit: checks the record file and starts reading it (read, decrypt,
  // split) on a worker thread, the importing message showing meanwhile; the
  // grid is filled on the window's thread when the read is done. A visit
  // while the grid has rows or a read is under way starts nothing.
  void openRecordsPage();
  // A read started by openRecordsPage() that is not taken in yet.
  bool readingRecords() const { return reader_ != nullptr; }
  // Waits for a read under way and takes it in (store, grid, messages) at
  // once. Everything that needs the records or replaces the file does this
  // first, so nothing ever sees the store before the read is whole.
  void finishReadingRecords();
  // Start-up: both record grids show 19 columns when `detailed`, else 8.
  void setDetailColumns(bool detailed);
  // The detail option changed (the page follows it by itself): both grids
  // show or hide the detail columns at once, rows already shown getting their
  // detail cells where they lack them.
  void followDetailOption(bool detailed);

  // G按钮_更新数据: fetches the record file from the site; recordsUpdateFinished() when done.
  void updateDrawRecords();
  // G按钮_恢复: goes back to the backup of the record file.
  void restoreDrawRecords();
  // G按钮_查询 and Enter in G编辑框_数据.
  void runRecordQuery();
  // G按钮_取消查询: the records grid in front again.
  void cancelQuery();
  // G颜色选择器: a colour was chosen (not saved).
  void chooseFontColour(const QColor& colour);
  // G按钮_保存: saves the font colour and size.
  void saveRecordFont();
  void showRecordsMessage(const QString& text, int milliseconds = 5000);
  // G按钮_走势分析: opens the analysis window (one per page), or brings it to the front.
  void openAnalysisWindow();
  AnalysisWindow* analysisWindow() const { return analysis_; }

  // The page entered from the keyboard: the grid in front (the records, or
  // the query's result) takes the focus.
  void focusGridInFront();
  RecordGridView* recordsGrid() const { return recordsGrid_; }
  RecordGridView* queryGrid() const { return queryGrid_; }
  // The draws the page shows; a read under way is finished first.
  const records::DrawRecordStore& store() {
    finishReadingRecords();
    return store_;
  }
  bool updateRunning() const { return updating_; }
  // Stops a record download under way: the records stay as they were.
  void cancelUpdate();
  // The bounds of the record download: none makes the page wait for ever.
  // At least kMinWindowBytes in every kStallWindowMs (a trickle is stopped,
  // as the program update's download is) and the whole download within
  // kDownloadDeadlineMs. Tests shorten them.
  static constexpr int kStallWindowMs = 30000;
  static constexpr qint64 kMinWindowBytes = 16 * 1024;
  static constexpr int kDownloadDeadlineMs = 5 * 60 * 1000;
  void setDownloadLimits(int idleMs, int windowMs, qint64 minWindowBytes, int deadlineMs);

 signals:
  void recordsUpdateFinished();
  // The store was loaded again from the record file (first visit, update, restore).
  void drawRecordsChanged();
  // The analysis window was made (analysisWindow() is now set), before it first shows.
  void analysisWindowOpened();

 private:
  std::filesystem::path programDir() const;
  std::string passPhrase() const;
  bool detailOptionTicked() const;
  // Reads the record file into the store on the window's thread (update,
  // restore); false (and the damaged-file message, an empty grid) when the
  // file is damaged.
  bool loadDrawRecords();
  // Puts records read from the file in the store and tells the analysis
  // window; a damaged file leaves the store and the grid empty, says so and
  // gives false.
  bool takeInRecords(records::LoadedRecords loaded);
  // The worker's read is done: the records taken in, the grid filled.
  void takeInRead();
  // The grid filled from the store, its columns and font set; the message
  // says what the load left out or found out of order, if anything.
  void showStoredRecords();
  // What the last load left out (lines that are not whole draws) or found out
  // of the history's order; empty for a sound file.
  QString loadWarning() const;
  void provisionGridRows();
  // Writes the rows that differ from the store; returns them.
  std::vector<int> fillRecordsGrid();
  void applyRecordGridFont();
  void applyFontColour(int colour);
  void applyFontSize(int size);
  void finishUpdate(const QString& message);
  void keepRecordsMessage(const QString& text);
  void onRecordsFetched(const HttpClient::Result& result);

  UserQuestions& questions_;
  StatisticsFeed& statistics_;
  records::DrawRecordStore store_;
  records::RecordFileReport loadReport_;
  RecordGridView* recordsGrid_;
  RecordGridView* queryGrid_;
  QLabel* message_;
  QTimer* messageTimer_;
  std::unique_ptr<MessageLine> messageLine_;
  QGroupBox* queryBox_;
  QLineEdit* queryText_;
  QPushButton* queryButton_;
  QPushButton* cancelQueryButton_;
  QCheckBox* showNextBox_;
  QCheckBox* feedBox_;
  QGroupBox* updateBox_;
  QPushButton* updateButton_;
  QPushButton* restoreButton_;
  QGroupBox* fontBox_;
  QPushButton* colourPicker_;
  FontSizeBox* fontSize_;
  QPushButton* saveButton_;
  int pickerColour_ = 0;
  HttpClient* http_;
  QPushButton* analysisButton_;
  AnalysisWindow* analysis_ = nullptr;
  bool updating_ = false;
  HttpClient::Limits downloadLimits_;
  QPointer<QNetworkReply> download_;  // the record download under way
  // The first visit's read of the record file, and where it leaves the records.
  QThread* reader_ = nullptr;
  std::shared_ptr<records::LoadedRecords> readResult_;
};

}  // namespace corvanta::ui
