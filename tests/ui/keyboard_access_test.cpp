// Keyboard use and names for assistive technology on every page: the Tab
// chain, the keys on picture buttons, the arrow keys on the board, the boxes
// Tab leaves, Esc on the analysis window, where the focus goes, and the
// accessible names a screen reader gets.
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "helpers/FakePlatform.h"
#include "ui/analysis/AnalysisWindow.h"
#include "ui/app/NavButton.h"
#include "ui/base/Accessibility.h"
#include "ui/board/BoardPage.h"
#include "ui/records/RecordsPage.h"
#include "ui/stats/StatsPage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The control a focus stands for: a spin box's or combo box's editor line is
// the box; a set of radio buttons is one stop (Tab reaches the set, the arrow
// keys move within it), named by its first button.
QWidget* control(QWidget* w) {
  if (!w) return nullptr;
  if (auto* radio = qobject_cast<QRadioButton*>(w); radio && radio->autoExclusive())
    for (auto* first : w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (first->autoExclusive()) return first;
  for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
    if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)) return p;
  return w;
}

QString nameOf(QWidget* w) { return w ? w->objectName() : QStringLiteral("(none)"); }

// Every control of the window that the keyboard should reach now: shown,
// enabled and taking the focus from Tab (found without the order's code).
QSet<QWidget*> reachable(QWidget* window) {
  QSet<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (w->focusProxy() && !qobject_cast<QAbstractSpinBox*>(w) && !qobject_cast<QComboBox*>(w)) continue;
    out.insert(control(w));
  }
  return out;
}

QWidget* focused() { return control(QApplication::focusWidget()); }

void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QVERIFY(target);
  QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
}

bool isTabTypingBox(QWidget* w) {
  auto* box = qobject_cast<QPlainTextEdit*>(w);
  return box && !box->tabChangesFocus() && !box->isReadOnly();
}

// The whole cycle of Shift+Tab from `start`, back to it.
QList<QWidget*> walkBack(QWidget* start, int limit) {
  QList<QWidget*> seen{start};
  for (int i = 0; i < limit; ++i) {
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    if (focused() == start) return seen;
    // A date box steps through its fields before it lets Tab go.
    if (focused() != seen.back()) seen.append(focused());
  }
  return seen;
}

// The whole cycle of Tab from `start`. A box where Tab types a tab must keep
// the focus and take the tab; the walk goes on from the control after it.
QList<QWidget*> walkForward(QWidget* start, int limit, const QList<QWidget*>& backwards) {
  QList<QWidget*> seen{start};
  for (int i = 0; i < limit; ++i) {
    QWidget* here = focused();
    if (isTabTypingBox(here)) {
      auto* box = static_cast<QPlainTextEdit*>(here);
      const QString before = box->toPlainText();
      press(Qt::Key_Tab);
      if (focused() != here || box->toPlainText() != before + QLatin1Char('\t')) return {};
      box->setPlainText(before);
      // The walk goes on from the control after it in the Shift+Tab cycle.
      const int at = backwards.indexOf(here);
      if (at < 0) return {};
      if (at + 1 >= backwards.size()) return {};
      backwards[at + 1]->setFocus(Qt::OtherFocusReason);
    } else {
      press(Qt::Key_Tab);
    }
    if (focused() == start) return seen;
    if (focused() != seen.back()) seen.append(focused());
  }
  return seen;
}

// `anchors` (objectNames) appear in `order` in this order.
bool inOrder(const QList<QWidget*>& order, const QStringList& anchors, QString* why) {
  int from = 0;
  for (const auto& a : anchors) {
    int at = -1;
    for (int i = from; i < order.size(); ++i)
      if (order[i]->objectName() == a) {
        at = i;
        break;
      }
    if (at < 0) {
      *why = a + u(" missing or out of order");
      return false;
    }
    from = at + 1;
  }
  return true;
}

struct PageCase {
  int nav;
  const char* page;
  QStringList anchors;      // controls that must come in this order
  QStringList absent = {};  // controls that must not be reached (hidden under another)
};

