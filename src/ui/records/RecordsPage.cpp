/*
 * Runs the draw-records page: a records grid and a query grid stacked in one place, a one-line
 * message, and the query, update and font controls. The record file is read into store_ either by
 * a worker thread started from openRecordsPage or on the spot by loadDrawRecords. takeInRecords
 * replaces the store and announces it, and showStoredRecords sizes, fills and styles the grid.
 * Queries, font changes, the analysis window, restore and a finished download first call
 * finishReadingRecords, so a pending worker read is taken in before them. An update downloads the
 * file, stores it, asks before a shorter history replaces the current one, and reloads; restore
 * reloads from the backup.
 */
#include "ui/records/RecordsPage.h"
#include "ui/base/Controls.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QPlainTextEdit>

#include "records/RecordGrid.h"
#include "records/RecordQuery.h"
#include "records/RecordUpdate.h"
#include "settings/Options.h"
#include "text/Files.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/platform/Gbk.h"
#include "ui/platform/HttpClient.h"
#include "ui/records/RecordGridView.h"

namespace corvanta::ui {
namespace {

// The page's texts.
const char* const kMissingFile = "错误！找不到开奖记录，请更新数据。";
const char* const kImporting = "正在努力导入开奖记录，请稍候...";
const char* const kImported = "导入开奖记录成功！^_^";
const char* const kDamaged = "开奖记录文件已损坏！@_@ 请更新数据或恢复备份。";
// The folder named is where the files are kept: the program's own folder, or
// the user's data folder when installed.
const char* const kBackupFailed = "备份开奖记录失败！@_@ 开奖记录没有更新，请检查这个文件夹是否可写：";
const char* const kBackupDamaged = "备份文件已损坏！@_@ 恢复失败！";
const char* const kFontSaved = "设置开奖记录字体颜色、大小成功！";
const char* const kNoConnection = "未与互联网连接！@_@ 请检查网络连接！";
const char* const kChecking = "正在检查开奖记录，请耐心等待。。。";
const char* const kDownloading = "（已收到 %1，可按“停止更新”取消）";
const char* const kStopUpdate = "停止更新";
const char* const kUpdateData = "更新数据";
const char* const kTooSlow = "下载开奖记录太慢，已停止！@_@ 原有开奖记录没有改动，请稍后重新更新或检查网络连接。";
const char* const kTimedOut = "下载开奖记录超时，已停止！@_@ 原有开奖记录没有改动，请稍后重新更新或检查网络连接。";
const char* const kCancelled = "已停止更新开奖记录，原有开奖记录没有改动。";
const char* const kFetchFailed = "读取开奖记录失败！@_@ 请重新更新或检查网络连接！";
const char* const kWriteFailed = "保存开奖记录失败！@_@ 请检查这个文件夹是否可写：";
const char* const kTooLarge = "开奖记录文件过大（超过32MB）！@_@ 已停止下载，原有开奖记录没有改动。";
const char* const kIncomplete = "开奖记录没有下载完整！@_@ 原有开奖记录没有改动，请重新更新。";
const char* const kShrinkTitle = "更新开奖记录";
const char* const kShrinkQuestion =
    "下载的开奖记录只有 %1 期，比现有的 %2 期少 %3 期。\n"
    "替换后，少掉的开奖记录将不再显示。仍要用下载的开奖记录替换现有的吗？";
const char* const kShrinkDeclined = "开奖记录没有更新：下载的开奖记录比现有的少，原有开奖记录没有改动。";
const char* const kUpdated = "更新开奖记录成功！^_^";
const char* const kUpToDate = "开奖记录是最新的！";
const char* const kNoBackup = "找不到备份文件！@_@ 恢复失败！";
const char* const kRestoring = "正在恢复上一次备份的开奖记录，请耐心等待几分钟。。。";
const char* const kRestoreWriteFailed = "恢复失败！@_@ 无法写入开奖记录文件！";
const char* const kRestored = "恢复到上一次备份成功！^_^";
// A file cut short or with damaged lines: only its whole draws are shown.
const char* const kTornEnd =
    "开奖记录文件不完整！@_@ 最后一行（第%1行）不是完整的开奖记录，没有显示；共读入%2期完整记录。";
const char* const kBrokenLines = "开奖记录文件有%1行已损坏！@_@ 这些行（第%2行）没有显示；共读入%3期完整记录。";
const char* const kDamageAdvice = "请更新数据或恢复备份。";
// A whole line whose period or date goes back or jumps by years: shown, but to be checked.
const char* const kOutOfOrder = "开奖记录第%1行（%2期）的期数或日期与上一期顺序不符，请核对。";
const char* const kMoreOutOfOrder = "另有%1处顺序不符。";
// Both on the one-line message: the damage first, then only how many lines to check.
const char* const kAlsoOutOfOrder = "另有%1处期数或日期顺序不符，请核对。";
// How long such a warning stands: longer than a plain notice, it asks for action.
constexpr int kWarningMs = 15000;
const char* const kQuerying = "正在查询数据，请稍候。。。";
const char* const kQueried = "查询数据成功！^_^";
// The record file's path on the site, joined to the site base by siteUrl.
const char* const kRecordFilePath = "/soft/kaijiangjilu.txt";
const char* const kRecordSection = "开奖记录参数";
// A record file holds some 45 bytes a draw: 32 MiB is far beyond any real
// history, and a download that brings more is stopped there.
constexpr qint64 kMaxRecordFileBytes = 32 * 1024 * 1024;

// The records grid alternates white and a pale blue-grey.
constexpr int kRecordsEvenRow = records::colourValue(240, 244, 250);

QPushButton* button(const char* name, const char* caption, QWidget* parent, QRect place) {
  return makeControl<QPushButton>(parent, name, place, u8(caption));
}

// The colour picker shows the chosen colour as its own background.
void showSwatch(QPushButton* picker, int colour) {
  picker->setStyleSheet(
      QStringLiteral("background-color:%1; border:1px solid #606060;").arg(colourFromValue(colour).name()));
}

}  // namespace

FontSizeBox::FontSizeBox(QWidget* parent) : QSpinBox(parent) {
  // The range comes from the settings limits, but wrapping is done by stepBy itself, not by
  // QSpinBox.
  setRange(settings::kRecordFontSizeMin, settings::kRecordFontSizeMax);
  setValue(settings::kRecordFontSizeDefault);
  setWrapping(false);
}

// Arrow and wheel steps wrap between 8 and 30: a step down from 8 gives 30, and a step up from 30
// gives 8. setValue alone does not emit stepped, so setting the box from code does not run the
// step handler.
void FontSizeBox::stepBy(int steps) {
  int size = value() + steps;
  if (size < 8) size = 30;
  else if (size > 30) size = 8;
  setValue(size);
  emit stepped(size);
}

RecordsPage::RecordsPage(AppContext& context, UserQuestions& questions, StatisticsFeed& statistics)
    : Page(context, QStringLiteral("开奖记录页")), questions_(questions), statistics_(statistics) {
  // Both grids take the same place, and whichever was raised last is on top. The records grid is
  // made second, so it starts in front.
  queryGrid_ = new RecordGridView(u8("G高级表格_查询"), this);
  queryGrid_->setGeometry(8, 8, 946, 470);
  recordsGrid_ = new RecordGridView(u8("G高级表格"), this);
  recordsGrid_->setGeometry(8, 8, 946, 470);
  // Only the records grid has alternating colours from the start; the query grid gets its colours
  // with each query.
  recordsGrid_->records()->setAlternatingColours(records::kWhite, kRecordsEvenRow);

  message_ = new QLabel(this);
  message_->setObjectName(u8("G标签_开奖记录提示"));
  message_->setGeometry(8, 482, 946, 22);
  message_->setStyleSheet(QStringLiteral("color:#d00000; font-weight:bold;"));
  messageTimer_ = new QTimer(this);
  messageTimer_->setObjectName(u8("G时钟1"));
  messageLine_ = std::make_unique<MessageLine>(message_, messageTimer_);

  queryBox_ = new QGroupBox(u8("查询数据（平码、特码、期数、日期、年份）"), this);
  queryBox_->setObjectName(u8("G分组框1"));
  queryBox_->setGeometry(8, 506, 440, 124);
  auto* prompt = new QLabel(u8("请输入数据："), queryBox_);
  prompt->setObjectName(u8("G标签1"));
  prompt->setGeometry(12, 32, 90, 26);
  queryText_ = new QLineEdit(u8("0118"), queryBox_);
  queryText_->setObjectName(u8("G编辑框_数据"));
  queryText_->setGeometry(100, 32, 100, 26);
  queryButton_ = button("G按钮_查询", "查  询", queryBox_, {212, 30, 100, 30});
  cancelQueryButton_ = button("G按钮_取消查询", "取消查询", queryBox_, {322, 30, 104, 30});
  showNextBox_ = new QCheckBox(u8("显示下一期"), queryBox_);
  showNextBox_->setObjectName(u8("G选择框_同时显示下一期开奖记录"));
  showNextBox_->setGeometry(12, 78, 130, 26);
  feedBox_ = new QCheckBox(u8("加入统计"), queryBox_);
  feedBox_->setObjectName(u8("G选择框_加入统计"));
  feedBox_->setGeometry(150, 78, 130, 26);
  feedBox_->setEnabled(false);
  connect(queryButton_, &QPushButton::clicked, this, &RecordsPage::runRecordQuery);
  connect(queryText_, &QLineEdit::returnPressed, this, &RecordsPage::runRecordQuery);
  connect(cancelQueryButton_, &QPushButton::clicked, this, &RecordsPage::cancelQuery);
  analysisButton_ = button("G按钮_走势分析", "走势分析", queryBox_, {322, 74, 104, 30});
  connect(analysisButton_, &QPushButton::clicked, this, &RecordsPage::openAnalysisWindow);
  // Unticking "show next" also unticks and disables "add to statistics", and ticking it enables
  // that box again.
  connect(showNextBox_, &QCheckBox::clicked, this, [this](bool checked) {
    if (!checked) feedBox_->setChecked(false);
    feedBox_->setEnabled(checked);
  });

  updateBox_ = new QGroupBox(u8("更新开奖记录"), this);
  updateBox_->setObjectName(u8("G分组框2"));
  updateBox_->setGeometry(456, 506, 196, 124);
  updateButton_ = button("G按钮_更新数据", "更新数据", updateBox_, {14, 44, 80, 34});
  restoreButton_ = button("G按钮_恢复", "恢复", updateBox_, {102, 44, 80, 34});
  // While a download runs the update button stops it.
  connect(updateButton_, &QPushButton::clicked, this, [this] {
    if (download_) cancelUpdate();
    else updateDrawRecords();
  });
  connect(restoreButton_, &QPushButton::clicked, this, &RecordsPage::restoreDrawRecords);

  fontBox_ = new QGroupBox(u8("设置开奖记录字体颜色、大小"), this);
  fontBox_->setObjectName(u8("G分组框3"));
  fontBox_->setGeometry(660, 506, 294, 124);
  colourPicker_ = new QPushButton(fontBox_);
  colourPicker_->setObjectName(u8("G颜色选择器"));
  colourPicker_->setGeometry(14, 46, 70, 30);
  showSwatch(colourPicker_, pickerColour_);
  fontSize_ = new FontSizeBox(fontBox_);
  fontSize_->setObjectName(u8("G编辑框_字体大小"));
  fontSize_->setGeometry(94, 46, 70, 30);
  saveButton_ = button("G按钮_保存", "保存", fontBox_, {174, 44, 100, 34});
  connect(colourPicker_, &QPushButton::clicked, this, [this] {
    // A cancelled dialog returns an invalid colour and changes nothing. A chosen colour applies at
    // once but is saved only by the save button.
    const QColor c = QColorDialog::getColor(colourFromValue(pickerColour_), this);
    if (c.isValid()) chooseFontColour(c);
  });
  connect(fontSize_, &FontSizeBox::stepped, this, [this](int size) {
    // A read taken in sets the saved font: it comes first, the step after.
    finishReadingRecords();
    // Taking in a read applies the saved font and sets the box back to the saved size, so the
    // stepped size is put back before it is applied.
    fontSize_->setValue(size);
    applyFontSize(size);
  });
  connect(saveButton_, &QPushButton::clicked, this, &RecordsPage::saveRecordFont);

  http_ = new HttpClient(this);
  // A download is bounded by its size, by a minimum amount per time window and by an overall
  // deadline. setDownloadLimits can change all of these except the size.
  downloadLimits_.maxBytes = kMaxRecordFileBytes;
  downloadLimits_.windowMs = kStallWindowMs;
  downloadLimits_.minWindowBytes = kMinWindowBytes;
  downloadLimits_.deadlineMs = kDownloadDeadlineMs;
  // Both grids follow the detail option at once, however it changes.
  connect(&ctx().options, &LiveOptions::changed, this,
          [this](const settings::PageOptions& before, const settings::PageOptions& now) {
            // Only a change of the detail option matters here; other option changes are ignored.
            if (before.detailColumns != now.detailColumns) followDetailOption(now.detailColumns);
          });
}

RecordsPage::~RecordsPage() {
  // A read still under way works on its own copies of the path and the pass
  // phrase; it ends on its own (tens of milliseconds for a long history), and
  // its result is dropped with the page.
  if (reader_) {
    // A QThread must not be deleted while it runs, so the destructor waits for it first.
    reader_->wait();
    delete reader_;
  }
}

std::filesystem::path RecordsPage::programDir() const {
  return std::filesystem::path(ctx().platform.programDir.toStdString());
}

std::string RecordsPage::passPhrase() const { return records::passPhrase(ctx().settings); }

// The option as it stands at this moment, saved or not.
bool RecordsPage::detailOptionTicked() const { return ctx().options.now().detailColumns; }

void RecordsPage::setDetailColumns(bool detailed) {
  // Both grids show the same columns: the basic ones, or all of them with details.
  const int columns = detailed ? records::kColumns : records::kBasicColumns;
  for (auto* grid : {recordsGrid_, queryGrid_}) {
    grid->records()->setShownColumns(columns);
    grid->setUpColumns();
  }
}

void RecordsPage::followDetailOption(bool detailed) {
  setDetailColumns(detailed);
  // Switching details off only hides the columns. Switching them on also fills in the detail cells
  // of rows written without them, coloured on the records grid and uncoloured on the query grid.
  if (!detailed) return;
  recordsGrid_->records()->completeDetails(true);
  queryGrid_->records()->completeDetails(false);
}

void RecordsPage::showRecordsMessage(const QString& text, int milliseconds) { messageLine_->show(text, milliseconds); }

void RecordsPage::openRecordsPage() {
  // With no file there is nothing to read, and the message tells the user to update.
  const std::filesystem::path file = programDir() / records::kRecordFileName;
  if (!text::fileExists(file)) {
    showRecordsMessage(u8(kMissingFile));
    return;
  }
  // Nothing is read again while a read runs, or once the grid holds draws (more than its header
  // row).
  if (reader_ || recordsGrid_->records()->gridRowCount() > 1) return;
  // Reading and decrypting a long history takes tens of milliseconds: a
  // worker does it, the window keeps answering, and the notice stands until
  // the records are in.
  showRecordsMessage(u8(kImporting), 60000);
  // The worker writes into a shared result object, and readResult_ marks which result the page is
  // waiting for.
  auto result = std::make_shared<records::LoadedRecords>();
  readResult_ = result;
  reader_ = QThread::create([file, key = passPhrase(), result] { *result = records::readDrawRecordFile(file, key); });
  // A read already taken in by finishReadingRecords() still reports here; it
  // is told by its result, which is no longer the one awaited.
  connect(reader_, &QThread::finished, this, [this, result] {
    if (result == readResult_) takeInRead();
  });
  reader_->start();
}

void RecordsPage::finishReadingRecords() {
  if (reader_) takeInRead();
}

void RecordsPage::takeInRead() {
  // Waits for the worker, returning at once if it has finished, then frees it and clears reader_
  // before the records are used, so nested calls see no read pending. Moving readResult_ out
  // leaves it empty, so a finished signal that arrives later for this read matches nothing.
  reader_->wait();
  delete reader_;
  reader_ = nullptr;
  const auto result = std::move(readResult_);
  // A damaged file has already reset the grid and shown its message, so nothing more is shown.
  if (takeInRecords(std::move(*result))) showStoredRecords();
}

bool RecordsPage::loadDrawRecords() {
  // A synchronous read on the calling thread, used after an update or restore, where the new file
  // must be in before the grid changes.
  return takeInRecords(records::readDrawRecordFile(programDir() / records::kRecordFileName, passPhrase()));
}

bool RecordsPage::takeInRecords(records::LoadedRecords loaded) {
  // The store and report are replaced, and drawRecordsChanged emitted, before damage is checked.
  // Listeners therefore see whatever the read produced, even for a damaged file.
  store_ = std::move(loaded.store);
  loadReport_ = std::move(loaded.report);
  emit drawRecordsChanged();
  if (!loaded.damaged) return true;
  // Nothing of a damaged file is shown, and no earlier rows stay either.
  recordsGrid_->records()->reset();
  showRecordsMessage(u8(kDamaged));
  return false;
}

void RecordsPage::showStoredRecords() {
  // The rows must exist before fill writes them, and widths, font, centring and the scroll to the
  // last row follow once they are in. The warning comes last so it replaces the notice that
  // fillRecordsGrid shows.
  provisionGridRows();
  fillRecordsGrid();
  recordsGrid_->setUpColumns();
  applyRecordGridFont();
  if (const QString warning = loadWarning(); !warning.isEmpty()) showRecordsMessage(warning, kWarningMs);
}

QString RecordsPage::loadWarning() const {
  const records::RecordFileReport& r = loadReport_;
  QString text;
  // A torn end is one broken line with the file cut short. It gets its own message naming that
  // line and the number of whole draws read.
  if (r.endsTorn && r.brokenLines == 1) {
    text = u8(kTornEnd).arg(qulonglong(r.firstBroken.front())).arg(qulonglong(r.draws));
  } else if (r.brokenLines > 0) {
    QStringList lines;
    for (std::size_t n : r.firstBroken) lines << QString::number(n);
    if (r.brokenLines > r.firstBroken.size()) lines << QStringLiteral("…");
    text = u8(kBrokenLines).arg(qulonglong(r.brokenLines)).arg(lines.join(u8("、"))).arg(qulonglong(r.draws));
  }
  // With no order breaks, damage text gets the advice to update or restore. With neither damage
  // nor order breaks, the result is empty and no warning is shown.
  if (r.orderBreaks.empty()) return text.isEmpty() ? text : text + u8(kDamageAdvice);
  // Damage and order breaks together stay on one line, so only the count of order breaks is added.
  if (!text.isEmpty()) return text + u8(kAlsoOutOfOrder).arg(qulonglong(r.orderBreakCount));
  const auto& first = r.orderBreaks.front();
  text = u8(kOutOfOrder).arg(qulonglong(first.line)).arg(QString::fromStdString(first.period));
  // Only the first order break is named; with 3 breaks the rest are counted as 2 more.
  if (r.orderBreakCount > 1) text += u8(kMoreOutOfOrder).arg(qulonglong(r.orderBreakCount - 1));
  return text;
}

void RecordsPage::openAnalysisWindow() {
  finishReadingRecords();
  if (!analysis_) {
    // The window is made once and kept. Later opens only show and raise it, and it follows each
    // later change of the records through drawRecordsChanged.
    analysis_ = new AnalysisWindow(ctx(), store_, this);
    connect(this, &RecordsPage::drawRecordsChanged, analysis_, &AnalysisWindow::recordsChanged);
    emit analysisWindowOpened();
  }
  analysis_->showAndRaise();
}

void RecordsPage::provisionGridRows() { recordsGrid_->records()->provision(store_.size()); }

// fill rewrites only the rows that differ from the store and returns their grid row numbers. An
// empty result tells the caller that nothing changed.
std::vector<int> RecordsPage::fillRecordsGrid() {
  auto written = recordsGrid_->records()->fill(store_, detailOptionTicked());
  showRecordsMessage(u8(kImported));
  return written;
}

void RecordsPage::applyFontColour(int colour) {
  for (auto* grid : {recordsGrid_, queryGrid_}) grid->records()->setFontColour(colour);
}

void RecordsPage::applyFontSize(int size) {
  for (auto* grid : {recordsGrid_, queryGrid_}) {
    grid->records()->setFontSize(size);
    QFont f = grid->font();
    if (size > 0) f.setPointSize(size);
    // Rows stay at least 38 pixels high and grow with the font: a font 40 pixels high gives
    // 48-pixel rows. Size 0 measures each grid's own font size.
    grid->verticalHeader()->setDefaultSectionSize(std::max(38, QFontMetrics(f).height() + 8));
  }
}

void RecordsPage::applyRecordGridFont() {
  // The saved font is applied to both grids, and the picker and size box are set to match. Any
  // unsaved colour or size is replaced each time this runs: after a load, update or query.
  const auto font = settings::readRecordFont(ctx().settings);
  const auto colour = static_cast<int>(font.colour);
  const int size = font.size;
  applyFontColour(colour);
  applyFontSize(size);
  for (auto* grid : {recordsGrid_, queryGrid_}) {
    grid->records()->setCentred(true);
    // Each grid makes its last row current and scrolls there.
    grid->showLastRow();
  }
  pickerColour_ = colour;
  showSwatch(colourPicker_, colour);
  fontSize_->setValue(size);
}

void RecordsPage::chooseFontColour(const QColor& colour) {
  finishReadingRecords();
  // The colour is kept as the 24-bit value the settings hold; it is written only by
  // saveRecordFont.
  pickerColour_ = valueFromColour(colour);
  showSwatch(colourPicker_, pickerColour_);
  applyFontColour(pickerColour_);
}

void RecordsPage::saveRecordFont() {
  // The size is saved as the spin box shows it, converted to GBK, and the colour as a decimal
  // number.
  ctx().settings.write(kRecordSection, "字体大小", toGbk(fontSize_->text()));
  ctx().settings.write(kRecordSection, "字体颜色", std::to_string(pickerColour_));
  showRecordsMessage(u8(kFontSaved));
}

void RecordsPage::updateDrawRecords() {
  // A second start while one runs is ignored, since updating_ is cleared only by finishUpdate.
  if (updating_) return;
  updating_ = true;
  // Both buttons are off while the connection is checked, and restore stays off until
  // finishUpdate.
  updateButton_->setEnabled(false);
  restoreButton_->setEnabled(false);
  // Without a connection the update ends at once, which re-enables both buttons.
  if (!ctx().platform.connectivity->hasInternetConnection(ctx().siteBase())) {
    finishUpdate(u8(kNoConnection));
    return;
  }
  // The fetch runs in the background; the notice stands while it does and
  // tells how much has come, and the update button stops it.
  keepRecordsMessage(u8(kChecking));
  download_ = http_->fetch(
      ctx().siteUrl(QString::fromLatin1(kRecordFilePath)),
      [this](const HttpClient::Result& result) {
        // The download is cleared before the result is handled, so the update button starts a new
        // update again rather than stopping one.
        download_ = nullptr;
        updateButton_->setText(u8(kUpdateData));
        onRecordsFetched(result);
      },
      downloadLimits_);
  // The reply is captured so that progress from a reply that is no longer download_ can be told
  // apart.
  QNetworkReply* reply = download_;
  connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64) {
    // Progress reported after the download ended (it was stopped) says nothing.
    if (download_ != reply) return;
    // Below 1024 bytes the count is given in bytes, and above that in KB to one decimal: 800 gives
    // 800 字节, and 1536 gives 1.5 KB.
    const QString amount = received < 1024 ? u8("%1 字节").arg(received)
                                           : u8("%1 KB").arg(QString::number(double(received) / 1024.0, 'f', 1));
    // One line: the message line is one line high.
    keepRecordsMessage(u8(kChecking) + u8(kDownloading).arg(amount));
  });
  updateButton_->setText(u8(kStopUpdate));
  // Re-enabled as the stop button, while restore stays disabled.
  updateButton_->setEnabled(true);
}

