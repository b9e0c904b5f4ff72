// The live-draw page (channels, resting page, address editor) and the help
// page's offline text.
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "helpers/FakePlatform.h"
#include "text/Gbk.h"
#include "ui/platform/Gbk.h"
#include "ui/web/Browser.h"
#include "ui/web/HelpPage.h"
#include "ui/web/LivePage.h"

using namespace corvanta;
using corvanta::testing::find;

namespace {

// Widget names and expected texts in this file are UTF-8 literals with Chinese characters, so they
// go through fromUtf8 before being compared with QString object names or text.
QString u(const char* s) { return QString::fromUtf8(s); }

// What the user sees of the live-draw page: which browsers are visible, which
// of the three buttons are enabled, whether the editor is open.
struct LiveView {
  QString visibleBrowsers;  // e.g. "4", "123", ""
  QString enabledButtons;   // s = 现场直播, t = 停止直播, e = 设置开奖网址
  bool editorOpen;
  bool operator==(const LiveView&) const = default;
};

// Builds the view by looking up widgets by object name. Visible browsers are listed in ascending
// order and buttons in the fixed order s, t, e, so equal states always give equal strings.
LiveView viewOf(ui::LivePage* page) {
  LiveView v;
  for (int k = 1; k <= 4; ++k)
    if (!find<ui::Browser>(page, u("B超文本浏览框") + QString::number(k))->isHidden())
      v.visibleBrowsers += QString::number(k);
  if (find<QPushButton>(page, u("B按钮_现场直播"))->isEnabled()) v.enabledButtons += 's';
  if (find<QPushButton>(page, u("B按钮_停止直播"))->isEnabled()) v.enabledButtons += 't';
  if (find<QPushButton>(page, u("B按钮_设置开奖网址"))->isEnabled()) v.enabledButtons += 'e';
  v.editorOpen = !find<QGroupBox>(page, u("B分组框"))->isHidden();
  return v;
}

// QTest calls this when a QCOMPARE of two LiveViews fails, printing for example "browsers=123
// buttons=t editor=closed". QTest frees the returned buffer.
char* toString(const LiveView& v) {
  return QTest::toString(QStringLiteral("browsers=%1 buttons=%2 editor=%3")
                             .arg(v.visibleBrowsers, v.enabledButtons, v.editorOpen ? "open" : "closed"));
}

}  // namespace

namespace QTest {
// Without this specialization, QCOMPARE on LiveView could not print the two differing values.
template <>
char* toString(const LiveView& v) {
  return ::toString(v);
}
}  // namespace QTest

class WebPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void liveDrawStates() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->livePage();
    // Only the first of the three addresses is set, which is enough for startLiveDraw to begin a
    // draw.
    page->setAddresses({u("http://127.0.0.1:9/live1"), QString(), QString()});
    // At rest all four browsers show and all buttons work. While live, browser 4 is hidden and
    // only the stop button is enabled. While editing, no browser shows and every button is
    // disabled.
    const LiveView resting{"1234", "ste", false};
    const LiveView live{"123", "t", false};
    const LiveView editing{"", "", true};
    QCOMPARE(viewOf(page), resting);
    // The resting page lies over the three channels.
    const auto kids = page->children();
    // A later child is painted above an earlier sibling, so the main browser must come after
    // channel 3 in the child list to cover the channels.
    QVERIFY(kids.indexOf(page->mainBrowser()) > kids.indexOf(page->channel(3)));

    // Each step pairs a LivePage slot, called through a member-function pointer, with the view
    // expected right after it.
    struct Step {
      const char* what;
      void (ui::LivePage::*action)();
      LiveView after;
    };
    // After closing the editor only browser 4 shows, not all four as after a stop.
    const Step steps[] = {
        {"start", &ui::LivePage::startLiveDraw, live},
        {"stop", &ui::LivePage::stopLiveDraw, {"1234", "ste", false}},
        {"open editor", &ui::LivePage::openLiveAddressEditor, editing},
        {"save", &ui::LivePage::saveLiveAddresses, editing},
        {"close editor", &ui::LivePage::closeLiveAddressEditor, {"4", "ste", false}},
        {"start again", &ui::LivePage::startLiveDraw, live},
        {"stop again", &ui::LivePage::stopLiveDraw, {"1234", "ste", false}},
    };
    for (const auto& s : steps) {
      (page->*s.action)();
      // QVERIFY2 is used instead of QCOMPARE so a failure names the step that broke.
      QVERIFY2(viewOf(page) == s.after, s.what);
    }
    // The editor goes to the back again when closed.
    QCOMPARE(page->children().indexOf(find<QGroupBox>(page, u("B分组框"))), 0);
  }

  void buttonsDriveTheStates() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->livePage();
    page->setAddresses({QString(), QString(), u("http://127.0.0.1:9/live3")});
    // Real mouse clicks drive the same transitions as the direct slot calls in liveDrawStates, so
    // this checks the button connections.
    QTest::mouseClick(find<QPushButton>(page, u("B按钮_现场直播")), Qt::LeftButton);
    QCOMPARE(viewOf(page).enabledButtons, QStringLiteral("t"));
    QTest::mouseClick(find<QPushButton>(page, u("B按钮_停止直播")), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(page, u("B按钮_设置开奖网址")), Qt::LeftButton);
    QVERIFY(viewOf(page).editorOpen);
    QTest::mouseClick(find<QPushButton>(page, u("B按钮_关闭")), Qt::LeftButton);
    QCOMPARE(viewOf(page), (LiveView{"4", "ste", false}));
  }

  void eachStartNavigatesTheChannelsAfresh() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->livePage();
    page->setAddresses({u("http://127.0.0.1:9/live1"), u("127.0.0.1:9/live2"), QString()});
    page->startLiveDraw();
    QCOMPARE(page->channel(1)->currentUrl().toString(), u("http://127.0.0.1:9/live1"));
    QCOMPARE(page->channel(2)->currentUrl().toString(), u("http://127.0.0.1:9/live2"));
    QVERIFY(page->channel(3)->currentUrl().isEmpty());
    // Stopping shows the resting page's address in the channels.
    w->selectPage(4);
    page->stopLiveDraw();
    for (int k = 1; k <= 3; ++k) QCOMPARE(page->channel(k)->currentUrl(), page->mainBrowser()->currentUrl());
    QCOMPARE(page->mainBrowser()->currentUrl().toString(), u(CORVANTA_DEFAULT_SITE "/#Corvanta"));
    // An edit counts at the next start even without saving.
    find<QLineEdit>(page, u("B编辑框_开奖网址1"))->setText(u("http://127.0.0.1:9/other"));
    page->startLiveDraw();
    QCOMPARE(page->channel(1)->currentUrl().toString(), u("http://127.0.0.1:9/other"));
    // The count is the number of loads channel 1 has had since the window was made. A start that
    // did not navigate again would leave it lower.
    QCOMPARE(page->channel(1)->navigationCount(), 3);
    // The settings file must still not exist after the line-edit change and the start, so starting
    // writes nothing to disk.
    QVERIFY(!w->context().settings.exists());  // starting saves nothing
  }

  // Without any address (blanks count as none) 现场直播 starts nothing and
  // says where the addresses are set; the page stays as it was.
  void startWithoutAddressesSaysWhereToSetThem() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    w->show();
    w->selectPage(4);
    auto* page = w->livePage();
    // A string of spaces counts as blank, so all three slots are empty and the start must be
    // refused.
    page->setAddresses({QString(), u("   "), QString()});
    const LiveView before = viewOf(page);
    QList<int> navigations;
    // The navigation counts are recorded first, so a refused start can be shown to have loaded
    // nothing.
    for (int k = 1; k <= 3; ++k) navigations << page->channel(k)->navigationCount();
    QTest::mouseClick(find<QPushButton>(page, u("B按钮_现场直播")), Qt::LeftButton);
    QCOMPARE(viewOf(page), before);
    for (int k = 1; k <= 3; ++k) QCOMPARE(page->channel(k)->navigationCount(), navigations[k - 1]);
    QVERIFY(page->liveNotice()->isVisible());
    QVERIFY(page->liveNotice()->text().contains(u("设置开奖网址")));
    // The notice must overlap the main browser so that it is shown where the user is looking.
    QVERIFY(page->liveNotice()->geometry().intersects(page->mainBrowser()->geometry()));
    // With one address the draw starts as before.
    find<QLineEdit>(page, u("B编辑框_开奖网址2"))->setText(u("http://127.0.0.1:9/live2"));
    QTest::mouseClick(find<QPushButton>(page, u("B按钮_现场直播")), Qt::LeftButton);
    QCOMPARE(viewOf(page), (LiveView{"123", "t", false}));
  }

  void stopBeforeAnyStart() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* page = w->livePage();
    page->stopLiveDraw();
    QCOMPARE(viewOf(page), (LiveView{"1234", "ste", false}));
    // Each channel has loaded once, when the window was built. A stop with no earlier start adds
    // no further load.
    for (int k = 1; k <= 3; ++k) QCOMPARE(page->channel(k)->navigationCount(), 1);
  }

  void addressesRoundTripThroughTheSettingsFile() {
    testing::FakeWorld world;
    // The first address has Chinese characters and the second has a query with &, to test
    // encoding. The empty third address must come back empty.
    const QStringList addresses{u("http://127.0.0.1:9/直播一"), u("http://127.0.0.1:9/b?x=1&y=2"), QString()};
    {
      auto w = world.makeWindow();
      auto* page = w->livePage();
      page->openLiveAddressEditor();
      for (int k = 1; k <= 3; ++k)
        find<QLineEdit>(page, u("B编辑框_开奖网址") + QString::number(k))->setText(addresses[k - 1]);
      QTest::mouseClick(find<QPushButton>(page, u("B按钮_保存")), Qt::LeftButton);
      auto* message = find<QLabel>(page, u("B标签_设置开奖网址提示"));
      QVERIFY(!message->isHidden());
      QCOMPARE(message->text(), u("保存成功！＾_＾"));
      auto* timer = find<QTimer>(page, u("B时钟"));
      QVERIFY(timer->isActive());
      QCOMPARE(timer->interval(), 5000);
      // Emitting timeout directly runs the tick handler without waiting the 5000 ms interval.
      QMetaObject::invokeMethod(timer, "timeout");  // the B时钟 tick
      QVERIFY(message->isHidden());
      QVERIFY(!timer->isActive());
    }
    // The file holds GBK values under 开奖网址, which the next start puts back.
    auto w = world.makeWindow();
    const auto& settings = w->context().settings;
    // The stored value is raw GBK bytes, so it is compared with the GBK encoding of the Chinese
    // URL rather than with a QString.
    QCOMPARE(settings.read("开奖网址", "网址1"), text::gbk("http://127.0.0.1:9/直播一"));
    QStringList stored;
    for (const char* key : {"网址1", "网址2", "网址3"}) stored << ui::fromGbk(settings.read("开奖网址", key));
    w->livePage()->setAddresses(stored);
    QCOMPARE(w->livePage()->addresses(), addresses);
  }

  void offlineHelpText() {
    testing::FakeWorld world;
    auto w = world.makeWindow();
    auto* box = find<QPlainTextEdit>(w.get(), u("I编辑框_帮助"));
    // The help text box and the help page's browser share the same rectangle.
    QCOMPARE(box->geometry(), QRect(16, 16, 931, 611));
    QCOMPARE(w->helpPage()->browser()->geometry(), QRect(16, 16, 931, 611));
    QVERIFY(box->isReadOnly());
    const QString text = box->toPlainText();
    const std::string gbk = ui::toGbkText(text);
    // If any character could not be encoded in GBK, the round trip would change the text and this
    // comparison would fail.
    QCOMPARE(ui::fromGbkText(gbk), text);  // every character has a GBK form
    // The bounds are on the GBK byte count, not on the number of QString characters, and the
    // actual size is printed if the check fails.
    QVERIFY2(gbk.size() > 8500 && gbk.size() < 11000, std::to_string(gbk.size()).c_str());
    // The four sections in order, the eight pages in order inside the usage help,
    // the five query forms, and the history headed by product name and build date.
    qsizetype at = 0;
    for (const char* heading : {"★★★★★ 软件简介 ★★★★★",
                                "★★★★★ 软件声明 ★★★★★",
                                "★★★★★ 使用帮助 ★★★★★",
                                "1. 挑码",
                                "2. 统计器",
                                "3. 分析预测",
                                "4. 开奖直播",
                                "5. 备忘录",
                                "6. 开奖记录",
                                "p106",
                                "p518",
                                "08",
                                "018",
                                "118",
                                "0108",
                                "1988",
                                "2014",
                                "7. 号码属性",
                                "8. 软件设置",
                                "★★★★★ 更新记录 ★★★★★",
                                "Corvanta2018 build 20180216",
                                "Corvanta2017 build"}) {
      // The search starts where the previous heading was found, so headings must appear in the
      // listed order. The position stays at the start of the match, so a heading found at that
      // same position still passes.
      const auto next = text.indexOf(u(heading), at);
      QVERIFY2(next >= 0, heading);
      at = next;
    }
  }
};

QTEST_MAIN(WebPagesTest)
#include "web_pages_test.moc"
