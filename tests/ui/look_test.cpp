// How the window looks and behaves for the user: Chinese standard dialogs,
// notices that let input through, always-on-top without a new native window,
// captions that fit in every skin, texts clear of the dark header band, fonts
// that keep columns, and tool tips only where the tips belong.
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyleOption>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "board/Tips.h"
#include "helpers/FakePlatform.h"
#include "text/Gbk.h"
#include "ui/app/Language.h"
#include "ui/app/NavButton.h"
#include "ui/board/BoardPage.h"
#include "ui/board/TipBalloon.h"
#include "ui/memo/MemoFontDialog.h"
#include "ui/memo/MemoPage.h"
#include "ui/platform/Gbk.h"
#include "ui/predict/LunarDateEdit.h"
#include "ui/predict/PredictPage.h"
#include "ui/settings/SettingsPage.h"
#include "ui/settings/Skin.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Clicks the window at `at` (window coordinates) the way a user does: the
// toolkit decides which control is under the pointer.
void clickWindow(ui::MainWindow* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
  // Sending the click to the QWindow rather than to a widget lets the toolkit pick the receiver,
  // so a label lying over a control would swallow the click unless it lets mouse events through.
  QTest::mouseClick(w->windowHandle(), button, Qt::NoModifier, at);
}

// Maps the centre of c into the window's coordinates, the form clickWindow expects; for a 100 by
// 20 control at (10, 40) in the window this gives about (60, 50).
QPoint centreIn(ui::MainWindow* w, QWidget* c) { return c->mapTo(w, c->rect().center()); }

// Holds when a CJK character is exactly two digit widths and narrow and wide Latin letters are
// equally wide; with a digit advance of 7, 中 must measure 14 and i must match W. The widths are
// compared exactly as floating values, so any fractional difference fails.
bool twoToOne(const QFont& font) {
  const QFontMetricsF m(font);
  return m.horizontalAdvance(u("中")) == 2 * m.horizontalAdvance(QStringLiteral("0")) &&
         m.horizontalAdvance(QStringLiteral("i")) == m.horizontalAdvance(QStringLiteral("W"));
}

}  // namespace