void RecordsPage::keepRecordsMessage(const QString& text) {
  // Shown until the next message: the work takes as long as it takes.
  showRecordsMessage(text, 0);
}

void RecordsPage::cancelUpdate() {
  // There is nothing to stop when no download runs.
  if (download_) HttpClient::cancel(download_);
}

void RecordsPage::setDownloadLimits(int idleMs, int windowMs, qint64 minWindowBytes, int deadlineMs) {
  // maxBytes keeps the limit set in the constructor.
  downloadLimits_.idleMs = idleMs;
  downloadLimits_.windowMs = windowMs;
  downloadLimits_.minWindowBytes = minWindowBytes;
  downloadLimits_.deadlineMs = deadlineMs;
}

void RecordsPage::onRecordsFetched(const HttpClient::Result& result) {
  // A first read still under way is taken in before the file is replaced, so
  // it can neither hold the file open nor land over the new records.
  finishReadingRecords();
  switch (result.outcome) {
    case HttpClient::Outcome::Fetched: break;
    case HttpClient::Outcome::Failed: finishUpdate(u8(kFetchFailed)); return;
    case HttpClient::Outcome::TooLarge: finishUpdate(u8(kTooLarge)); return;
    case HttpClient::Outcome::Incomplete: finishUpdate(u8(kIncomplete)); return;
    case HttpClient::Outcome::TooSlow: finishUpdate(u8(kTooSlow)); return;
    case HttpClient::Outcome::TimedOut: finishUpdate(u8(kTimedOut)); return;
    case HttpClient::Outcome::Cancelled: finishUpdate(u8(kCancelled)); return;
  }
  const std::string_view body(result.body.constData(), static_cast<std::size_t>(result.body.size()));
  const std::filesystem::path file = programDir() / records::kRecordFileName;
  // The file's bytes before storing let an identical download be reported as up to date.
  const std::optional<std::string> before = text::readFile(file);
  // The first try never replaces a longer history. Shrinks asks the user, and only a yes stores
  // again with the forcing flag.
  auto outcome = records::storeDownloadedRecords(programDir(), body, passPhrase());
  if (outcome == records::StoreOutcome::Shrinks) {
    // Fewer draws than the file holds: replaced only when the user says so.
    const auto shrink = records::downloadShrinksHistory(programDir(), body, passPhrase());
    // With no counts from the records library the question shows zeros. Otherwise 1150 downloaded
    // draws against 1200 asks about 50 fewer.
    const auto answer = questions_.ask(u8(kShrinkTitle),
                                       u8(kShrinkQuestion)
                                           .arg(qulonglong(shrink ? shrink->after : 0))
                                           .arg(qulonglong(shrink ? shrink->before : 0))
                                           .arg(qulonglong(shrink ? shrink->before - shrink->after : 0)),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Question);
    if (answer != QMessageBox::Yes) {
      finishUpdate(u8(kShrinkDeclined));
      return;
    }
    outcome = records::storeDownloadedRecords(programDir(), body, passPhrase(), true);
  }
  switch (outcome) {
    case records::StoreOutcome::Refused: finishUpdate(u8(kFetchFailed)); return;
    case records::StoreOutcome::Torn: finishUpdate(u8(kIncomplete)); return;
    // A forced store that still reports a shrink ends the same way as a declined one.
    case records::StoreOutcome::Shrinks: finishUpdate(u8(kShrinkDeclined)); return;
    case records::StoreOutcome::BackupFailed:
      // The message names the program folder, where the files are written.
      finishUpdate(u8(kBackupFailed) + QDir::toNativeSeparators(ctx().platform.programDir));
      return;
    case records::StoreOutcome::WriteFailed:
      finishUpdate(u8(kWriteFailed) + QDir::toNativeSeparators(ctx().platform.programDir));
      return;
    case records::StoreOutcome::Stored: break;
  }
  auto* model = recordsGrid_->records();
  // The row count before reloading, header row included, shows whether the grid changed in size.
  const int rowsBefore = model->gridRowCount();
  // A stored file that reads as damaged leaves the grid empty.
  if (!loadDrawRecords()) {
    finishUpdate(u8(kDamaged));
    return;
  }
  // The grid ends up showing exactly the file's draws: rows past a shorter
  // history go, and rows that differ are rewritten. A file whose bytes
  // changed is never "up to date".
  provisionGridRows();
  const bool gridSame = fillRecordsGrid().empty() && model->gridRowCount() == rowsBefore;
  // Up to date needs all three: no row rewritten, the same row count, and a file byte for byte as
  // before. Any difference counts as updated.
  if (gridSame && before && *before == body) {
    finishUpdate(u8(kUpToDate));
    return;
  }
  recordsGrid_->setUpColumns();
  applyRecordGridFont();
  const QString warning = loadWarning();
  // Damage or order warnings from the new file follow the success notice on the same line.
  finishUpdate(warning.isEmpty() ? u8(kUpdated) : u8(kUpdated) + warning);
}

