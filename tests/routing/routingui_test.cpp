/*
 * Runs the routing QML against an AppRouter fed by a fake environment and checks what the scene
 * holds after each navigation. Small model tests come first; the RoutingQml fixture then hangs the
 * router and the providers on one QML engine, so that a call such as router->go() shows up in the
 * branch stacks of the container under test. The tests control time through separate sources: one
 * virtual clock for the memory trim, another for tooltip delays, and a stepped animation driver in
 * the tests that watch transitions. Where reduce motion is on instead, the stacks can be read
 * right after a navigation.
 */
#include "router/fakerouterenvironment.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/reportrecorder.h"
#include "qml/steppeduntil.h"

#include "branchpagesmodel.h"
#include "routerview.h"
#include "screenmemorytrim.h"
#include "design_system/painters/imagepainteditem.h"
#include "design_system/painters/sharedimages.h"
#include "routing/screenregistry.h"
#include "ui/reporting/reportentrymodel.h"
#include "core/kernel/container.h"
#include "ui/viewmodel/containerscope.h"
#include "ui/viewmodel/pagescope.h"
#include "core/kernel/clockprovider.h"

#include "render/offscreenrender.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QDir>
#include <QQmlExpression>
#include <QFile>
#include <QFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>


using namespace Qt::StringLiterals;
using namespace korvo::routing;
using namespace korvo::routing::test;

namespace {

// Searches the item tree: Repeater and Loader items are not QObject children.
QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    return korvo::testing::QmlFixture::itemIn(root, name);
}

// The id is the page's identity and also shapes its location, so page(4, false) sits at "/p4". The
// kind is fixed, which makes the detail flag the only other difference between two pages.
RoutePage page(quint64 id, bool detail)
{
    RoutePage p;
    p.id = id;
    p.location = u"/p"_s + QString::number(id);
    p.match.kind = RouteKind::dashboardViewer;
    p.match.detail = detail;
    return p;
}

TEST(BranchPagesModel, KeepsThePagesThatStayAndSaysHowTheTopChanged)
{
    BranchPagesModel model;
    // Listens to the model through every setPages() call below and, in Fatal mode, aborts the run
    // as soon as the row signals and the rows disagree.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy spy(&model, &BranchPagesModel::stackChanged);
    // The first argument is how many pages were kept from the bottom, the second whether the
    // change at the top was a detail page's. Going from pages 1 and 2 to pages 1 and 3 keeps one,
    // hence {1, true}.
    const auto last = [&spy] { return std::pair{spy.last().at(0).toInt(), spy.last().at(1).toBool()}; };

    model.setPages({page(1, false)});
    EXPECT_EQ(last(), (std::pair{0, false}));
    model.setPages({page(1, false), page(2, true)});
    EXPECT_EQ(last(), (std::pair{1, true})) << "a detail page entered";
    model.setPages({page(1, false), page(3, true)});
    EXPECT_EQ(last(), (std::pair{1, true}));
    model.setPages({page(1, false)});
    // The page now on top is not a detail page; the flag speaks of the one that left, so the view
    // can pick the matching exit.
    EXPECT_EQ(last(), (std::pair{1, true})) << "a detail page left";
    model.setPages({page(1, false)});
    EXPECT_EQ(spy.count(), 4) << "no change, no signal";
    // Page 4 takes the place of page 1 at the bottom, so nothing is kept and the first argument is
    // 0 again.
    model.setPages({page(4, false)});
    EXPECT_EQ(last(), (std::pair{0, false}));

    EXPECT_EQ(model.count(), 1);
    const QVariantMap props = model.pagesFrom(0).first().toMap();
    EXPECT_EQ(props.value(u"routeName"_s), u"DashboardViewerScreen"_s);
    // No screen is registered for this kind here, so the model falls back to the placeholder,
    // which takes the route name and the location as its properties.
    EXPECT_EQ(props.value(u"screenUrl"_s).toUrl().fileName(), u"PlaceholderScreen.qml"_s);
    EXPECT_EQ(props.value(u"screenProperties"_s).toMap(),
              (QVariantMap{{u"routeName"_s, u"DashboardViewerScreen"_s}, {u"location"_s, u"/p4"_s}}));
}

// A kept page that takes new arguments is updated in place and said so.
TEST(BranchPagesModel, AKeptPageWithNewArgumentsIsUpdated)
{
    BranchPagesModel model;
    QSignalSpy stack(&model, &BranchPagesModel::stackChanged);
    QSignalSpy updated(&model, &BranchPagesModel::pageUpdated);
    // The id stays 1 through the whole test. That is what makes the second setPages() an update of
    // a kept page and not a replacement.
    RoutePage hub = page(1, false);
    hub.match.kind = RouteKind::manageTeam;
    hub.location = u"/team?tab=oncall"_s;
    hub.arguments.tab = TeamTab::onCall;
    model.setPages({hub});
    hub.location = u"/team?tab=escalation"_s;
    hub.arguments.tab = TeamTab::escalation;
    model.setPages({hub});
    EXPECT_EQ(stack.count(), 1) << "no page came or went";
    ASSERT_EQ(updated.count(), 1);
    // The signal names the row of the updated page. Both the page's own location and the copy
    // inside its screen properties must have moved on.
    EXPECT_EQ(updated.last().at(0).toInt(), 0);
    const QVariantMap props = model.pagesFrom(0).first().toMap();
    EXPECT_EQ(props.value(u"location"_s), u"/team?tab=escalation"_s);
    EXPECT_EQ(props.value(u"screenProperties"_s).toMap().value(u"location"_s), u"/team?tab=escalation"_s);
    // The same arguments a second time are no update, so the count stays at 1.
    model.setPages({hub});
    EXPECT_EQ(updated.count(), 1);
}