const QList<PageCase>& pageCases() {
  static const QList<PageCase> cases{
      {1,
       "挑码页",
       {u("图形按钮_最小化"), u("图形按钮_关闭"), u("图形按钮1_首页"), u("图形按钮9_帮助"), u("肖01"), u("肖12"),
        u("H01"), u("H02"), u("H12"), u("H13"), u("H48"), u("H49"), u("A按钮_复制剩余号码"), u("A按钮_复位"),
        u("A单选框_杀码"), u("A选择框_累计"), u("A编辑框_杀码出码"), u("A按钮_确定")}},
      {2,
       "统计器页",
       {u("图形按钮9_帮助"),
        u("T编辑框_统计内容框"),
        u("T编辑框_统计结果框"),
        u("T按钮_红波"),
        u("T按钮_绿波"),
        u("T按钮_红单"),
        u("T按钮_4尾"),
        u("T按钮_复制统计结果"),
        u("T按钮_复制统计结果到备忘录"),
        u("T按钮_鼠"),
        u("T按钮_猪"),
        u("T按钮1"),
        u("T按钮7"),
        u("T按钮8"),
        u("T按钮49"),
        u("T编辑框_段数1"),
        u("T编辑框_段数2"),
        u("T按钮_段"),
        u("T按钮_1段"),
        u("T按钮_2段"),
        u("T按钮_3段"),
        u("T按钮_9尾"),
        u("T按钮_清空"),
        u("T按钮_清空上"),
        u("T按钮_清空下"),
        u("T按钮_统计")}},
      {3,
       "分析预测页",
       {u("C农历日期框_公历"), u("C按钮_前一天"), u("C按钮_后一天"), u("C编辑框_分析结果"), u("C按钮_分析预测"),
        u("C按钮_清空"), u("C按钮_复制分析结果"), u("C按钮_复制到备忘录")}},
      {4, "开奖直播页", {u("B按钮_现场直播"), u("B按钮_停止直播"), u("B按钮_设置开奖网址")}},
      {5,
       "备忘录页",
       {u("D编辑框"), u("D按钮_设置字体"), u("D按钮_插入日期时间"), u("D按钮_保存"), u("D选择框_自动备份")}},
      {6,
       "开奖记录页",
       {u("G高级表格"), u("G编辑框_数据"), u("G按钮_查询"), u("G按钮_取消查询"), u("G选择框_同时显示下一期开奖记录"),
        u("G按钮_走势分析"), u("G按钮_更新数据"), u("G按钮_恢复"), u("G颜色选择器"), u("G编辑框_字体大小"),
        u("G按钮_保存")},
       {u("G高级表格_查询")}},
      {7, "号码属性页", {u("图形按钮9_帮助"), u("E编辑框")}},
      {8,
       "软件设置页",
       {u("F选择框_窗口置顶"), u("F选择框_标准风格"), u("F选择框_蓝色风格"), u("F选择框_绿色风格"),
        u("F选择框_银色风格"), u("F选择框_挑码结果只显示号码"), u("F选择框_挑码面版排列1生肖"), u("F分组框1"),
        u("F选择框_统计时过滤括号内容"), u("F选择框_开奖记录显示详细项目"), u("F选择框_号码表年份2018"),
        u("F选择框_号码表年份当前农历年"), u("F按钮_保存"), u("F按钮_恢复默认设置")}},
      {9, "帮助页", {u("I编辑框_帮助")}},
  };
  return cases;
}

struct Named {
  const char* control;
  const char* name;
  const char* descriptionHas;
};

}  // namespace

class KeyboardAccessTest : public QObject {
  Q_OBJECT

  testing::FakeWorld world_;
  std::unique_ptr<ui::MainWindow> w_;