void RecordsPage::finishUpdate(const QString& message) {
  // Whatever the outcome, this clears the update state, re-enables both buttons and tells
  // listeners the update is over.
  showRecordsMessage(message);
  updateButton_->setEnabled(true);
  restoreButton_->setEnabled(true);
  updating_ = false;
  emit recordsUpdateFinished();
}

void RecordsPage::restoreDrawRecords() {
  finishReadingRecords();
  // A running first read is taken in before the backup replaces the file.
  switch (records::restoreRecordBackup(programDir(), passPhrase())) {
    case records::RestoreOutcome::NoBackup: showRecordsMessage(u8(kNoBackup)); return;
    case records::RestoreOutcome::Damaged: showRecordsMessage(u8(kBackupDamaged)); return;
    case records::RestoreOutcome::WriteFailed: showRecordsMessage(u8(kRestoreWriteFailed)); return;
    case records::RestoreOutcome::Restored: break;
  }
  // The grid is emptied first, so a damaged backup leaves no old rows behind.
  recordsGrid_->records()->reset();
  showRecordsMessage(u8(kRestoring), 10000);
  // A damaged restored file has already shown its message.
  if (!loadDrawRecords()) return;
  showStoredRecords();
  const QString warning = loadWarning();
  // A plain success stands for 5 seconds, and one with a warning for 15.
  showRecordsMessage(warning.isEmpty() ? u8(kRestored) : u8(kRestored) + warning,
                     warning.isEmpty() ? 5000 : kWarningMs);
}