// Without the field-report feature nothing is offered; with it, the switch
// is read again when an action starts, so a report asked for in the same
// turn as reporting went off is not opened, and -1 means no panel.
TEST(ReportEntryModel, OffByDefaultAndReadsTheSwitchWhenAnActionStarts)
{
    korvo::ProviderContainer bare;
    korvo::ReportEntryModel plain;
    plain.attachTo(bare);
    EXPECT_TRUE(plain.suppressed());
    // This container has no recorder to ask, so all that is required of the call is that it
    // returns.
    plain.open(nullptr, 7);

    korvo::testing::ReportRecorder reports;
    korvo::ProviderContainer providers{std::vector<korvo::Override>{reports.override()}};
    reports.setSuppressed(providers, false);
    korvo::ReportEntryModel model;
    model.attachTo(providers);
    EXPECT_FALSE(model.suppressed());
    QSignalSpy changes(&model, &korvo::ReportEntryModel::suppressedChanged);
    model.open(nullptr, 7);
    model.open(nullptr);
    // The panel number is passed on as given, and a call without one arrives as an empty optional,
    // not as a number.
    EXPECT_EQ(reports.panels(), (std::vector<std::optional<qint64>>{7, std::nullopt}));

    reports.setSuppressed(providers, true);
    // Called before the event loop has run, so the model has not yet been told of the change and
    // must ask the switch itself. Settling first would hide that case.
    model.open(nullptr, 8);
    EXPECT_EQ(reports.opened().size(), 2u) << "off since this turn began";
    EXPECT_TRUE(model.suppressed());
    korvo::testing::settleUntilQuiet();
    // Two reads of the switch have happened by now, yet the change is announced once.
    EXPECT_EQ(changes.size(), 1);
    reports.setSuppressed(providers, false);
    korvo::testing::settleUntilQuiet();
    EXPECT_FALSE(model.suppressed()) << "follows the switch live";
    providers.dispose();
}

class RoutingQml : public ::testing::Test {
protected:
    // The state is filled before the router is built on it, and the router and the container are
    // attached to the engine before any test creates QML that looks them up. The 400 wide window
    // counts as compact, which the title row tests rely on.
    RoutingQml()
    {
        state->snapshot = signedIn();
        state->sections = sampleSections(std::make_shared<SettingsFlags>());
        router = std::make_unique<AppRouter>(std::make_unique<FakeRouterEnvironment>(state));
        RouterView::attachRouter(&fx.engine, router.get());
        korvo::attachContainer(&fx.engine, &providers);
        fx.window->resize(400, 300);
        fx.window->show();
    }

    QQuickItem *container()
    {
        return fx.create(u"import QtQuick\nimport Korvo.Routing\n"
                         "AnimatedBranchContainer { width: 400; height: 300; view: RouterView {} }"_s);
    }
    static QObject *stackOf(QQuickItem *root, int branch)
    {
        // Each branch has a slot named by its number, and the slot's first child carries the
        // stack. The result is null while a slot is missing or has no child, so callers check it
        // where that matters.
        auto *slot = findItem(root, u"korvo-branch-"_s + QString::number(branch));
        return slot && !slot->childItems().isEmpty() ? slot->childItems().first()->property("stack").value<QObject *>()
                                                     : nullptr;
    }
    static QQuickItem *top(QObject *stack) { return stack->property("currentItem").value<QQuickItem *>(); }
    // The lowest page, created if the stack has not needed it yet.
    static QQuickItem *bottomOf(QObject *stack)
    {
        // Evaluated in the stack's own QML context, where the name StackView resolves. ForceLoad
        // makes the stack build an item it has so far only recorded, so merely calling this can
        // create a page.
        QQmlExpression get(qmlContext(stack), stack, u"get(0, StackView.ForceLoad)"_s);
        return get.evaluate().value<QQuickItem *>();
    }

