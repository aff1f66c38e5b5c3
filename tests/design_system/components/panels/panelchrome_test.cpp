// The panel chrome in a window: bar forms, labels, faces and what a person
// does with them (hover the title, tab to "Try again", tap a tight face).
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/panels/panelchromelayout.h"
#include "design_system/components/panels/paneltitlescopes.h"
#include "design_system/components/status/korvoclock.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/theme/fernlo.h"
#include "settle/settle.h"
#include "settle/windowshown.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// Gives each test a shown 700 by 500 window and a clock for tooltip delays that moves when the
// test advances it. Tests build a panel from a string of QML properties, find its parts by object
// name, and either read the layout object behind it or act on it with pointer and keys.
class PanelChromeQml : public ::testing::Test {
protected:
    // Registered once for the suite, ahead of the first window, because bar heights and title
    // wrapping depend on the fonts' metrics.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    void SetUp() override
    {
        fx.window->resize(700, 500);
        fx.window->show();
        // Hover, clicks and focus need an exposed window. The check is fatal, so a test body does
        // not run without one.
        ASSERT_TRUE(korvo::testing::exposed(fx.window.get()));
    }
    QQuickItem *chrome(const QString &props)
    {
        // The two counters give retry and report actions something to increment that C++ can read
        // back. The given properties go in last, so they may also hold child items, which become
        // the panel's content.
        QQuickItem *item = fx.create(u"import QtQuick\nimport Korvo.DesignSystem\n"
                                     "PanelChrome { x: 20; property int retries: 0; property int reports: 0\n"
                                     "%1 }"_s.arg(props));
        fx.settle();
        return item;
    }
    static PanelChromeLayout *layoutOf(QQuickItem *chrome)
    {
        // The layout object is reached through the panel's `layout` property; the cast gives null
        // if that holds another type.
        return qobject_cast<PanelChromeLayout *>(chrome->property("layout").value<QObject *>());
    }
    static QQuickItem *named(QQuickItem *root, const QString &name)
    {
        return korvo::testing::QmlFixture::itemIn(root, name, true);
    }

    korvo::testing::QmlFixture fx;
    // The title's tooltip shows after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    // This keeps using `delays`, so it is declared after it: members are built in order and
    // destroyed in reverse, which ends the redirection before its clock goes.
    korvo::testing::DelayTimersOn delayTimers{delays};
};

TEST_F(PanelChromeQml, BarFormFollowsTheHeightAndTheBodyKnowsIt)
{
    // The probe is the panel's content and copies the form it sees in scope, which shows that the
    // body is told the same form the layout has chosen.
    QQuickItem *c = chrome(u"width: 300; height: 43; title: \"Boiler\"\n"
                           "Item { objectName: \"probe\"; property int seen: PanelTitleBarScope.form }"_s);
    ASSERT_TRUE(c);
    PanelChromeLayout *layout = layoutOf(c);
    ASSERT_TRUE(layout);
    QQuickItem *probe = c->findChild<QQuickItem *>(u"probe"_s);
    EXPECT_EQ(layout->form(), PanelTitleBarForm::dense);
    EXPECT_EQ(probe->property("seen").toInt(), int(PanelTitleBarForm::dense));
    c->setHeight(120);
    EXPECT_EQ(layout->form(), PanelTitleBarForm::standard);
    EXPECT_EQ(probe->property("seen").toInt(), int(PanelTitleBarForm::standard));
    EXPECT_EQ(layout->barHeight(), 36);
    // The body fills what the bar leaves.
    EXPECT_EQ(probe->height(), 120 - 36);
    EXPECT_EQ(probe->width(), 300);
    c->setHeight(27);
    EXPECT_EQ(layout->form(), PanelTitleBarForm::none);
    EXPECT_EQ(probe->property("seen").toInt(), int(PanelTitleBarForm::none));
    // The bar was dropped: the body carries the title for assistive technology.
    EXPECT_TRUE(layout->labelBody());
    QQuickItem *body = named(c, u"korvo-panel-body"_s);
    // Accessible.name is an attached property, so it is read through QQmlProperty with the QML
    // context that can resolve the Accessible type.
    EXPECT_EQ(QQmlProperty::read(body, u"Accessible.name"_s, qmlContext(c)).toString(), u"Boiler"_s);
}