  void showWindow() {
    world_.connectivity.online = false;
    w_ = world_.makeWindow();
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    w_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w_.get()));
  }

 private slots:
  void init() { showWindow(); }
  void cleanup() { w_.reset(); }

  // Each page: Tab and Shift+Tab each go once round every control the page
  // and the window's own row show, the one exactly the other backwards, in
  // reading order, and nothing keeps the focus (a box where Tab types a tab is
  // left with Shift+Tab).
  void tabChainOfEveryPage_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < pageCases().size(); ++i) QTest::newRow(pageCases()[i].page) << i;
  }
  void tabChainOfEveryPage() {
    QFETCH(int, index);
    const auto& c = pageCases()[index];
    w_->selectPage(c.nav);
    QWidget* page = find<QWidget>(w_.get(), u(c.page));
    QVERIFY(page->isVisible());
    const QSet<QWidget*> all = reachable(w_.get());
    QWidget* start = find<QWidget>(w_.get(), u("图形按钮_最小化"));
    start->setFocus(Qt::OtherFocusReason);
    QCOMPARE(focused(), start);

    const QList<QWidget*> back = walkBack(start, all.size() + 10);
    QList<QWidget*> backOrder{back.front()};
    for (auto it = back.rbegin(); it != back.rend() - 1; ++it) backOrder.append(*it);
    const QList<QWidget*> forward = walkForward(start, all.size() + 10, backOrder);
    QVERIFY2(!forward.isEmpty(), "a box where Tab types a tab lost the focus or did not take the tab");

    QStringList names;
    for (auto* w : forward) names << nameOf(w);
    if (qEnvironmentVariableIsSet("SHOW_CHAIN")) fprintf(stderr, "%s\n", qPrintable(names.join(' ')));
    if (forward != backOrder) {
      QStringList b;
      for (auto* w : backOrder) b << nameOf(w);
      qWarning("forward: %s\nback: %s", qPrintable(names.join(' ')), qPrintable(b.join(' ')));
    }
    QCOMPARE(forward, backOrder);
    QCOMPARE(QSet<QWidget*>(forward.begin(), forward.end()).size(), forward.size());  // each once
    for (QWidget* w : all)
      QVERIFY2(forward.contains(w), qPrintable(nameOf(w) + u(" never reached: ") + names.join(' ')));
    for (QWidget* w : forward) QVERIFY2(all.contains(w), qPrintable(nameOf(w) + u(" is not a control of the page")));
    QString why;
    QVERIFY2(inOrder(forward, c.anchors, &why), qPrintable(why + u(" in ") + names.join(' ')));
    for (const auto& name : c.absent) QVERIFY2(!names.contains(name), qPrintable(name));
  }

  // The 120 filter boxes come group by group, each group's boxes in its rows,
  // in the order of the form.
  void filterBoxesKeepTheirPlaces() {
    const auto& boxes = w_->boardPage()->filterBoxes();
    QCOMPARE(int(boxes.size()), 120);
    const QList<QWidget*> order = ui::access::readingOrder(w_->boardPage());
    QList<QWidget*> filters;
    for (QWidget* w : order)
      if (std::find(boxes.begin(), boxes.end(), w) != boxes.end()) filters.append(w);
    QCOMPARE(filters.size(), 120);
    for (int i = 0; i < 120; ++i) QCOMPARE(nameOf(filters[i]), nameOf(boxes[std::size_t(i)]));
    // The zodiac arrangement moves the balls; the order follows their places.
    w_->boardPage()->useArrangement(board::Arrangement::Zodiac);
    const QList<QWidget*> moved = ui::access::readingOrder(w_->boardPage());
    QVERIFY(moved.indexOf(w_->boardPage()->ball(1)) < moved.indexOf(w_->boardPage()->ball(2)) ||
            w_->boardPage()->ball(1)->x() > w_->boardPage()->ball(2)->x());
  }

  // Every control the keyboard reaches on every page, and the charts and grids
  // of the analysis window, have a name a screen reader can speak.
  void everyControlHasAName() {
    for (const auto& c : pageCases()) {
      w_->selectPage(c.nav);
      for (QWidget* w : reachable(w_.get())) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        QVERIFY(a);
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(u(c.page) + u(": ") + nameOf(w)));
      }
    }
  }

  void namesFollowCaptionsAndState() {
    const Named cases[] = {
        {"图形按钮2_统计器", "统计器", "切换到这个页面"},
        {"图形按钮1_首页", "首页", "当前页面"},
        {"H07", "07号 红波 龙 存活", nullptr},
        {"H01", "01号 红波 狗 存活", nullptr},
        {"肖01", "生肖 狗", "01 13 25 37 49"},
        {"A选择框_红波", "红波", "杀波色"},
        {"T编辑框_统计结果框", "统计结果", "还没有统计结果"},
        {"C农历日期框_公历", "开奖日期", "农历"},
        {"G编辑框_数据", "查询数据", "查询数据（平码"},
        {"G高级表格", "开奖记录表", "列："},
        {"B编辑框_开奖网址1", "开奖网址1", nullptr},
        {"A按钮_复位", "复位", nullptr},
    };
    for (int k : {1, 2, 3, 4, 6}) w_->selectPage(k);  // every page shown once
    w_->selectPage(1);
    for (const auto& c : cases) {
      QWidget* w = find<QWidget>(w_.get(), u(c.control));
      w->setFocus(Qt::OtherFocusReason);  // names are brought up to date when a control gets the focus
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      QCOMPARE(a->text(QAccessible::Name), u(c.name));
      if (c.descriptionHas)
        QVERIFY2(a->text(QAccessible::Description).contains(u(c.descriptionHas)),
                 qPrintable(c.control + u(": ") + a->text(QAccessible::Description)));
    }
    // A killed ball says so as soon as the board has changed.
    QTest::mouseClick(w_->boardPage()->ball(7), Qt::LeftButton);
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(w_->boardPage()->ball(7))->text(QAccessible::Name),
                 u("07号 红波 龙 已杀"));
    // The statistics report names its sections.
    w_->selectPage(2);
    w_->statsPage()->input()->setPlainText(u("01 02 红"));
    w_->statsPage()->runStatistics();
    QTRY_VERIFY(!w_->statsPage()->isReportPending());
    QWidget* result = w_->statsPage()->result();
    result->setFocus(Qt::OtherFocusReason);
    const QString report = QAccessible::queryAccessibleInterface(result)->text(QAccessible::Description);
    QVERIFY2(report.contains(u("综合统计")), qPrintable(report));
  }

  // Space and Enter act on the picture buttons; the arrow keys move over the
  // board's balls and zodiac buttons; a click on a picture button still
  // leaves the focus where it was.
  void keysActOnPictureButtons() {
    auto* board = w_->boardPage();
    board->ball(1)->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Right);
    QCOMPARE(focused(), board->ball(2));
    press(Qt::Key_Down);
    QCOMPARE(focused(), board->ball(14));
    press(Qt::Key_Left);
    QCOMPARE(focused(), board->ball(13));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    QCOMPARE(focused(), board->zodiacButton(1));
    press(Qt::Key_Space);
    QVERIFY(board->zodiacButton(1)->isChecked());
    QCOMPARE(board->board().ballState(13), board::BallState::Killed);
    press(Qt::Key_Down);
    QCOMPARE(focused(), board->ball(1));
    press(Qt::Key_Return);
    QCOMPARE(board->board().ballState(1), board::BallState::Live);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(board->board().ballState(1), board::BallState::Killed);

    // The navigation row: Enter on a button shows its page and focuses the page.
    auto* nav = w_->navButton(2);
    nav->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QCOMPARE(w_->pageTabs()->currentIndex(), 1);
    QCOMPARE(nameOf(focused()), u("T编辑框_统计内容框"));
    // A token button appends its token on Enter.
    auto* token = find<QWidget>(w_.get(), u("T按钮7"));
    token->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QCOMPARE(w_->statsPage()->input()->toPlainText(), u("07 "));
    // A click on a picture button leaves the focus in the box.
    w_->statsPage()->input()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(token, Qt::LeftButton);
    QCOMPARE(nameOf(focused()), u("T编辑框_统计内容框"));
    QTest::mouseClick(w_->navButton(7), Qt::LeftButton);
    QCOMPARE(nameOf(focused()), u("E编辑框"));
  }

  // Tab moves on from the boxes that are not for typing tabs; in the memo it
  // types a tab and Shift+Tab leaves.
  void multiLineBoxes() {
    struct Case {
      int nav;
      const char* box;
      bool typesTab;
    };
    const Case cases[] = {{3, "C编辑框_分析结果", false},
                          {2, "T编辑框_统计结果框", false},
                          {2, "T编辑框_统计内容框", true},
                          {5, "D编辑框", true},
                          {1, "A编辑框_杀码出码", false}};
    for (const auto& c : cases) {
      w_->selectPage(c.nav);
      auto* box = find<QPlainTextEdit>(w_.get(), u(c.box));
      box->setFocus(Qt::OtherFocusReason);
      box->setPlainText(u("x"));
      box->moveCursor(QTextCursor::End);
      press(Qt::Key_Tab);
      QCOMPARE(focused() == box, c.typesTab);
      QCOMPARE(box->toPlainText(), c.typesTab ? u("x\t") : u("x"));
      box->setFocus(Qt::OtherFocusReason);
      press(Qt::Key_Backtab, Qt::ShiftModifier);
      QVERIFY2(focused() != box, c.box);
    }
  }

  // Switching pages gives the page's first control (or the one the page table
  // names) the focus; a notice over the page does not take it.
  void focusOnPageSwitchAndNotices() {
    struct Case {
      int nav;
      const char* focus;
    };
    const Case cases[] = {{4, "B按钮_现场直播"}, {6, "G高级表格"},        {7, "E编辑框"},
                          {9, "I编辑框_帮助"},   {3, "C编辑框_分析结果"}, {8, "F分组框1"}};
    for (const auto& c : cases) {
      w_->navButton(c.nav)->setFocus(Qt::TabFocusReason);
      press(Qt::Key_Space);
      QCOMPARE(nameOf(focused()), u(c.focus));
    }
    // Ctrl+Tab and Ctrl+Shift+Tab switch pages the same way.
    w_->selectPage(5);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(nameOf(focused()), u("G高级表格"));
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(nameOf(focused()), u("G高级表格"));

    w_->selectPage(2);
    auto* copy = find<QWidget>(w_.get(), u("T按钮_复制统计结果"));
    copy->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);  // nothing to copy: the hint shows over the page
    QVERIFY(w_->statsPage()->hintLabel()->isVisible());
    QCOMPARE(focused(), copy);

    // A button disabled while its work runs hands the focus on, and gets it
    // back when enabled again (unless the user has moved on meanwhile).
    w_->selectPage(6);
    auto* update = find<QWidget>(w_.get(), u("G按钮_更新数据"));
    update->setFocus(Qt::TabFocusReason);
    auto* restore = find<QWidget>(w_.get(), u("G按钮_恢复"));
    update->setEnabled(false);  // the focus moves on to 恢复, which is disabled next
    restore->setEnabled(false);
    QVERIFY(focused() != update && focused() != restore);
    update->setEnabled(true);
    restore->setEnabled(true);
    QCOMPARE(focused(), update);
    update->setEnabled(false);
    find<QWidget>(w_.get(), u("G编辑框_数据"))->setFocus(Qt::TabFocusReason);
    update->setEnabled(true);
    QCOMPARE(nameOf(focused()), u("G编辑框_数据"));
  }

  // The focus ring shows around the control the keyboard moved to, and goes
  // when the mouse is used.
  void focusRingFollowsTheKeyboard() {
    w_->navButton(1)->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Tab);
    QWidget* now = focused();
    QCOMPARE(nameOf(now), u("图形按钮2_统计器"));
    QWidget* ring = w_->findChild<QWidget*>(u("焦点框"));
    QVERIFY(ring);
    QVERIFY(ring->isVisible());
    const QRect place(now->mapTo(w_.get(), QPoint(0, 0)), now->size());
    QVERIFY(ring->geometry().contains(place));
    QTest::mouseClick(w_->boardPage()->ball(3), Qt::LeftButton);
    QVERIFY(!ring->isVisible());
  }

  // Esc closes the analysis window and the focus goes back to 走势分析.
  void escClosesTheAnalysisWindow() {
    w_->selectPage(6);
    auto* open = find<QWidget>(w_.get(), u("G按钮_走势分析"));
    open->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    ui::AnalysisWindow* analysis = w_->recordsPage()->analysisWindow();
    QVERIFY(analysis);
    QVERIFY(QTest::qWaitForWindowExposed(analysis));
    analysis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(analysis));
    // Its controls and charts are named too.
    for (QWidget* w : analysis->findChildren<QWidget*>()) {
      if (!w->isVisible() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy()) continue;
      w->setFocus(Qt::OtherFocusReason);
      QVERIFY2(!QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty(), qPrintable(nameOf(w)));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!analysis->isVisible());
    QTRY_COMPARE(focused(), open);
  }
};

QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