    // Member order matters from here on. Members are destroyed in reverse, so the engine inside fx
    // goes before the providers and the router its QML uses, and the registry, recorder and clock
    // outlive the providers that were built from them.
    std::shared_ptr<FakeState> state = std::make_shared<FakeState>();
    std::unique_ptr<AppRouter> router;
    // The screens the test registers before it shows a view.
    std::shared_ptr<ScreenRegistry> screens = std::make_shared<ScreenRegistry>();
    // Reporting is off until a test switches it on.
    korvo::testing::ReportRecorder reports;
    // The engine's clock: the memory trim after a screen closes waits on it.
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    // The override hands out the fixture's own registry, as const, and not a copy. A
    // registerScreen() call in a test body therefore reaches the views without new providers.
    korvo::ProviderContainer providers{std::vector<korvo::Override>{
        korvo::overrideWith(screenRegistryProvider,
                            [s = screens](korvo::Ref &) { return std::shared_ptr<const ScreenRegistry>(s, s.get()); }),
        reports.override(), korvo::overrideClock(clock)}};
    korvo::testing::QmlFixture fx{{.appFonts = true}};
    // Tooltips show after half a second of hover on this clock.
    korvo::testing::VirtualClock delays;
    // Refers to the clock declared just above and so must come after it. That clock is apart from
    // the engine's: advancing one leaves the other where it was.
    korvo::testing::DelayTimersOn delayTimers{delays};
};

TEST_F(RoutingQml, ContainerShowsTheCurrentBranchAndStacksFollowTheRouter)
{
    // Without this the branches would still be fading when expectCurrent() reads their opacity
    // straight after a navigation.
    fx.motion->setReduceMotion(true);
    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    const auto slot = [root](int i) { return findItem(root, u"korvo-branch-"_s + QString::number(i)); };
    const auto expectCurrent = [&slot](int current) {
        // Looks at every slot and not just the current one, so a branch left visible or still
        // taking input is caught too.
        for (int i = 0; i < kBranchCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(slot(i)->opacity(), i == current ? 1.0 : 0.0);
            EXPECT_EQ(slot(i)->isVisible(), i == current);
            EXPECT_EQ(slot(i)->isEnabled(), i == current);
        }
    };
    expectCurrent(0);

    router->go(u"/dashboards/d/a"_s);
    expectCurrent(1);
    QObject *stack = stackOf(root, 1);
    ASSERT_NE(stack, nullptr);
    // Going straight to a detail location puts the list page under it, so the depth is 2 although
    // only one navigation was made.
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    QQuickItem *detail = top(stack);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->property("location").toString(), u"/dashboards/d/a"_s);
    auto *name = findItem(detail, u"korvo-placeholder-name"_s);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), u"DashboardViewerScreen"_s);

    router->go(u"/alerts"_s);
    expectCurrent(2);
    EXPECT_FALSE(detail->property("branchActive").toBool());
    router->goBranch(1, false);
    expectCurrent(1);
    EXPECT_EQ(top(stack), detail) << "the kept page is not rebuilt";
    EXPECT_TRUE(detail->property("branchActive").toBool());

    // The list has been covered since the stack was made, so it may not exist yet; bottomOf()
    // builds it, and its address then serves to show that later changes leave it alone.
    QQuickItem *list = bottomOf(stack);
    ASSERT_NE(list, nullptr);
    router->go(u"/dashboards/d/c"_s); // replaces the detail page only
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    EXPECT_EQ(top(stack)->property("location").toString(), u"/dashboards/d/c"_s);
    EXPECT_EQ(bottomOf(stack), list);
    // The first detail page was replaced by the one for "c", so its pointer is of no further use
    // and the new top is read.
    router->go(u"/dashboards/d/a"_s);
    detail = top(stack);

    // push() adds above the current page where go() replaced it, so "b" stands on "a" and pop()
    // uncovers the same item.
    router->push(u"/dashboards/d/b"_s);
    EXPECT_EQ(stack->property("depth").toInt(), 3);
    router->pop();
    EXPECT_EQ(stack->property("depth").toInt(), 2);
    EXPECT_EQ(top(stack), detail);
    // With true the branch goes back to its first page; with false, as above, it returns to where
    // it was left.
    router->goBranch(1, true);
    EXPECT_EQ(top(stack), list);
    EXPECT_EQ(stack->property("depth").toInt(), 1);
    EXPECT_EQ(top(stack)->property("location").toString(), u"/dashboards"_s);
}

// The team hub's tab switch keeps its page and screen; the screen takes the
// new location.
TEST_F(RoutingQml, AKeptPageTakesItsNewArguments)
{
    fx.motion->setReduceMotion(true);
    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    router->go(u"/team?tab=oncall"_s);
    QObject *stack = stackOf(root, 3);
    ASSERT_NE(stack, nullptr);
    QQuickItem *hub = top(stack);
    ASSERT_NE(hub, nullptr);
    auto *screen = findItem(hub, u"korvo-route-screen"_s);
    ASSERT_NE(screen, nullptr);
    // The route screen is a holder and the real screen is its item. Keeping both addresses tells
    // an update in place from a reload, which would show the same location on a new object.
    QObject *placeholder = screen->property("item").value<QObject *>();
    ASSERT_NE(placeholder, nullptr);
    router->go(u"/team?tab=escalation"_s);
    EXPECT_EQ(top(stack), hub);
    EXPECT_EQ(screen->property("item").value<QObject *>(), placeholder);
    EXPECT_EQ(hub->property("location").toString(), u"/team?tab=escalation"_s);
    EXPECT_EQ(placeholder->property("location").toString(), u"/team?tab=escalation"_s);
}