TEST_F(PanelChromeQml, NoTitleAndEmptyTitleGiveNoLabelAndNoTooltip)
{
    QQuickItem *hidden = chrome(u"width: 300; height: 150; title: \"Boiler\"; showTitle: false"_s);
    EXPECT_EQ(layoutOf(hidden)->form(), PanelTitleBarForm::none);
    // A title hidden through showTitle is not handed to the body either, unlike a bar that was
    // dropped for lack of height.
    EXPECT_FALSE(layoutOf(hidden)->labelBody());
    EXPECT_FALSE(named(hidden, u"korvo-panel-title"_s));

    // At 25 high the bar would be dropped and its title moved to the body, but an empty title
    // leaves nothing to move.
    QQuickItem *empty = chrome(u"width: 300; height: 25; title: \"\""_s);
    EXPECT_FALSE(layoutOf(empty)->labelBody());
    // Placed at y 200, clear of the two panels above, so the pointer really meets this title.
    QQuickItem *emptyBar = chrome(u"y: 200; width: 300; height: 150; title: \"\""_s);
    QQuickItem *title = named(emptyBar, u"korvo-panel-title"_s);
    ASSERT_TRUE(title);
    fx.hover(title);
    // 700 ms is past the half second of delay. Settling afterwards gives a tooltip the chance to
    // appear, so that its absence means something.
    delays.advance(700);
    korvo::testing::settleUntilQuiet();
    EXPECT_TRUE(fx.tooltipTexts().isEmpty());
}

TEST_F(PanelChromeQml, HoverShowsTheFullTitle)
{
    const QString longTitle = u"Boiler house north wing condensate return and feedwater treatment overview"_s;
    QQuickItem *c = chrome(u"width: 220; height: 40; title: \"%1\""_s.arg(longTitle));
    ASSERT_TRUE(c);
    QQuickItem *title = named(c, u"korvo-panel-title"_s);
    ASSERT_TRUE(title);
    // At 40 high the panel has a single title line, which is too short for this text at 220 wide.
    EXPECT_EQ(title->property("maximumLineCount").toInt(), 1);
    fx.hover(title);
    // Exactly the delay is enough to open the tooltip; its appearance still needs the event loop,
    // hence the wait.
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return fx.tooltipTexts().contains(longTitle); }, u"fx.tooltipTexts().contains(longTitle)"_s))
        << fx.tooltipTexts().join(u'|').toStdString();
    // A point near the window's far corner, well outside the panel, which covers x 20 to 240 and y
    // 0 to 40.
    fx.hover(QPointF(690, 490));
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return fx.tooltipTexts().isEmpty(); }, u"fx.tooltipTexts().isEmpty()"_s));
}

TEST_F(PanelChromeQml, TheTitleTooltipOpensOnlyInAShownWindow)
{
    const QString longTitle = u"Boiler house north wing condensate return and feedwater treatment overview"_s;
    QQuickItem *c = chrome(u"width: 220; height: 40; title: \"%1\""_s.arg(longTitle));
    ASSERT_TRUE(c);
    QQuickItem *title = named(c, u"korvo-panel-title"_s);
    ASSERT_TRUE(title);
    // The tooltip object is kept by pointer, because its own visible property is what has to
    // change once the window is hidden.
    auto *tip = title->findChild<QObject *>(u"korvo-panel-title-tooltip"_s);
    ASSERT_TRUE(tip);
    fx.hover(title);
    delays.advance(500);
    // The tooltip has to be open first, or the check after hiding would pass without testing
    // anything.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return tip->property("visible").toBool(); }, u"tip->property('visible').toBool()"_s));
    // The window goes away under the pointer: the tooltip closes with it.
    fx.window->hide();
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return !tip->property("visible").toBool(); }, u"!tip->property('visible').toBool()"_s));
}

