// The alert list body in a window: a new critical while scrolled away waits
// behind the chip, the chip scrolls to the top and the alert erupts once the
// scroll has settled; a finger on the list; breach rows that leave and close;
// the filtered-empty state; pictures at 500 and 1400 px.
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "domain/session/effectiveidentity.h"
#include "features/alerts/ui/alertsbodymodel.h"
#include "features/alerts/ui/alertvalues.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"
#include "ui/motion/flipresort.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

Alert bodyAlert(const QString &id, AlertSeverity severity = AlertSeverity::warning, bool acked = false)
{
    Alert a;
    a.fingerprint = id;
    a.alertname = u"Rule "_s + id;
    a.summary = u"Filter "_s + id + u" differential pressure high"_s;
    a.severity = severity;
    a.acknowledged = acked;
    a.startsAt = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-600);
    return a;
}

PanelBreach bodyBreach(int panelId, bool critical)
{
    PanelBreach b;
    b.critical = critical;
    b.panel.id = panelId;
    b.panel.title = u"Turbidity "_s + QString::number(panelId);
    return b;
}

// Twelve warnings: the list is taller than its window.
QList<Alert> manyWarnings()
{
    QList<Alert> alerts;
    for (int i = 0; i < 12; ++i)
        alerts.append(bodyAlert(u"w"_s + QString::number(i)));
    return alerts;
}

constexpr auto bodyDocument = R"qml(
import QtQuick
import Korvo.Alerts
AlertsBody { }
)qml";

struct BodyWindow {
    korvo::testing::SteppedAnimationDriver frames;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>();
    ProviderContainer container;
    korvo::testing::QmlFixture qml;
    QQuickItem *body = nullptr;

    explicit BodyWindow(QSize size = QSize(500, 700), FiringSeverityTally tally = {}, bool appFonts = false)
        : container({overrideClock(clock),
                     overrideWithValue(effectiveIdentityProvider, std::optional<EffectiveIdentity>{}),
                     overrideWithValue(firingSeverityTallyProvider, tally)})
        , qml({.appFonts = appFonts})
    {
        qml.settler = [] { korvo::testing::settleUntilQuiet(); };
        attachContainer(&qml.engine, &container);
        body = qml.showSource(bodyDocument, size);
    }
    ~BodyWindow()
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        korvo::testing::settleUntilQuiet();
    }

    [[nodiscard]] AlertsBodyModel *model() const { return body->findChild<AlertsBodyModel *>(); }
    [[nodiscard]] QQuickItem *flick() const { return qml.item(u"alerts-body-list"_s); }
    [[nodiscard]] FlipResort *content() const { return body->findChild<FlipResort *>(u"alerts-content"_s); }
    [[nodiscard]] bool shows(const QString &key) const { return content()->cellFor(key) != nullptr; }
    // The laid-out height of the cell of `key`.
    [[nodiscard]] double heightOf(const QString &key) const
    {
        content()->ensurePolished();
        return content()->cellFor(key)->height();
    }
    [[nodiscard]] double yOf(const QString &key) const
    {
        content()->ensurePolished();
        return content()->layoutPositionOf(key).y();
    }
    [[nodiscard]] QQuickItem *chip() const { return qml.visibleItem(u"alerts-new-critical-chip"_s); }

    void setAlerts(const QList<Alert> &alerts)
    {
        body->setProperty("alerts", QVariant::fromValue(AlertListValue{alerts}));
        qml.settle();
    }
    // A finger drags the list up by `dy` px, slowly, and lets go; the list
    // comes to rest.
    void drag(int dy)
    {
        QWindow *w = qml.window.get();
        QPoint at(250, dy < 0 ? 100 : 600);
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        const int step = dy < 0 ? -10 : 10;
        for (int moved = 0; moved < std::abs(dy) + 40; moved += 10) {
            at.ry() -= step;
            QTest::mouseMove(w, at, 16);
            frames.advance(16);
        }
        frames.advance(500);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at, 16);
        for (int i = 0; i < 200 && flick()->property("moving").toBool(); ++i)
            frames.advance(16);
        qml.settle();
    }
    void scrollTo(double y)
    {
        flick()->setProperty("contentY", y);
        qml.settle();
    }
    [[nodiscard]] double contentY() const { return flick()->property("contentY").toDouble(); }
};

} // namespace