TEST_F(RoutingQml, ScreenTitleBackButtonIsAPaddedSquareWithATooltip)
{
    // Puts the router on a detail page so that the back button has somewhere to go; the list
    // beneath is where the click must end.
    router->go(u"/dashboards/d/a"_s);
    QQuickItem *row = fx.create(u"import QtQuick\nimport Korvo.Routing\n"
                                "ScreenTitle { width: 400; text: \"Boilers\"; leading: true; withGutter: true }"_s);
    ASSERT_NE(row, nullptr);
    auto *back = findItem(row, u"korvo-screen-title-back"_s);
    ASSERT_NE(back, nullptr);
    // A 48 tap target holding the 40 square, with the 24 glyph 8 inside it.
    EXPECT_EQ(back->size(), QSizeF(48, 48));
    auto *square = back->property("background").value<QQuickItem *>();
    auto *glyph = back->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(square && glyph);
    // The 40 square is centred in the 48 target, (48 - 40) / 2 = 4, and the glyph starts 8 further
    // in, at 12.
    EXPECT_EQ(QRectF(square->position(), square->size()), QRectF(4, 4, 40, 40));
    EXPECT_EQ(QRectF(glyph->position(), glyph->size()), QRectF(12, 12, 24, 24));
    EXPECT_EQ(glyph->property("font").value<QFont>().pixelSize(), 24);
    // The square starts at the gutter (16 on a compact row).
    EXPECT_EQ(square->mapToItem(row, QPointF(0, 0)).x(), 16);

    // The pointer is first parked in a far corner, so that moving onto the button is a real entry
    // and starts the hover delay.
    fx.hover(QPointF(399, 299));
    fx.hover(back);
    delays.advance(500);
    // The delay has run out on the virtual clock, but the tooltip still needs the event loop to
    // turn before its text can be found.
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return fx.tooltipTexts().contains(u"Back"_s); }, u"fx.tooltipTexts().contains('Back')"_s));
    fx.picture(u"routing"_s, u"screen-title-back"_s);
    fx.click(back);
    EXPECT_EQ(router->location(), u"/dashboards"_s);
}

// The title row's report button: nothing while reporting is off, following
// the switch live; icon-only on a compact window, with its word on a wider
// one; one button for assistive technology named by its tooltip; keys, a
// tap and the accessible press each open one report without a panel.
TEST_F(RoutingQml, ScreenTitleReportActionFollowsTheSwitchAndOpensAReport)
{
    // Reporting is off when the fixture starts, so the button is looked at first in its hidden
    // state.
    router->go(u"/dashboards/d/a"_s);
    QQuickItem *row = fx.create(u"import QtQuick\nimport Korvo.Routing\n"
                                "ScreenTitle { width: 400; text: \"Boilers\"; withGutter: true }"_s);
    ASSERT_NE(row, nullptr);
    fx.settle();
    fx.drawn();
    auto *report = findItem(row, u"korvo-screen-title-report"_s);
    QQuickItem *label = nullptr;
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->isVisible());
    // The size has to be zero as well: hiding the button alone would still leave a gap at the end
    // of the row.
    EXPECT_EQ(report->width(), 0);
    EXPECT_EQ(report->height(), 0);
    QTest::keyClick(fx.window.get(), Qt::Key_Tab);
    EXPECT_FALSE(report->hasActiveFocus()) << "not in the tab chain while reporting is off";

    reports.setSuppressed(providers, false);
    fx.settle();
    fx.drawn();
    ASSERT_TRUE(report->isVisible());
    EXPECT_GE(report->width(), 44);
    EXPECT_GE(report->height(), 44);
    EXPECT_TRUE(report->property("compact").toBool()) << "a 400 window is compact";
    EXPECT_FALSE(findItem(report, u"report-action-word"_s)->isVisible());
    // The gutter (16) at the end, the title takes the rest.
    EXPECT_EQ(report->mapToItem(row, QPointF(report->width(), 0)).x(), 400 - 16);
    label = nullptr;
    // The title has no object name, so it is found by its text among the button's siblings.
    for (QQuickItem *item : report->parentItem()->childItems()) {
        if (item->property("text").toString() == u"Boilers"_s)
            label = item;
    }
    ASSERT_NE(label, nullptr);
    // One gutter at each end and the button come off the row: with a 44 wide button, 400 - 32 - 44
    // leaves 324.
    EXPECT_EQ(label->width(), 400 - 2 * 16 - report->width());

    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(report);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Button);
    EXPECT_EQ(a11y->text(QAccessible::Name), u"Report a problem with this screen"_s);
    EXPECT_EQ(a11y->childCount(), 0) << "the inner glyph and word are not announced";

    fx.hover(QPointF(2, 2));
    fx.hover(report);
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil(
        [&] { return fx.tooltipTexts().contains(u"Report a problem with this screen"_s); }, u"the tooltip"_s));

    // The focus reason matters: the ring is for focus that arrives by keyboard, so a plain
    // forceActiveFocus() would not stand for a Tab press.
    report->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_TRUE(report->property("showRing").toBool());
    // Four ways to press, each worth one report: Return, Space, a click and the accessible press.
    // A key that also triggered the click path would push the count above 4.
    QTest::keyClick(fx.window.get(), Qt::Key_Return);
    QTest::keyClick(fx.window.get(), Qt::Key_Space);
    fx.click(report);
    a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    fx.settle();
    fx.drawn();
    ASSERT_EQ(reports.opened().size(), 4u);
    for (const auto &opened : reports.opened()) {
        EXPECT_EQ(opened.context.data(), report);
        EXPECT_EQ(opened.suspectPanelId, std::nullopt);
    }

    // Off again while shown: gone, and its place opens nothing.
    const QPointF at = report->mapToScene(QPointF(report->width() / 2, report->height() / 2));
    // The point above was taken while the button still had its size. After this switch its width
    // is 0, and its middle could no longer be worked out.
    reports.setSuppressed(providers, true);
    fx.settle();
    fx.drawn();
    EXPECT_FALSE(report->isVisible());
    EXPECT_EQ(report->width(), 0);
    // The title takes over the button's place, 400 - 32 = 368, and the click that follows lands
    // there without adding a report.
    EXPECT_EQ(label->width(), 400 - 2 * 16);
    QTest::mouseClick(fx.window.get(), Qt::LeftButton, {}, at.toPoint());
    fx.settle();
    fx.drawn();
    EXPECT_EQ(reports.opened().size(), 4u);
}