TEST_F(PanelChromeQml, ErrorWinsOverLoadingAndStaleWithoutStampHasNoCaption)
{
    QQuickItem *c = chrome(u"width: 300; height: 200; title: \"Boiler\"; hasError: true; isLoading: true\n"
                           "isStale: true"_s);
    // With both flags set just the error face is built; the loading face and the panel's own
    // content are absent, not merely hidden.
    EXPECT_TRUE(named(c, u"korvo-panel-error"_s));
    EXPECT_FALSE(named(c, u"korvo-panel-loading"_s));
    EXPECT_FALSE(named(c, u"korvo-panel-child"_s));
    EXPECT_FALSE(named(c, u"korvo-panel-caption"_s));
    QQuickItem *outline = named(c, u"korvo-panel-outline"_s);
    // Staleness still shows in the outline although there is no timestamp to write a caption from.
    // border.color is a grouped property, which QObject::property cannot read by that path, so
    // QQmlProperty does it.
    EXPECT_EQ(QQmlProperty::read(outline, u"border.color"_s).value<QColor>(), Fernlo::of(c)->colors().stale);
    QQuickItem *message = named(c, u"korvo-panel-error-message"_s);
    ASSERT_TRUE(message);
    // No message was given, so this is the default text.
    EXPECT_EQ(message->property("text").toString(), u"Data unavailable"_s);
}

TEST_F(PanelChromeQml, StaleCaptionReadsTheClockScope)
{
    // JavaScript counts months from zero, so month 2 in this Date is March and names the same day
    // as QDate(2025, 3, 4) below.
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
KorvoClock {
    width: 400; height: 300
    property alias chrome: c
    PanelChrome {
        id: c
        width: 300; height: 150; title: "Boiler"; isStale: true
        staleTimestamp: new Date(2025, 2, 4, 9, 5)
    }
}
)"_s);
    QQuickItem *c = root->property("chrome").value<QQuickItem *>();
    // Without a source the clock reads the system clock, years after 2025.
    QQuickItem *caption = named(c, u"korvo-panel-caption"_s);
    ASSERT_TRUE(caption);
    // The timestamp lies on another day than the clock's, so the caption spells out the date; on
    // the same day the time alone is enough.
    EXPECT_EQ(caption->property("text").toString(), u"Data from Mar 4, 2025, 9:05 AM"_s);
    // Parented to the root, so the source lives as long as the clock item that reads it.
    auto *source = new FunctionNowSource([] { return QDateTime(QDate(2025, 3, 4), QTime(14, 5)); }, root);
    root->setProperty("now", QVariant::fromValue<QObject *>(source));
    // The caption object found earlier is reused: replacing the source updates its text in place
    // and at once.
    EXPECT_EQ(caption->property("text").toString(), u"Data from 9:05 AM"_s);
    // A caption does not make the bar taller than the standard 36.
    EXPECT_EQ(layoutOf(c)->barHeight(), 36);
    // The dense bar never shows the caption.
    c->setProperty("dense", true);
    EXPECT_FALSE(layoutOf(c)->showCaption());
    EXPECT_FALSE(named(c, u"korvo-panel-caption"_s));
    EXPECT_EQ(layoutOf(c)->titleMaxLines(), 1);
}

TEST_F(PanelChromeQml, NestedCardsTakeTheNestedSurfaceUnlessGivenOne)
{
    // Both panels stand in the same nested scope and differ just in surfaceColor, so the second
    // shows that an explicit colour beats the scope's.
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
NestedSurfaceScope {
    width: 400; height: 300
    PanelChrome { objectName: "nested"; width: 200; height: 100; title: "Boiler" }
    PanelChrome { objectName: "own"; y: 110; width: 200; height: 100; title: "Boiler"; surfaceColor: "#123456" }
}
)"_s);
    fx.settle();
    const auto surfaceOf = [&](const QString &name) {
        QQuickItem *c = root->findChild<QQuickItem *>(name);
        return named(c, u"korvo-panel-surface"_s)->property("color").value<QColor>();
    };
    EXPECT_EQ(surfaceOf(u"nested"_s), Fernlo::of(root)->colors().surfaceNested);
    EXPECT_EQ(surfaceOf(u"own"_s), QColor(u"#123456"_s));
}