// QTest runs each private slot as one case, with initTestCase first. Most cases build their own
// FakeWorld and window, so the only state they share is the language set once at the start.
class LookTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before every other case; all later checks expect Chinese captions, so the language
  // must be in place before any dialog or calendar is built.
  void initTestCase() { QVERIFY(ui::useChineseLanguage(*QCoreApplication::instance())); }

  void questionBoxesAndCalendarAreChinese() {
    ui::RealPlatform real;
    QWidget parent;
    QStringList texts;
    // A zero-delay timer fires only once the modal loop inside ask is running, so it can find the
    // box as the active modal widget, record the three captions and answer No; without it ask
    // would block for good.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      QVERIFY(box);
      for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) texts << box->button(b)->text();
      box->button(QMessageBox::No)->click();
    });
    // Uses the real platform's question service, not the fake one used elsewhere, so the captions
    // come from a real QMessageBox.
    const auto answer =
        real.platform.questions->ask(&parent, u("提醒"), u("内容已经被修改，是否保存？"),
                                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question);
    QCOMPARE(answer, QMessageBox::No);
    QCOMPARE(texts, (QStringList{u("是(&Y)"), u("否(&N)"), u("取消")}));

    // The edit's date and the calendar's selection are both set to December 2018, so the month
    // button must read 十二月. Day 1 of the calendar's locale is Monday, whose short name must be 周一.
    ui::LunarDateEdit date(QStringLiteral("C农历日期框"), nullptr);
    date.setDate(QDate(2018, 12, 3));
    auto* calendar = date.dateEdit()->calendarWidget();
    calendar->setSelectedDate(QDate(2018, 12, 3));
    QCOMPARE(find<QToolButton>(calendar, QStringLiteral("qt_calendar_monthbutton"))->text(), u("十二月"));
    QCOMPARE(calendar->locale().dayName(1, QLocale::ShortFormat), u("周一"));
  }

  void noticesLetClicksAndKeysThrough() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    // The window must be shown, exposed and active so that mouse and key events synthesized on its
    // QWindow are delivered.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();

    // Settings page: a check box lies under the notice.
    w->selectPage(8);
    // The check box and the notice are looked up by object name; the geometry check below requires
    // the notice to cover the check box's centre, so the click really tests pass-through.
    auto* zodiac = find<QCheckBox>(w.get(), u("F选择框_挑码面版排列1生肖"));
    auto* settingsNotice = find<QLabel>(w.get(), u("F标签_软件设置提示"));
    w->settingsPage()->showSettingsMessage(u("保存成功！＾_＾"));
    QVERIFY(settingsNotice->isVisible());
    // The check box centre is mapped into the settings page because the notice's geometry is
    // relative to its parent, that page.
    QVERIFY(settingsNotice->geometry().contains(zodiac->mapTo(w->settingsPage(), zodiac->rect().center())));
    clickWindow(w.get(), centreIn(w.get(), zodiac));
    QVERIFY(zodiac->isChecked());

    // Memo page: clicks, typing and the right-click menu reach the memo box.
    w->selectPage(5);
    auto* editor = w->memoPage()->editor();
    // Forty empty lines fill the editor so that the point under the notice falls on a line past
    // the first; the later check that the line is above 0 depends on this.
    editor->setPlainText(QString(40, QLatin1Char('\n')));
    auto* memoNotice = find<QLabel>(w.get(), u("D标签_备忘录提示"));
    w->memoPage()->showMemoMessage(u("保存备忘录内容到文件成功！＾_＾"));
    QVERIFY(memoNotice->isVisible());
    // Focus is moved away first, so hasFocus afterwards proves the click under the notice focused
    // the editor.
    w->settingsPage()->setFocus();
    const QPoint underNotice = centreIn(w.get(), memoNotice);
    // Both rects are in their common parent's coordinates; the notice's centre must lie inside the
    // editor or the click would not aim at it.
    QVERIFY(editor->geometry().contains(memoNotice->geometry().center()));
    clickWindow(w.get(), underNotice);
    QTRY_VERIFY(editor->hasFocus());
    const int line = editor->textCursor().blockNumber();
    QVERIFY(line > 0);  // the caret went where the pointer was
    // Keys go to the window handle and so reach whichever widget holds focus; the caret's line
    // must then read exactly 07 08, showing the notice took none of them.
    for (const char key : {'0', '7', ' ', '0', '8'}) QTest::keyClick(w->windowHandle(), key);
    QCOMPARE(editor->document()->findBlockByNumber(line).text(), QStringLiteral("07 08"));
    QSignalSpy menu(editor, &QWidget::customContextMenuRequested);
    // A context menu opened by the right click would block in its own loop; this timer closes any
    // active popup so the test goes on, and the spy must still count one request.
    QTimer::singleShot(0, [] {
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    clickWindow(w.get(), underNotice, Qt::RightButton);
    QTRY_COMPARE(menu.size(), 1);
    // NoFocus on both notices keeps them from ever taking keyboard focus from the controls
    // beneath.
    for (auto* notice : {settingsNotice, memoNotice}) QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
  }

  void alwaysOnTopKeepsTheNativeWindow() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // The id and the native pointer are taken before any toggling; recreating the platform window
    // would change either, and a hide and show would register in the visibleChanged spy.
    const WId id = w->winId();
    QWindow* native = w->windowHandle();
    // Hiding and showing the native window again is the flash the user sees.
    QSignalSpy flashes(native, &QWindow::visibleChanged);
    auto* box = find<QCheckBox>(w.get(), u("F选择框_窗口置顶"));
    // Three clicks toggle on, off, on, so both transitions are checked, ending with the flag on
    // for the question below.
    for (bool on : {true, false, true}) {
      box->click();
      QCOMPARE(box->isChecked(), on);
      QCOMPARE(w->isAlwaysOnTop(), on);
      QCOMPARE(native->flags().testFlag(Qt::WindowStaysOnTopHint), on);
      QCOMPARE(w->winId(), id);
      QCOMPARE(w->windowHandle(), native);
      QVERIFY(w->isVisible());
    }
    // Around a question the flag goes off and comes back, on the same window.
    world.questions.answers = {QMessageBox::No};
    // One No is queued as the fake's answer, so ask returns No; afterwards always-on-top must be
    // back and the id unchanged.
    QCOMPARE(w->ask(u("提醒"), u("?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question), QMessageBox::No);
    QVERIFY(w->isAlwaysOnTop());
    QCOMPARE(w->winId(), id);
    // Start-up with 置顶=真 on a shown window does not make a new one either.
    w->context().settings.write("软件设置参数", "置顶", text::gbk("假"));
    // startUp rereads the settings, where the GBK-encoded 假 was just stored under 置顶, so the
    // window leaves always-on-top, still on the same native window.
    w->startUp();
    QVERIFY(!w->isAlwaysOnTop());
    QCOMPARE(w->winId(), id);
    // No visibleChanged signal across the toggles, the question and start-up means the native
    // window was never hidden and shown again.
    QCOMPARE(flashes.size(), 0);
  }

  void captionsFitTheirButtonsInEverySkin() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    // Each skin from 0 to kSkins minus one is applied in turn, and every push button with a
    // caption is measured in it.
    for (int skin = 0; skin < ui::kSkins; ++skin) {
      ui::applySkin(w.get(), skin);
      for (auto* b : w->findChildren<QPushButton*>()) {
        if (b->text().isEmpty()) continue;
        // Polishing applies the current skin before measuring, so font and padding are that
        // skin's.
        b->ensurePolished();
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // SE_PushButtonContents is the area the style leaves for the caption after frame and
        // padding; the caption's advance in the button's font must fit, so 48 px needed against 50
        // px of room passes.
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        const int needed = b->fontMetrics().horizontalAdvance(b->text());
        QVERIFY2(needed <= room.width(), qPrintable(QStringLiteral("skin %1: %2 needs %3 px, has %4")
                                                        .arg(skin)
                                                        .arg(b->objectName())
                                                        .arg(needed)
                                                        .arg(room.width())));
      }
    }
  }

  void textsStayClearOfTheHeaderBand() {
    // The top 14 pixels of every page lie over the window's dark header.
    testing::FakeWorld world;
    auto w = world.makeWindow();
    // Every tab's page is scanned with all nested children, so a label inside a group box is
    // judged by its position within the page.
    for (int tab = 0; tab < w->pageTabs()->count(); ++tab) {
      QWidget* page = w->pageTabs()->widget(tab);
      // mapTo adds up the parents' offsets, so a label at y 5 inside a group at y 10 sits at 15
      // and passes; labels and groups without text are exempt.
      for (auto* label : page->findChildren<QLabel*>())
        if (!label->text().isEmpty())
          QVERIFY2(label->mapTo(page, QPoint(0, 0)).y() >= 14, qPrintable(label->objectName() + ' ' + label->text()));
      for (auto* group : page->findChildren<QGroupBox*>())
        if (!group->title().isEmpty())
          QVERIFY2(group->mapTo(page, QPoint(0, 0)).y() >= 14, qPrintable(group->objectName()));
    }
  }

  void memoAndTipsKeepColumns() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    // startUp applies the stored settings before the editor's font is read.
    w->startUp();
    const QFont memo = w->memoPage()->editor()->font();
    // QFontInfo reports the face actually matched on this system, not just the requested family,
    // so the check fails if that face is missing.
    QCOMPARE(QFontInfo(memo).family(), QStringLiteral("WenQuanYi Zen Hei Mono"));
    QVERIFY(twoToOne(memo));

    // A tip as the balloon shows it: the counts' parentheses of two half-head
    // tips stand at the same place although one list is shorter.
    QTextDocument tip;
    // The tip text pads with spaces, so its parentheses line up only in a fixed-width face; the
    // test checks the font the rendered HTML starts with rather than pixel positions.
    tip.setHtml(
        ui::TipBalloon::renderHtml(u("<font color=#0000FF>0头双：02 04 06 08         (4码)<br>"
                                     "1头单：11 13 15 17 19   (5码)</font>")));
    // A cursor at the document's start reads the format of the first character, the one
    // renderHtml's markup sets.
    const QFont face = QTextCursor(&tip).charFormat().font();
    QVERIFY(QFontInfo(face).family() == QStringLiteral("WenQuanYi Zen Hei Mono"));
    QVERIFY(twoToOne(face));
  }

  void fontDialogOffersBoldAndItalicForTheDefaultFace() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    // The dialog starts from the memo page's current look, the default face.
    ui::MemoFontDialog dialog(w.get(), w->memoPage()->look());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.boldBox()->isVisible());
    QVERIFY(dialog.italicBox()->isVisible());
    // Each click toggles its box once, so look() must then report bold and italic on the same
    // family.
    dialog.boldBox()->click();
    dialog.italicBox()->click();
    const auto look = dialog.look();
    QVERIFY(look.font.bold());
    QVERIFY(look.font.italic());
    QCOMPARE(look.font.family(), QStringLiteral("WenQuanYi Zen Hei Mono"));
    // No list shows the faces' own English style names.
    for (auto* list : dialog.findChildren<QListView*>())
      if (list->isVisible())
        for (int r = 0; r < list->model()->rowCount(); ++r)
          QVERIFY(list->model()->index(r, 0).data().toString() != QStringLiteral("Regular"));
  }

  // The sample shows the size that will apply: the memo takes at most 72
  // points, so the size line takes no more and a larger size shows as 72.
  void fontDialogSampleShowsWhatApplies() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    ui::MemoFontDialog dialog(w.get(), w->memoPage()->look());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* sample = nullptr;
    // The sample is taken to be the line edit of a group box holding no check boxes, which sets it
    // apart from any group of style boxes.
    for (auto* g : dialog.fontChooser()->findChildren<QGroupBox*>())
      if (g->findChildren<QCheckBox*>().isEmpty() && g->findChild<QLineEdit*>()) sample = g->findChild<QLineEdit*>();
    QVERIFY(sample);
    // Only direct children of the chooser count, and exactly three must exist; the third is used
    // as the size field.
    const auto lines = dialog.fontChooser()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(lines.size(), 3);
    QLineEdit* size = lines[2];
    size->selectAll();
    // Typing 999 over the selection tests the clamp on typed input: the size must stay at or below
    // 72, and the sample must use the size look() reports.
    QTest::keyClicks(size, QStringLiteral("999"));
    QVERIFY2(size->text().toInt() <= 72, qPrintable(size->text()));
    QVERIFY(dialog.look().font.pointSize() <= 72);
    QCOMPARE(sample->font().pointSize(), dialog.look().font.pointSize());
    // A size from elsewhere than the line (a face's own list, a stored font).
    QFont huge = dialog.fontChooser()->currentFont();
    huge.setPointSize(200);
    dialog.fontChooser()->setCurrentFont(huge);
    QCOMPARE(dialog.look().font.pointSize(), 72);
    QCOMPARE(sample->font().pointSize(), 72);
    size->selectAll();
    // A size within range, 36, then passes unchanged, showing the clamp cuts only sizes above 72.
    QTest::keyClicks(size, QStringLiteral("36"));
    QCOMPARE(dialog.look().font.pointSize(), 36);
    QCOMPARE(sample->font().pointSize(), 36);
  }

  // Every skin is finished: a disabled check box looks unlike an enabled one,
  // spin-box arrows stand inside the field's border, the 杀码、出码 row stands
  // clear of its group's frame line, and the enlarged paste box shows no
  // square around its rounded corners.
  void skinsDrawEveryStateOfTheSmallControls() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->move(0, 0);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    ui::BoardPage* board = w->boardPage();
    auto* feed = find<QCheckBox>(w.get(), u("G选择框_加入统计"));
    // findChild returns the first spin box it meets; the checks apply to whichever one that is.
    auto* spin = w->findChild<QSpinBox*>();
    QVERIFY(spin);
    auto* group = find<QGroupBox>(w.get(), u("A分组框16"));
    for (int skin = 0; skin < ui::kSkins; ++skin) {
      ui::applySkin(w.get(), skin);
      const QString where = QStringLiteral("skin %1").arg(skin);

      // The check box must start disabled on this page; grabs taken disabled and enabled must
      // differ, and it is disabled again so the next skin starts alike.
      w->selectPage(6);
      QVERIFY(!feed->isEnabled());
      const QImage disabled = feed->grab().toImage();
      feed->setEnabled(true);
      const QImage enabled = feed->grab().toImage();
      feed->setEnabled(false);
      QVERIFY2(disabled != enabled, qPrintable(where));

      QStyleOptionSpinBox opt;
      opt.initFrom(spin);
      opt.subControls = QStyle::SC_All;
      opt.frame = true;
      opt.buttonSymbols = spin->buttonSymbols();
      // The spin box shrunk by one pixel on each side stands for its border; each arrow's rect
      // must be valid, lie inside it and be at least 10 by 6.
      const QRect inside = spin->rect().adjusted(1, 1, -1, -1);
      for (auto part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &opt, part, spin);
        QVERIFY2(r.isValid() && inside.contains(r), qPrintable(where));
        QVERIFY2(r.height() >= 6 && r.width() >= 10, qPrintable(where));
      }

      w->selectPage(1);
      // The option is filled by hand the way QGroupBox would for painting, so the style reports
      // where it puts the frame and the title.
      QStyleOptionGroupBox box;
      box.initFrom(group);
      box.text = group->title();
      box.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      box.lineWidth = 1;
      box.textAlignment = group->alignment();
      const QRect frame = group->style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxFrame, group);
      const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &box, QStyle::SC_GroupBoxLabel, group);
      for (const char* name : {"A单选框_杀码", "A单选框_出码", "A选择框_累计"}) {
        auto* b = find<QAbstractButton>(group, u(name));
        QStyleOptionButton bo;
        bo.initFrom(b);
        bo.text = b->text();
        const bool radio = qobject_cast<QRadioButton*>(b);
        // Indicator rects are relative to their button; translating by the button's position puts
        // them in the group's coordinates, where each top must be at least 4 px below the frame's
        // top and below the title.
        const QRect mark =
            b->style()
                ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &bo, b)
                .translated(b->pos());
        QVERIFY2(mark.top() >= frame.top() + 4, qPrintable(where + u(" ") + u(name)));
        QVERIFY2(mark.top() > title.bottom(), qPrintable(where + u(" ") + u(name)));
      }

      // The corner check runs for every skin but the first.
      if (skin > 0) {
        // Point (1, 1) lies just inside the group's corner; its colour in a window grab must be
        // the same before and after the paste box takes focus.
        const QPoint corner = group->mapTo(w.get(), QPoint(1, 1));
        const QColor atRest = w->grab().toImage().pixelColor(corner);
        board->pasteEdit()->setFocus();
        // Focus events are sent by hand so the paste box's focus handling runs directly; the group
        // must then be 378 px high, and the focus-out resets it for the next skin.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(board->pasteEdit(), &in);
        QCOMPARE(group->height(), 378);
        const QImage open = w->grab().toImage();
        QCOMPARE(open.pixelColor(corner), atRest);
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(board->pasteEdit(), &out);
      }
    }
  }

  // In every look the calendar greys the days of the months before and after
  // the one shown (drawn in the view's disabled text colour), and the month
  // button's menu arrow stands clear of the longest month name.
  void calendarGreysOtherMonthsAndKeepsTheMonthName() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->selectPage(3);
    auto* edit = w->predictPage()->dateControl()->dateEdit();
    auto* calendar = edit->calendarWidget();
    auto* view = calendar->findChild<QAbstractItemView*>();
    auto* month = find<QToolButton>(calendar, QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(view);
    for (int skin = 0; skin < ui::kSkins; ++skin) {
      ui::applySkin(w.get(), skin);
      calendar->ensurePolished();
      view->ensurePolished();
      const QString where = QStringLiteral("skin %1").arg(skin);
      // Active text is the shown month's day colour and disabled text the other months'; their
      // lightness, on a 0 to 255 scale, must differ by at least 60, so 20 against 90 passes.
      const QColor own = view->palette().color(QPalette::Active, QPalette::Text);
      const QColor other = view->palette().color(QPalette::Disabled, QPalette::Text);
      QVERIFY2(std::abs(own.lightness() - other.lightness()) >= 60, qPrintable(where));
      // December is shown so the month button carries that name; its minimum width must leave 24
      // px past the text.
      calendar->setCurrentPage(2018, 12);
      month->ensurePolished();
      const int name = month->fontMetrics().horizontalAdvance(month->text());
      QVERIFY2(month->minimumWidth() >= name + 24, qPrintable(where));
    }
  }

  void onlyTheTipControlsCarryToolTips() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->startUp();
    QSet<QString> tipped;
    // Each tip table entry names a control in GBK; decoded, these names form the set of controls
    // allowed a tool tip.
    for (const auto& tip : board::tipTable()) tipped << ui::fromGbk(tip.control);
    int withTip = 0;
    // Every widget with a tip must be in the set, and the number of tipped widgets must equal the
    // set's size.
    for (auto* c : w->findChildren<QWidget*>()) {
      if (c->toolTip().isEmpty()) continue;
      QVERIFY2(tipped.contains(c->objectName()), qPrintable(c->objectName()));
      ++withTip;
    }
    QCOMPARE(withTip, tipped.size());
  }

  void disabledCloseButtonDoesNotLightUp() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* close = find<ui::WindowButton>(w.get(), u("图形按钮_关闭"));
    // A hand-made enter event at (5, 5) lights the button without moving the real pointer;
    // disabling it must then turn the light off although no leave event follows.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(close, &enter);
    QVERIFY(close->isLit());
    close->setEnabled(false);
    QVERIFY(!close->isLit());
  }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