TEST_F(RoutingQml, ScreenTitleReportActionShowsItsWordOnAWideWindow)
{
    reports.setSuppressed(providers, false);
    // The window is made wide while the row stays at 400, so the two disagree and show which of
    // them decides.
    fx.window->resize(800, 300);
    QQuickItem *row = fx.create(u"import QtQuick\nimport Korvo.Routing\n"
                                "ScreenTitle { width: 400; text: \"Boilers\" }"_s);
    ASSERT_NE(row, nullptr);
    fx.settle();
    fx.drawn();
    auto *report = findItem(row, u"korvo-screen-title-report"_s);
    ASSERT_NE(report, nullptr);
    EXPECT_FALSE(report->property("compact").toBool()) << "the window's width class, not the row's";
    QQuickItem *word = findItem(report, u"report-action-word"_s);
    ASSERT_TRUE(word && word->isVisible());
    EXPECT_EQ(word->property("text").toString(), u"Report"_s);
    EXPECT_GT(report->width(), 44);
    // The same button and word are kept while the window narrows, so this also checks that the
    // width class is followed live and not read once on creation.
    fx.window->resize(500, 300);
    fx.settle();
    fx.drawn();
    EXPECT_TRUE(report->property("compact").toBool());
    EXPECT_FALSE(word->isVisible());
    EXPECT_EQ(report->width(), 44);
    fx.picture(u"routing"_s, u"screen-title-report-compact"_s);
}