TEST(AlertsBodyUi, NewCriticalWhileScrolledAwayWaitsBehindTheChipAndEruptsAfterTheScrollSettles)
{
    BodyWindow w;
    ASSERT_NE(w.body, nullptr);
    w.setAlerts(manyWarnings());
    w.drag(300);
    ASSERT_GT(w.contentY(), 240);
    w.clock->advance(1000);

    QList<Alert> next = manyWarnings();
    next.prepend(bodyAlert(u"n"_s, AlertSeverity::critical));
    w.setAlerts(next);
    EXPECT_FALSE(w.shows(u"alert-n"_s));
    QQuickItem *chip = w.chip();
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(w.qml.item(u"new-critical-chip-text"_s)->property("text").toString(), u"1 new critical"_s);
    // Centred, 4 px below the list's top.
    const QPointF chipAt = chip->mapToItem(w.body, QPointF(0, 0));
    EXPECT_EQ(chipAt.y(), 4);
    EXPECT_NEAR(chipAt.x() + chip->width() / 2, w.body->width() / 2, 0.5);

    w.qml.click(chip);
    w.frames.advance(200);
    EXPECT_GT(w.contentY(), 0); // still on its way, eased
    w.frames.advance(200);
    w.qml.settle();
    EXPECT_EQ(w.contentY(), 0);
    EXPECT_EQ(w.chip(), nullptr);
    w.clock->advance(999);
    EXPECT_FALSE(w.shows(u"alert-n"_s));
    w.clock->advance(1);
    ASSERT_TRUE(w.shows(u"alert-n"_s));
    EXPECT_EQ(w.model()->content().elements.first().entrance, ds::AlertEntrance::erupt);
}

TEST(AlertsBodyUi, AtExactly240PxANewCriticalIsNotHeld)
{
    BodyWindow w;
    w.setAlerts(manyWarnings());
    w.scrollTo(240);
    QList<Alert> next = manyWarnings();
    next.prepend(bodyAlert(u"n"_s, AlertSeverity::critical));
    w.setAlerts(next);
    EXPECT_EQ(w.chip(), nullptr);
    EXPECT_TRUE(w.shows(u"alert-n"_s));
}

TEST(AlertsBodyUi, AFingerOnTheListDropsVanishedRowsAtOnceAndHoldsNewOnesUntilRelease)
{
    BodyWindow w;
    w.setAlerts({bodyAlert(u"a"_s), bodyAlert(u"b"_s)});
    QWindow *win = w.qml.window.get();
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(250, 400));
    w.setAlerts({bodyAlert(u"b"_s), bodyAlert(u"c"_s)});
    EXPECT_FALSE(w.shows(u"alert-a"_s));
    EXPECT_FALSE(w.shows(u"alert-c"_s));
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(250, 400));
    w.qml.settle();
    EXPECT_TRUE(w.shows(u"alert-c"_s));
}

TEST(AlertsBodyUi, ScrollingBackWithin240PxReleasesWithoutTheChip)
{
    BodyWindow w;
    w.setAlerts(manyWarnings());
    w.drag(300);
    w.clock->advance(1000);
    QList<Alert> next = manyWarnings();
    next.prepend(bodyAlert(u"n"_s, AlertSeverity::critical));
    w.setAlerts(next);
    ASSERT_NE(w.chip(), nullptr);
    w.drag(-200);
    ASSERT_LE(w.contentY(), 240);
    EXPECT_EQ(w.chip(), nullptr);
    w.clock->advance(1000);
    EXPECT_TRUE(w.shows(u"alert-n"_s));

    // A held alert acknowledged elsewhere drops the count.
    w.drag(300);
    w.clock->advance(1000);
    next.prepend(bodyAlert(u"m"_s, AlertSeverity::critical));
    next.prepend(bodyAlert(u"k"_s, AlertSeverity::critical));
    w.setAlerts(next);
    EXPECT_EQ(w.qml.item(u"new-critical-chip-text"_s)->property("text").toString(), u"2 new criticals"_s);
    next.removeFirst();
    next.append(bodyAlert(u"k"_s, AlertSeverity::critical, true));
    w.setAlerts(next);
    EXPECT_EQ(w.qml.item(u"new-critical-chip-text"_s)->property("text").toString(), u"1 new critical"_s);
}