void RecordsPage::focusGridInFront() {
  // Raising a grid puts it last among the page's children.
  const QObjectList& order = children();
  // Whichever grid comes later among the children is in front, and that one gets the focus.
  RecordGridView* front = order.indexOf(queryGrid_) > order.indexOf(recordsGrid_) ? queryGrid_ : recordsGrid_;
  front->setFocus(Qt::TabFocusReason);
}

void RecordsPage::cancelQuery() {
  // The records grid goes back in front of the query grid, and the query rows stay as they were.
  recordsGrid_->raise();
  message_->raise();
}

void RecordsPage::runRecordQuery() {
  finishReadingRecords();
  // The inputs stay off while the query runs and come back on once its rows are in.
  queryText_->setEnabled(false);
  showNextBox_->setEnabled(false);
  feedBox_->setEnabled(false);
  auto* model = queryGrid_->records();
  // Each query starts from an empty query grid brought to the front.
  model->reset();
  queryGrid_->raise();
  message_->raise();
  showRecordsMessage(u8(kQuerying));
  queryGrid_->setUpColumns();

  const records::QueryResult result =
      records::runRecordQuery(store_, toGbk(queryText_->text()), {showNextBox_->isChecked(), feedBox_->isChecked()});
  // The query can ask for the statistics input to be cleared before its lines are added.
  if (result.clearFeedInput) statistics_.clearInput();
  const bool detailed = detailOptionTicked();
  std::vector<records::GridRow> rows;
  rows.reserve(result.rows.size());
  // Query rows are numbered 1, 2, 3 in result order.
  for (const auto& row : result.rows)
    rows.push_back(records::recordRow(store_[static_cast<std::size_t>(row.index)], static_cast<int>(rows.size()) + 1,
                                      detailed, false));
  // Odd rows are green when the query asks for it, and white otherwise; even rows are white. An
  // empty result keeps the previous colours.
  if (!rows.empty())
    model->setAlternatingColours(result.greenOddRows ? records::kGreen : records::kWhite, records::kWhite);
  model->appendRows(std::move(rows));
  if (!result.feedLines.empty()) {
    QStringList lines;
    // Each feed line loses its last two bytes before it is converted from GBK.
    for (const auto& line : result.feedLines) lines << fromGbk(std::string_view(line).substr(0, line.size() - 2));
    statistics_.appendInputLines(lines);
  }
  // The query decides how the two boxes stand afterwards.
  showNextBox_->setChecked(result.optionsAfter.showNext);
  feedBox_->setChecked(result.optionsAfter.feed);

  queryText_->setEnabled(true);
  showNextBox_->setEnabled(true);
  feedBox_->setEnabled(true);
  // Applies centring and the saved font to the new rows and scrolls both grids to their last rows.
  applyRecordGridFont();
  showRecordsMessage(u8(kQueried));
  // Statistics run only when "add to statistics" is still ticked after the query.
  if (feedBox_->isChecked()) statistics_.runStatistics();
}

access::PageRules RecordsPage::accessRules() const {
  using access::fixed;
  // Gives the two grids, the query field and the colour picker accessible names, and gives the
  // picker a description as well.
  return {objectName(),
          {
              {u8("G高级表格"), fixed(u8("开奖记录表")), {}},
              {u8("G高级表格_查询"), fixed(u8("查询结果表")), {}},
              {u8("G编辑框_数据"), fixed(u8("查询数据")), {}},
              {u8("G颜色选择器"), fixed(u8("字体颜色")), fixed(u8("选择开奖记录的字体颜色"))},
          }};
}

}  // namespace corvanta::ui