TEST_F(RoutingQml, DetailPagesFadeAndSlideInUnlessSelfAnimated)
{
    QTemporaryDir dir;
    const QString screen = dir.filePath(u"SettingsTestScreen.qml"_s);
    QFile file(screen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The screen declares the three properties that a settings page is given, and holds one
    // self-moving item, so the test can watch the page and its content apart from each other.
    file.write("import QtQuick\nimport Korvo.Routing\nItem {\n"
               "  property string sectionId\n  property string childId\n  property string backToTitle\n"
               "  KorvoDetailTransition { objectName: \"moving\"; anchors.fill: parent }\n}\n");
    file.close();
    screens->registerScreen(RouteKind::settings, QUrl::fromLocalFile(screen));
    // The transitions run on Qt's animation clock, stepped a frame a pass.
    korvo::testing::SteppedAnimationDriver animations;
    const auto animateUntil = [&](const std::function<bool()> &done, const QString &what) {
        return korvo::testing::stepUntil(animations, done, what);
    };

    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    // The list is opened first and the detail page pushed after it, so that the push is an entry
    // with an animation to observe.
    router->go(u"/dashboards"_s);
    router->push(u"/dashboards/d/a"_s);
    QQuickItem *detail = top(stackOf(root, 1));
    EXPECT_LT(detail->property("routeProgress").toDouble(), 1.0);
    EXPECT_LT(detail->opacity(), 1.0);
    EXPECT_TRUE(animateUntil([detail] { return detail->property("routeProgress").toDouble() == 1.0; },
                             u"the detail page in place"_s));
    EXPECT_EQ(detail->opacity(), 1.0);

    router->go(u"/settings"_s);
    router->push(u"/settings/security"_s, SettingsBackTo{u"Settings"_s});
    QQuickItem *section = top(stackOf(root, 4));
    auto *moving = findItem(section, u"moving"_s);
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(section->property("screenProperties").toMap().value(u"backToTitle"_s), u"Settings"_s);
    EXPECT_LT(section->property("routeProgress").toDouble(), 1.0);
    // The page stays opaque while its content fades. If both faded, the two opacities would
    // multiply and the content would look dimmer than intended.
    EXPECT_EQ(section->opacity(), 1.0) << "a self-animated page moves itself";
    EXPECT_LT(moving->opacity(), 1.0);
    EXPECT_TRUE(animateUntil([moving] { return moving->opacity() == 1.0; }, u"the self-animated page in place"_s));

    // From here nothing is stepped any more: the page must be in place as soon as push() returns.
    fx.motion->setReduceMotion(true);
    router->push(u"/dashboards/d/b"_s);
    detail = top(stackOf(root, 1));
    EXPECT_EQ(detail->property("routeProgress").toDouble(), 1.0);
    EXPECT_EQ(detail->opacity(), 1.0);
}

// A branch that becomes current is visible at once, still transparent, so
// that what its kept pages held is in place before its first frame; the one
// it replaces stays visible until it has faded out.
TEST_F(RoutingQml, ABranchIsVisibleAsSoonAsItIsCurrentAndTheOldOneUntilItHasFaded)
{
    korvo::testing::SteppedAnimationDriver animations;
    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    const auto slot = [root](int i) { return findItem(root, u"korvo-branch-"_s + QString::number(i)); };
    QQuickItem *overview = top(stackOf(root, 0));
    ASSERT_NE(overview, nullptr);
    // Kept as a pointer because the next checks concern this very item once it has left the window
    // and come back.
    auto *screen = overview->findChild<QQuickItem *>(u"korvo-route-screen"_s);
    ASSERT_NE(screen, nullptr);
    QQuickWindow *window = overview->window();
    ASSERT_EQ(screen->window(), window);
    router->go(u"/alerts"_s);
    EXPECT_EQ(screen->window(), window) << "in the window while it fades";
    // The driver moves time a frame at a time, so the fade ends here and not on some
    // machine-dependent delay.
    EXPECT_TRUE(korvo::testing::stepUntil(animations, [&] { return !slot(0)->isVisible(); }, u"the overview faded"_s));
    // Kept, but its screen out of the window (its scene-graph nodes go with
    // it), and hidden to what watches whether its page shows.
    EXPECT_EQ(screen->window(), nullptr);
    EXPECT_FALSE(screen->isVisible());
    // The link from a screen to its page must not rest on the item being in the window, or a view
    // model in a hidden screen would lose its page.
    EXPECT_EQ(korvo::PageScope::pageOf(screen), overview) << "a view model in it still finds its page";
    router->go(u"/"_s);
    EXPECT_EQ(top(stackOf(root, 0)), overview) << "the kept page is not rebuilt";
    EXPECT_EQ(screen->window(), window) << "back in the window before the first frame";
    EXPECT_TRUE(screen->isVisible());
    // The page may have changed size while the screen was away, so the size is matched again on
    // the way back.
    EXPECT_EQ(screen->size(), overview->size());
    EXPECT_TRUE(korvo::testing::stepUntil(animations, [&] { return !slot(2)->isVisible(); }, u"the alerts faded"_s));
    // Brings the branches to a known state before the last switch: alerts is fully shown, the
    // overview has finished fading and dashboards has not been opened yet.
    router->go(u"/alerts"_s);
    EXPECT_TRUE(korvo::testing::stepUntil(animations, [&] { return !slot(0)->isVisible(); }, u"the overview faded"_s));

    router->go(u"/dashboards"_s);
    // Read before a single step of the driver, so this is the state the first frame would draw:
    // the new branch present but not opaque, the old one still there.
    EXPECT_TRUE(slot(1)->isVisible());
    EXPECT_LT(slot(1)->opacity(), 1.0);
    EXPECT_TRUE(slot(2)->isVisible());
    EXPECT_TRUE(korvo::testing::stepUntil(
        animations, [&] { return slot(1)->opacity() == 1.0 && !slot(2)->isVisible(); }, u"the switch done"_s));
    EXPECT_FALSE(slot(0)->isVisible());
}

// A kept page's screen comes back into the window with its painted pictures
// and text drawn again in the first frame: no blank frame, the same pixels.
TEST_F(RoutingQml, AKeptPageShowsTheSamePixelsInItsFirstFrameBack)
{
    QTemporaryDir dir;
    const QString screen = dir.filePath(u"PaintedTestScreen.qml"_s);
    QFile file(screen);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Has one item that paints into a picture and one plain text, on a dark flat colour, so that
    // either of them missing changes the pixels.
    file.write("import QtQuick\nimport Korvo.DesignSystem\nRectangle {\n  color: \"#102030\"\n"
               "  TopHighlightPainter { objectName: \"painted\"; x: 20; y: 20; width: 220; height: 90;"
               " color: \"white\"; cornerRadius: 16 }\n"
               "  Text { x: 30; y: 150; text: \"Kept page\"; color: \"white\"; font.pixelSize: 28 }\n}\n");
    file.close();
    screens->registerScreen(RouteKind::alertList, QUrl::fromLocalFile(screen));
    // A fade would blend the colours and make the two grabs differ for a reason that has nothing
    // to do with the kept screen.
    fx.motion->setReduceMotion(true);
    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    router->go(u"/alerts"_s);
    korvo::testing::settleUntilQuiet();
    QQuickItem *page = top(stackOf(root, 2));
    ASSERT_NE(page, nullptr);
    auto *painted = qobject_cast<korvo::ds::ImagePaintedItem *>(findItem(page, u"painted"_s));
    ASSERT_NE(painted, nullptr);
    const QImage shown = fx.window->grabWindow();
    ASSERT_NE(painted->pictureKey(), 0);
    const auto brightRows = [](const QImage &image) {
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // The background's grey value is (16 * 11 + 32 * 16 + 48 * 5) / 32 = 29, far below
                // 128, so a row counts only when something light is drawn in it. The break counts
                // each row once.
                if (qGray(image.pixel(x, y)) > 128) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    };
    // This and the check below guard the final comparison: two equally blank images would be equal
    // too.
    ASSERT_GT(brightRows(shown), 10) << "the text is drawn";
    const auto highlighted = [](const QImage &image) {
        int pixels = 0;
        // The bounds are the painter's rectangle: from 20 to 20 + 90 down and from 20 to 20 + 220
        // across. Each pixel that is not the background colour adds one.
        for (int y = 20; y < 110; ++y) {
            for (int x = 20; x < 240; ++x)
                pixels += image.pixelColor(x, y) != QColor(0x10, 0x20, 0x30);
        }
        return pixels;
    };
    ASSERT_GT(highlighted(shown), 100) << "the highlight is drawn";

    router->go(u"/dashboards"_s);
    korvo::testing::settleUntilQuiet();
    ASSERT_EQ(painted->window(), nullptr) << "the hidden page's screen left the window";
    router->goBranch(2, false);
    // There is no settling between the switch and this grab, and that is the point: settling would
    // give the screen time to draw itself again and hide a blank first frame.
    EXPECT_EQ(fx.window->grabWindow(), shown);
}

TEST_F(RoutingQml, RouteErrorScreenShowsTheFailedLocationAndGoesHome)
{
    // 30 times "boiler-room-" is 360 characters, and 387 with the rest, more than two lines can
    // hold at this width, so the shortening can be checked.
    const QString failed = u"/dashboards/d/"_s + QString(u"boiler-room-"_s).repeated(30) + u"?focusPanel=7"_s;
    const QString tmp = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath());
    const QString png = tmp + u"/routing/route_error_screen.png"_s;
    const QUrl url(u"qrc:/qt/qml/Korvo/Routing/RouteErrorScreen.qml"_s);
    ASSERT_TRUE(korvo::testing::renderQmlToPng(fx.engine, url, QSize(480, 520), png, {{u"location"_s, failed}}));

    // The router is really on a failed location, so the button has something to leave; the screen
    // shown below is created on its own with the long text.
    router->go(u"/nope"_s);
    QQuickItem *screen = fx.create(u"import QtQuick\nimport Korvo.Routing\nRouteErrorScreen { width: 480; height: 520 }"_s,
                                   {{u"location"_s, failed}});
    ASSERT_NE(screen, nullptr);
    const auto text = [screen](const char *name) {
        return findItem(screen, QString::fromLatin1(name));
    };
    EXPECT_EQ(text("korvo-route-error-title")->property("text").toString(), u"This page doesn’t exist"_s);
    EXPECT_EQ(text("korvo-route-error-explanation")->property("text").toString(),
              u"The link may be stale, or the dashboard it pointed at may have been renamed."_s);
    QQuickItem *location = text("korvo-route-error-location");
    EXPECT_EQ(location->property("lineCount").toInt(), 2);
    EXPECT_TRUE(location->property("truncated").toBool());
    EXPECT_LE(location->width(), 420);

    QQuickItem *button = text("korvo-route-error-overview");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->property("label").toString(), u"Go to Overview"_s);
    // Calls the button's own method, so the check does not depend on where the button lies or on a
    // pointer.
    QMetaObject::invokeMethod(button, "activate");
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_TRUE(router->shellShown());
}

} // namespace