TEST(AlertsBodyUi, BreachRowsCollapseExpandAndLeaveAtTheirPlace)
{
    BodyWindow w;
    w.setAlerts({bodyAlert(u"a"_s)});
    w.body->setProperty("breaches", QVariant::fromValue(BreachListValue{{bodyBreach(1, true), bodyBreach(2, false),
                                                                            bodyBreach(3, false)}}));
    w.body->setProperty("breachExpanded", true);
    w.qml.settle();
    ASSERT_TRUE(w.shows(u"breach-2"_s));
    // Opening the group reveals its rows over 200 ms.
    w.frames.advance(0);
    EXPECT_EQ(w.heightOf(u"breach-2"_s), 0);
    w.frames.advance(200);
    w.qml.settle();
    EXPECT_GT(w.heightOf(u"breach-2"_s), 0);
    const double y3 = w.yOf(u"breach-3"_s);

    // Panel 2 returns within limits: its row plays out where it stood.
    w.body->setProperty("breaches", QVariant::fromValue(BreachListValue{{bodyBreach(1, true), bodyBreach(3, false)}}));
    w.qml.settle();
    ASSERT_TRUE(w.shows(u"leaving-breach-2"_s));
    EXPECT_EQ(w.yOf(u"breach-3"_s), y3);
    w.frames.advance(400);
    w.qml.settle();
    EXPECT_FALSE(w.shows(u"leaving-breach-2"_s));

    // Collapse: the rows close over 200 ms, then are gone; expand reveals.
    w.body->setProperty("breachExpanded", false);
    w.body->setProperty("breachRevealCount", 1);
    w.qml.settle();
    EXPECT_TRUE(w.shows(u"closing-breach-1"_s));
    w.frames.advance(100);
    EXPECT_GT(w.heightOf(u"closing-breach-1"_s), 0);
    w.frames.advance(150);
    w.qml.settle();
    EXPECT_FALSE(w.shows(u"closing-breach-1"_s));
    w.body->setProperty("breachExpanded", true);
    w.body->setProperty("breachRevealCount", 2);
    w.qml.settle();
    ASSERT_TRUE(w.shows(u"breach-1"_s));
    w.frames.advance(0);
    const double early = w.heightOf(u"breach-1"_s);
    w.frames.advance(250);
    EXPECT_LT(early, w.heightOf(u"breach-1"_s));
}

TEST(AlertsBodyUi, AFilterThatExcludesEverythingShowsFilteredEmptyAndTheBreachGroup)
{
    BodyWindow w;
    w.setAlerts({bodyAlert(u"a"_s), bodyAlert(u"b"_s)});
    w.body->setProperty("breaches", QVariant::fromValue(BreachListValue{{bodyBreach(4, false)}}));
    w.body->setProperty("severityFilter", QVariantList{int(AlertSeverity::info)});
    w.qml.settle();
    EXPECT_TRUE(w.shows(u"filtered-empty"_s));
    EXPECT_TRUE(w.shows(u"hdr-breaches"_s));
    EXPECT_FALSE(w.shows(u"hdr-now"_s));
}