TEST_F(PanelChromeQml, TitleReserveRaisesStandardBarsOnly)
{
    // The outer reserve names no line count and comes out at two lines. The inner one asks for
    // three, and applies to the panel inside it.
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
PanelTitleReserve {
    width: 400; height: 300
    readonly property real twoLines: PanelChromeRules.standardTitleBarHeight(s, 2)
    property alias standard: s
    property alias dense: d
    PanelChrome { id: s; width: 300; height: 150; title: "Boiler" }
    PanelChrome { id: d; y: 160; width: 300; height: 150; title: "Boiler"; dense: true }
    PanelTitleReserve {
        lines: 3
        PanelChrome { objectName: "low"; width: 300; height: 50; title: "Boiler" }
    }
}
)"_s);
    fx.settle();
    auto *standard = layoutOf(root->property("standard").value<QQuickItem *>());
    auto *dense = layoutOf(root->property("dense").value<QQuickItem *>());
    // Computed with the panel's own text environment and type style, so the expected height
    // follows the font metrics instead of a fixed number. The QML helper has to arrive at the same
    // value.
    const double twoLines = standardTitleBarHeight(textEnvironmentOf(standard), flType(standard).labelSmall, 2);
    EXPECT_GE(twoLines, 36);
    EXPECT_EQ(standard->barHeight(), twoLines);
    EXPECT_EQ(root->property("twoLines").toDouble(), twoLines);
    // The dense panel stands in the same reserve and keeps its bar of 20.
    EXPECT_EQ(dense->barHeight(), 20);
    // Three reserved lines would need more than the 50 − 8 the panel allows.
    auto *low = layoutOf(root->findChild<QQuickItem *>(u"low"_s));
    EXPECT_GT(standardTitleBarHeight(textEnvironmentOf(low), flType(low).labelSmall, 3), 42);
    EXPECT_EQ(low->barHeight(), 42);
}

TEST_F(PanelChromeQml, KeyboardReachesTryAgainThroughTheRing)
{
    QQuickItem *c = chrome(u"width: 400; height: 220; title: \"Boiler\"; hasError: true\n"
                           "retryAction: () => retries++; reportAction: () => reports++"_s);
    QQuickItem *retry = named(c, u"korvo-panel-retry"_s);
    QQuickItem *report = named(c, u"korvo-panel-report"_s);
    ASSERT_TRUE(retry && report);
    // The window must be active for an item to hold active focus, and activation arrives through
    // the event loop, so the first focus check waits.
    fx.window->requestActivate();
    QTest::keyClick(fx.window.get(), Qt::Key_Tab);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return retry->hasActiveFocus(); }, u"retry->hasActiveFocus()"_s));
    EXPECT_TRUE(retry->property("showRing").toBool());
    // Return and Space each trigger the focused button once, which makes two retries.
    QTest::keyClick(fx.window.get(), Qt::Key_Return);
    QTest::keyClick(fx.window.get(), Qt::Key_Space);
    EXPECT_EQ(c->property("retries").toInt(), 2);
    // Try again comes before the report button in the tab order. A mouse click on the latter has
    // the same effect as Space, so the count goes from 1 to 2.
    QTest::keyClick(fx.window.get(), Qt::Key_Tab);
    EXPECT_TRUE(report->hasActiveFocus());
    QTest::keyClick(fx.window.get(), Qt::Key_Space);
    EXPECT_EQ(c->property("reports").toInt(), 1);
    fx.click(report);
    EXPECT_EQ(c->property("reports").toInt(), 2);
}