// A closed screen's memory is given back once: after the last of a burst of
// closes, when the screens have been still for the quiet time. Switching
// branches closes nothing but hides the old branch's pages, whose screens
// leave the window: that is trimmed once too, and the kept pages stay as
// they were.
TEST_F(RoutingQml, ClosedScreensAreTrimmedOnceWhenTheScreensAreStill)
{
    fx.motion->setReduceMotion(true);
    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    ScreenMemoryTrim *trim = ScreenMemoryTrim::of(&fx.engine);
    ASSERT_EQ(trim, ScreenMemoryTrim::of(&fx.engine)) << "one trim an engine";
    router->go(u"/dashboards/d/a"_s);
    korvo::testing::settleUntilQuiet();
    // The overview's branch and the list under the detail page were hidden.
    EXPECT_TRUE(trim->pending());
    clock->advance(ScreenMemoryTrim::quietMs);
    ASSERT_EQ(trim->trims(), 1);

    // Shared card pictures: one still shown, one whose cards went.
    korvo::ds::SharedImages pictures(4);
    QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    const QImage shown = pictures.insert("shown", picture);
    // QImage copies share their pixels, so the variables here keep the first picture in use.
    // copy() makes separate pixels and the returned image is dropped, which leaves the second with
    // no user.
    pictures.insert("gone", picture.copy());
    router->go(u"/dashboards/d/b"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([trim] { return trim->pending(); }, u"the first page gone"_s));
    // One step short of the quiet time, so the first close is still pending when the second comes.
    clock->advance(ScreenMemoryTrim::quietMs - 1);
    router->go(u"/dashboards/d/c"_s); // a second close starts the quiet time again
    korvo::testing::settleUntilQuiet();
    // Nearly twice the quiet time has now passed since the first close and still nothing is
    // trimmed, because the count began again at the second. The single step further down completes
    // it.
    clock->advance(ScreenMemoryTrim::quietMs - 1);
    EXPECT_EQ(trim->trims(), 1);
    EXPECT_EQ(pictures.size(), 2u);
    clock->advance(1);
    EXPECT_EQ(trim->trims(), 2);
    EXPECT_EQ(pictures.size(), 1u) << "the trim drops the pictures no card shows";
    EXPECT_FALSE(pictures.find("shown").isNull());
    // Much more time changes nothing: a trim does not arrange the next one, only another close or
    // hidden page does.
    clock->advance(10 * ScreenMemoryTrim::quietMs);
    EXPECT_EQ(trim->trims(), 2) << "once a burst";

    QObject *stack = stackOf(root, 1);
    QQuickItem *kept = top(stack);
    router->go(u"/alerts"_s);
    // Leaves and returns without a pause, so the pages hidden on the way out and on the way back
    // fall into one burst and one trim.
    router->goBranch(1, false);
    korvo::testing::settleUntilQuiet();
    clock->advance(10 * ScreenMemoryTrim::quietMs);
    EXPECT_EQ(trim->trims(), 3) << "the hidden branch's pages, once";
    EXPECT_EQ(top(stack), kept);
    auto *name = findItem(kept, u"korvo-placeholder-name"_s);
    ASSERT_NE(name, nullptr) << "the shown page keeps its screen";
    EXPECT_EQ(name->property("text").toString(), u"DashboardViewerScreen"_s);
}