// The on-call service goes out under a list the user has seen: the same
// alerts come back marked as last known. The list says who acknowledged is
// as last known, and nothing erupts or waits behind the chip; the note goes
// when the service answers again.
TEST(AlertsBodyUi, AnOnCallOutageMarksTheListWithoutAnyNewArrival)
{
    BodyWindow w;
    const QList<Alert> seen{bodyAlert(u"c"_s, AlertSeverity::critical, true), bodyAlert(u"w"_s)};
    w.setAlerts(seen);
    w.frames.advance(2500);
    EXPECT_FALSE(w.shows(u"on-call-unknown"_s));

    QList<Alert> outage = seen;
    for (Alert &a : outage)
        a.onCallStale = true;
    w.clock->advance(30'000);
    w.setAlerts(outage);
    ASSERT_TRUE(w.shows(u"on-call-unknown"_s));
    const QQuickItem *note = w.qml.visibleItem(u"alerts-on-call-unknown"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->property("text").toString(),
              u"The on-call service can't be reached right now, so who acknowledged each alert is as last known."_s);
    EXPECT_LT(w.yOf(u"hdr-now"_s), w.yOf(u"on-call-unknown"_s));
    EXPECT_TRUE(w.shows(u"hdr-acked"_s));
    EXPECT_EQ(w.chip(), nullptr);
    EXPECT_TRUE(w.model()->list()->erupting().isEmpty());
    w.frames.advance(2500);
    w.qml.picture(u"alerts-body"_s, u"on-call-unknown"_s);

    // A critical that first fires during the outage is listed under the
    // alerting service's fingerprint, and erupts once.
    Alert fresh = bodyAlert(u"9f3c"_s, AlertSeverity::critical);
    fresh.onCallStale = true;
    outage.append(fresh);
    w.clock->advance(30'000);
    w.setAlerts(outage);
    EXPECT_TRUE(w.model()->list()->erupting().contains(u"9f3c"_s));
    w.frames.advance(2500);

    // The service is back: that critical is now its on-call alert, under
    // the on-call number. The user saw it already: nothing erupts again.
    QList<Alert> back = seen;
    Alert paged = bodyAlert(u"77"_s, AlertSeverity::critical);
    paged.alertingFingerprint = u"9f3c"_s;
    paged.onCallId = 77;
    back.append(paged);
    w.clock->advance(30'000);
    w.setAlerts(back);
    w.frames.advance(2500);
    EXPECT_FALSE(w.shows(u"on-call-unknown"_s));
    EXPECT_TRUE(w.shows(u"alert-77"_s));
    EXPECT_TRUE(w.model()->list()->erupting().isEmpty());
    EXPECT_EQ(w.chip(), nullptr);

    // Scrolled away, the same rename waits behind no chip either.
    w.setAlerts(outage + manyWarnings());
    w.frames.advance(2500);
    w.drag(300);
    w.clock->advance(1000);
    w.setAlerts(back + manyWarnings());
    EXPECT_EQ(w.chip(), nullptr);
    EXPECT_TRUE(w.model()->list()->erupting().isEmpty());
}

TEST(AlertsBodyUi, Pictures)
{
    for (const int width : {500, 1400}) {
        BodyWindow w(QSize(width, 900), FiringSeverityTally{.critical = 1, .info = 1, .warning = 2}, true);
        w.setAlerts({bodyAlert(u"c"_s, AlertSeverity::critical), bodyAlert(u"a"_s), bodyAlert(u"b"_s, AlertSeverity::info),
                     bodyAlert(u"k"_s, AlertSeverity::warning, true)});
        w.body->setProperty("breaches", QVariant::fromValue(BreachListValue{{bodyBreach(4, true), bodyBreach(5, false)}}));
        w.body->setProperty("breachExpanded", true);
        w.body->setProperty("formFactor", width >= 1200 ? 2 : 0);
        w.qml.settle();
        w.frames.advance(2500);
        for (const auto mode : {ds::AppearanceMode::light, ds::AppearanceMode::dark, ds::AppearanceMode::highContrast})
            w.qml.picture(u"alerts-body"_s, u"body-%1-%2"_s.arg(width).arg(int(mode)), mode);
    }
}

TEST(AlertsBodyUi, ASiteChangeWhileAlertsAreHeldStartsTheNextBodyAfresh)
{
    BodyWindow w;
    w.setAlerts(manyWarnings());
    w.drag(300);
    w.clock->advance(1000);
    QList<Alert> north = manyWarnings();
    north.prepend(bodyAlert(u"n"_s, AlertSeverity::critical));
    w.setAlerts(north);
    ASSERT_NE(w.chip(), nullptr);

    // The screen shows its skeleton while the other site loads, then a new body.
    QList<Alert> south = manyWarnings();
    south.prepend(bodyAlert(u"s"_s, AlertSeverity::critical));
    w.qml.clear();
    w.body = w.qml.showSource(bodyDocument, QSize(500, 700), {{u"alerts"_s, QVariant::fromValue(AlertListValue{south})}});
    ASSERT_NE(w.body, nullptr);
    EXPECT_EQ(w.chip(), nullptr);
    EXPECT_TRUE(w.shows(u"alert-s"_s));
    EXPECT_TRUE(w.model()->list()->erupting().isEmpty());
}

TEST(AlertsBodyUi, ASocketBurstWhileTheUserScrollsAppliesOnceTheListSettles)
{
    BodyWindow w;
    w.setAlerts({bodyAlert(u"a"_s), bodyAlert(u"b"_s), bodyAlert(u"c"_s)});
    QWindow *win = w.qml.window.get();
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(250, 600));
    QTest::mouseMove(win, QPoint(250, 560), 16);
    w.frames.advance(16);
    // One event after another while the finger is down: a new critical, a
    // resolve, an acknowledgement, another warning.
    w.setAlerts({bodyAlert(u"x"_s, AlertSeverity::critical), bodyAlert(u"a"_s), bodyAlert(u"b"_s), bodyAlert(u"c"_s)});
    w.setAlerts({bodyAlert(u"x"_s, AlertSeverity::critical), bodyAlert(u"a"_s), bodyAlert(u"c"_s)});
    w.setAlerts({bodyAlert(u"x"_s, AlertSeverity::critical), bodyAlert(u"c"_s), bodyAlert(u"a"_s, AlertSeverity::warning, true)});
    w.setAlerts({bodyAlert(u"x"_s, AlertSeverity::critical), bodyAlert(u"y"_s), bodyAlert(u"c"_s),
                 bodyAlert(u"a"_s, AlertSeverity::warning, true)});
    const QStringList during = w.model()->list()->current()->activeIds;
    // Only the resolved one went; a stays in its group until the list settles.
    EXPECT_EQ(during, (QStringList{u"a"_s, u"c"_s}));
    EXPECT_FALSE(w.shows(u"alert-b"_s));
    EXPECT_FALSE(w.shows(u"alert-x"_s));

    QTest::mouseMove(win, QPoint(250, 500), 16);
    w.frames.advance(500);
    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(250, 500), 500);
    for (int i = 0; i < 200 && w.flick()->property("moving").toBool(); ++i)
        w.frames.advance(16);
    w.qml.settle();
    EXPECT_EQ(w.model()->list()->current()->activeIds, during);
    ASSERT_LE(w.contentY(), 240);
    w.clock->advance(1000);
    EXPECT_EQ(w.model()->list()->current()->activeIds, (QStringList{u"x"_s, u"y"_s, u"c"_s}));
    EXPECT_EQ(w.model()->list()->current()->acknowledgedIds, QStringList{u"a"_s});
    // The list stood near its top: the new critical erupts rather than waits.
    EXPECT_TRUE(w.model()->list()->erupting().contains(u"x"_s));
    EXPECT_EQ(w.chip(), nullptr);
}

TEST(AlertsBodyUi, TheArrivalRowIsBroughtIntoViewAt15Percent)
{
    BodyWindow w;
    QList<Alert> alerts = manyWarnings();
    w.setAlerts(alerts);
    w.body->setProperty("arrivalId", u"w6"_s);
    w.qml.settle();
    QQuickItem *row = w.content()->cellFor(u"alert-w6"_s);
    ASSERT_NE(row, nullptr);
    const double top = row->mapToItem(w.flick(), QPointF(0, 0)).y();
    EXPECT_NEAR(top, 0.15 * w.flick()->height(), 1.0);
    const QList<AlertsBodyElement> &elements = w.model()->content().elements;
    const auto arrival = std::find_if(elements.cbegin(), elements.cend(),
                                      [](const AlertsBodyElement &e) { return e.key == u"alert-w6"_s; });
    ASSERT_NE(arrival, elements.cend());
    EXPECT_EQ(arrival->entrance, ds::AlertEntrance::arrival);
}

// A socket event reloads the list and then the history. With a finger on the
// list, the history landing second is no change of the user's own: the new
// row still waits for the finger to lift, and the history shows with it.
TEST(AlertsBodyUi, HistoryLandingAfterASocketEventDoesNotBringInRowsUnderTheFinger)
{
    BodyWindow w;
    w.setAlerts({bodyAlert(u"a"_s), bodyAlert(u"b"_s)});
    QWindow *win = w.qml.window.get();
    QTest::mousePress(win, Qt::LeftButton, {}, QPoint(250, 400));

    const Alert arrived = bodyAlert(u"c"_s, AlertSeverity::critical);
    w.setAlerts({arrived, bodyAlert(u"a"_s), bodyAlert(u"b"_s)});
    EXPECT_FALSE(w.shows(u"alert-c"_s));
    AlertTimelineEvent fired;
    fired.kind = AlertTimelineKind::fired;
    fired.at = arrived.startsAt;
    fired.alertId = arrived.fingerprint;
    fired.name = arrived.alertname;
    fired.severity = arrived.severity;
    fired.fromHistory = true;
    w.body->setProperty("historyEvents", QVariant::fromValue(TimelineEventListValue{{fired}}));
    w.qml.settle();
    EXPECT_FALSE(w.shows(u"alert-c"_s)) << "the finger is still down";
    EXPECT_EQ(w.model()->list()->current()->activeIds, (QStringList{u"a"_s, u"b"_s}));

    QTest::mouseRelease(win, Qt::LeftButton, {}, QPoint(250, 400));
    w.qml.settle();
    EXPECT_TRUE(w.shows(u"alert-c"_s));
    const QList<AlertTimelineEvent> &events = w.model()->events();
    EXPECT_TRUE(std::any_of(events.cbegin(), events.cend(),
                            [](const AlertTimelineEvent &e) { return e.fromHistory && e.alertId == u"c"_s; }));
}

// Each row, the hero and the timeline clip their hover to their own
// neighbourhood (so the hover sent after each frame skips the far ones): the
// pointer still reaches what is under it from the hero to a row and back,
// and the critical card's glow shows whole, cut by no room.
TEST(AlertsBodyUi, HoverReachesTheHeroAndTheRowsUnderThePointerAndTheGlowShowsWhole)
{
    BodyWindow w(QSize(1400, 900), FiringSeverityTally{.critical = 1, .info = 1, .warning = 2});
    w.setAlerts({bodyAlert(u"c"_s, AlertSeverity::critical), bodyAlert(u"a"_s), bodyAlert(u"b"_s, AlertSeverity::info)});
    w.body->setProperty("breaches", QVariant::fromValue(BreachListValue{{bodyBreach(4, true), bodyBreach(5, false)}}));
    w.body->setProperty("breachExpanded", true);
    w.body->setProperty("formFactor", 2);
    w.qml.settle();
    w.frames.advance(2500);
    w.qml.settle();

    // The glow reaches past its card on every side, and no clip between it
    // and the list's viewport cuts it.
    QQuickItem *glow = w.qml.visibleItem(u"alert-card-glow"_s);
    ASSERT_TRUE(glow);
    const QQuickItem *viewport = w.flick();
    int clipsCrossed = 0;
    for (const QQuickItem *room = glow->parentItem(); room && room != viewport; room = room->parentItem()) {
        if (!room->clip())
            continue;
        ++clipsCrossed;
        const QRectF shown = glow->mapRectToItem(room, QRectF(0, 0, glow->width(), glow->height()));
        EXPECT_TRUE(QRectF(0, 0, room->width(), room->height()).contains(shown))
            << room->objectName().toStdString() << " cuts the glow";
    }
    EXPECT_GE(clipsCrossed, 1);

    QQuickItem *tally = w.qml.visibleItem(u"alerts-tally-info"_s);
    const QQuickItem *tallyInk = w.qml.item(u"alerts-tally-info-ink"_s);
    QQuickItem *breach = w.qml.visibleItem(u"korvo-breach-row-content"_s);
    ASSERT_TRUE(tally && tallyInk && breach);
    // The inks fade on the test's animation clock.
    const auto stepUntil = [&](const std::function<bool()> &shown, const QString &what) {
        return korvo::testing::waitUntil([&] {
            w.frames.advance(16);
            return shown();
        }, what);
    };
    w.qml.hover(tally);
    EXPECT_TRUE(stepUntil([&] { return tallyInk->opacity() > 0; }, u"the hovered tile's ink"_s));
    w.qml.hover(breach);
    EXPECT_TRUE(stepUntil([&] { return w.qml.visibleItem(u"korvo-breach-row-ink"_s) != nullptr; },
                                          u"the hovered breach row's ink"_s));
    EXPECT_TRUE(stepUntil([&] { return tallyInk->opacity() == 0; }, u"the tile's ink to go"_s));
    w.qml.hover(tally);
    EXPECT_TRUE(stepUntil([&] { return w.qml.visibleItem(u"korvo-breach-row-ink"_s) == nullptr; },
                                          u"the breach row's ink to go"_s));
}