// A tap on a tight face retries when a retry action is given; held down, it
// gives its reason with "Try again" beside it.
TEST_F(PanelChromeQml, TightErrorFaceRetriesOnATapOnlyWithARetryAction)
{
    // Below the bar of 36 this panel leaves 80 - 36 = 44, too little for separate buttons, so the
    // whole face takes the tap and no retry button is found in it.
    QQuickItem *c = chrome(u"width: 300; height: 80; title: \"Boiler\"; hasError: true\n"
                           "retryAction: () => retries++; reportAction: () => reports++"_s);
    QQuickItem *face = named(c, u"korvo-panel-error"_s);
    ASSERT_TRUE(face);
    EXPECT_FALSE(named(c, u"korvo-panel-retry"_s));
    // The face's first child carries the accessible role and the tap handler. The role is a button
    // here because there is an action to run.
    QQuickItem *inner = face->childItems().value(0);
    ASSERT_TRUE(inner);
    EXPECT_EQ(QQmlProperty::read(inner, u"Accessible.role"_s, qmlContext(inner)).toInt(), int(QAccessible::Button));
    fx.click(face);
    EXPECT_EQ(c->property("retries").toInt(), 1);
    EXPECT_FALSE(fx.visibleItem(u"korvo-panel-error-reason-text"_s));

    QObject *tap = nullptr;
    // The handler is a QObject but not an item, so it is missing from childItems() and is searched
    // for among the plain children.
    for (QObject *child : inner->children()) {
        if (child->objectName() == u"korvo-panel-error-tap"_s)
            tap = child;
    }
    ASSERT_TRUE(tap);
    // The threshold is in seconds, so a press of 50 ms already counts as long, and the 200 ms
    // given to the release lies well beyond it.
    tap->setProperty("longPressThreshold", 0.05);
    // The spy is attached before the press, otherwise the signal could be missed.
    QSignalSpy longPresses(tap, SIGNAL(longPressed()));
    const QPoint at = face->mapToScene(QPointF(face->width() / 2, face->height() / 2)).toPoint();
    QTest::mousePress(face->window(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !longPresses.isEmpty(); }, u"the long press"_s));
    // Held past the threshold by the events' own clock too.
    QTest::mouseRelease(face->window(), Qt::LeftButton, {}, at, 200);
    // The 1 comes from the earlier click; the release after a long press adds nothing.
    EXPECT_EQ(c->property("retries").toInt(), 1) << "a held press gives the reason, it does not retry";
    QQuickItem *retry = nullptr;
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return (retry = fx.visibleItem(u"korvo-panel-error-reason-retry"_s)) != nullptr; }, u"the reason"_s));
    EXPECT_EQ(fx.visibleItem(u"korvo-panel-error-reason-text"_s)->property("text").toString(), u"Data unavailable"_s);
    fx.click(retry);
    EXPECT_EQ(c->property("retries").toInt(), 2);
    // The tight face and its reason offer retrying, so the report action has not run up to here.
    EXPECT_EQ(c->property("reports").toInt(), 0);

    // With just a report action there is nothing for a tap to run: the face is not announced as a
    // button, and a click on it leaves the counter at 0.
    QQuickItem *plain = chrome(u"y: 200; width: 300; height: 80; title: \"Boiler\"; hasError: true\n"
                               "reportAction: () => reports++"_s);
    QQuickItem *plainFace = named(plain, u"korvo-panel-error"_s);
    QQuickItem *plainInner = plainFace->childItems().value(0);
    EXPECT_NE(QQmlProperty::read(plainInner, u"Accessible.role"_s, qmlContext(plainInner)).toInt(),
              int(QAccessible::Button));
    fx.click(plainFace);
    EXPECT_EQ(plain->property("reports").toInt(), 0);
}

TEST_F(PanelChromeQml, LoadingLineRunsOnTheAnimationClockAndStandsStillWhenDisabled)
{
    // The driver is created before the panel, so the loading loop runs on stepped time from its
    // start.
    korvo::testing::SteppedAnimationDriver driver;
    QQuickItem *c = chrome(u"width: 300; height: 80; title: \"Boiler\"; isLoading: true"_s);
    // The face is the first child of the loading item and holds the fit, phase and animating
    // properties read below.
    QQuickItem *face = named(c, u"korvo-panel-loading"_s)->childItems().value(0);
    ASSERT_TRUE(face);
    // 80 − 36 = 44 high: tight, yet spoken as "Loading data".
    EXPECT_EQ(QQmlProperty::read(face, u"Accessible.name"_s, qmlContext(face)).toString(), u"Loading data"_s);
    EXPECT_FALSE(face->property("fit").value<LoadingFaceFit>().roomy);
    // A step of zero lets the animation begin without moving it forward.
    driver.advance(0);
    EXPECT_TRUE(face->property("animating").toBool());
    driver.advance(500);
    // One cycle takes 2000 ms: 500 ms gives a phase of 0.25, and another 1000 ms makes 1500 / 2000
    // = 0.75.
    EXPECT_NEAR(face->property("shownPhase").toDouble(), 0.25, 0.02);
    driver.advance(1000);
    EXPECT_NEAR(face->property("shownPhase").toDouble(), 0.75, 0.02);
    // Hidden: the loop stops.
    c->setVisible(false);
    EXPECT_FALSE(face->property("animating").toBool());
    c->setVisible(true);
    EXPECT_TRUE(face->property("animating").toBool());

    fx.motion->setReduceMotion(true);
    EXPECT_FALSE(face->property("animating").toBool());
    // With motion reduced the line rests at a fixed phase of 0.25 wherever the loop had got to, so
    // the comparison can be exact.
    EXPECT_EQ(face->property("shownPhase").toDouble(), 0.25);
}

} // namespace