// A page that enters or leaves holds the trim back; the quiet time starts
// again once it stands still.
TEST_F(RoutingQml, TheTrimWaitsWhilePagesMove)
{
    korvo::testing::SteppedAnimationDriver animations;
    const auto animateUntil = [&](const std::function<bool()> &done, const QString &what) {
        return korvo::testing::stepUntil(animations, done, what);
    };
    QQuickItem *root = container();
    ASSERT_NE(root, nullptr);
    ScreenMemoryTrim *trim = ScreenMemoryTrim::of(&fx.engine);
    router->go(u"/dashboards"_s);
    router->push(u"/dashboards/d/a"_s);
    QQuickItem *detail = top(stackOf(root, 1));
    // Taken now, while "a" covers it, because the steps below watch this same item being hidden
    // and shown again.
    QQuickItem *list = bottomOf(stackOf(root, 1));
    ASSERT_TRUE(animateUntil([detail] { return detail->property("routeProgress").toDouble() == 1.0; }, u"a in place"_s));
    // The hidden overview and list are trimmed first.
    ASSERT_TRUE(animateUntil([list] { return !list->isVisible(); }, u"the list hidden"_s));
    // Uses up the trim that opening these pages asked for, so that the count taken as start is not
    // changed by it later.
    clock->advance(ScreenMemoryTrim::quietMs);
    ASSERT_FALSE(trim->pending());
    const int start = trim->trims();

    router->pop(); // a leaves with its animation, then goes
    ASSERT_TRUE(animateUntil([trim] { return trim->pending(); }, u"a gone"_s));
    // Pushed before the clock moves, so the trim asked for by the closing of "a" is still waiting
    // when "b" begins to enter.
    router->push(u"/dashboards/d/b"_s);
    detail = top(stackOf(root, 1));
    ASSERT_LT(detail->property("routeProgress").toDouble(), 1.0);
    // The clock moves but the animation driver does not, so "b" stands halfway for twice the quiet
    // time. The two run apart, which is what makes this state possible to hold.
    clock->advance(2 * ScreenMemoryTrim::quietMs);
    EXPECT_EQ(trim->trims(), start) << "b is still moving";

    ASSERT_TRUE(animateUntil([detail] { return detail->property("routeProgress").toDouble() == 1.0; }, u"b in place"_s));
    // The list under b is hidden once b stands; the quiet time starts there.
    ASSERT_TRUE(animateUntil([list] { return !list->isVisible(); }, u"the list hidden"_s));
    // The time that passed during the movement does not count: a full quiet time is needed from
    // here, one step short gives nothing and the last step gives exactly one trim.
    clock->advance(ScreenMemoryTrim::quietMs - 1);
    EXPECT_EQ(trim->trims(), start);
    clock->advance(1);
    EXPECT_EQ(trim->trims(), start + 1);
}
