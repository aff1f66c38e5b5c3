// The command center screen as a person meets it: the body states, the
// page's sections by width, hover, press and keys on the hero and on a
// group card, the command landing, and scenarios across the overview's
// parts (a panel failing under the hero's statistics, offline past a window
// slide, a site switch). Each width is also written as a picture.
#include "commandcenterfixture.h"

#include "core/push/pushrouting.h"
#include "dashboard_state/dashboardsummaryproviders.h"
#include "data/sitedata/trace/panelviewportregistry.h"
#include "features/overview/ui/commandcenterlayout.h"
#include "features/overview/ui/healthdetailsmodel.h"
#include "features/overview/ui/herostatstripmodel.h"
#include "routing/location.h"
#include "routing/routelocation.h"
#include "ui/motion/flipresort.h"

#include <QQuickWindow>
#include <QTest>

#include <functional>

using namespace korvo;
using namespace korvo::cctest;
using namespace Qt::StringLiterals;

namespace {

const QString pictures = u"overview-screen"_s;

class CommandCenterScreen : public CommandCenterFixture {
protected:
    QQuickItem *visible(const QString &name) const { return qml.visibleItem(name); }
    QStringList groupKeys() const
    {
        auto *flip = qobject_cast<FlipResort *>(qml.item(u"overview-groups"_s));
        return flip ? flip->layout().keys() : QStringList();
    }
    void goOffline()
    {
        network->change({ConnectivityResult::none});
        ASSERT_TRUE(waitUntil([&] { return model()->state().offline && model()->state().stale; }));
    }
    // The health details sheet's contribution rows as spoken, opened from the hero.
    QStringList healthContributions()
    {
        router.go(u"/"_s);
        qml.settle();
        QQuickItem *details = visible(u"korvo-hero-details"_s);
        if (!details)
            return {};
        qml.click(details);
        if (!waitUntil([&] { return visible(u"health-details-sheet"_s) != nullptr; }, 3000))
            return {};
        qml.settle();
        QStringList rows;
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == u"health-contribution"_s)
                rows << item->property("modelData").value<HealthContributionItem>().accessible;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(qml.shown()->window()->contentItem());
        return rows;
    }
    void pressKey(QQuickItem *item, Qt::Key key)
    {
        item->forceActiveFocus();
        QTest::keyClick(qml.window.get(), key);
        qml.settle();
    }
};

TEST_F(CommandCenterScreen, ComposesTheOverviewAtEachWidth)
{
    const struct {
        int width;
        int groupColumns;
        bool band;
        bool link;
    } widths[] = {{599, 1, false, true}, {1200, 2, true, false}, {1899, 2, true, false},
                  {1900, 3, true, false}, {3000, 3, true, false}};
    for (const auto &w : widths) {
        SCOPED_TRACE(w.width);
        showScreen(w.width);
        ASSERT_TRUE(waitForPage());
        qml.settle();
        EXPECT_EQ(model()->state().groupColumns, w.groupColumns);
        // The dev overview: Intake, Treatment and Distribution; its one chart shows under the trends.
        EXPECT_EQ(groupKeys().size(), 3);
        ASSERT_TRUE(visible(u"overview-groups-header"_s));
        EXPECT_EQ(model()->state().chartPanels, QList<int>{11});
        EXPECT_EQ(visible(u"overview-trends-header"_s) != nullptr, w.band);
        EXPECT_EQ(visible(u"overview-trends-link"_s) != nullptr, w.link);
        EXPECT_FALSE(visible(u"overview-offline-banner"_s)) << "connectivity known online";
        auto *content = qml.item(u"composition-freshness"_s);
        ASSERT_TRUE(content);
        EXPECT_DOUBLE_EQ(content->x(), horizontalFor(ds::FernloSpacing{}, w.width));
        EXPECT_DOUBLE_EQ(content->width(), contentWidthFor(ds::FernloSpacing{}, w.width));
        qml.picture(pictures, u"overview-%1"_s.arg(w.width));
        // An equipment card is as high as its content: none is cut.
        int cards = 0;
        const std::function<void(QQuickItem *)> check = [&](QQuickItem *item) {
            if (!item->isVisible())
                return;
            if (item->objectName() == u"slot-composite-tile"_s) {
                ++cards;
                EXPECT_GE(item->height() + 0.5, item->implicitHeight()) << "an equipment card is cut";
            }
            for (QQuickItem *child : item->childItems())
                check(child);
        };
        check(qml.window->contentItem());
        EXPECT_EQ(cards, 2) << "the pump and the reservoir";
        // Its panel tiles leave the viewport registry alone: a report
        // counts every overview panel as seen.
        EXPECT_NE(qml.item(u"korvo-panel-viewport-observer"_s), nullptr);
        EXPECT_FALSE(container->read(panelViewportRegistryProvider)->hasRegistrations(u"plant-overview"_s));
    }
}

TEST_F(CommandCenterScreen, ConnectivityNotYetKnownShowsNoBanner)
{
    network->holdChecks();
    showScreen(1200);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    EXPECT_FALSE(model()->state().offline);
    EXPECT_FALSE(visible(u"overview-offline-banner"_s));
    network->answerCheck({ConnectivityResult::none});
    ASSERT_TRUE(waitUntil([&] { return model()->state().offline; }));
    qml.settle();
    EXPECT_TRUE(visible(u"overview-offline-banner"_s));
}

TEST_F(CommandCenterScreen, NoOverviewUidShowsTheMessage)
{
    northHasOverview = false;
    showScreen(1200, {}, 600);
    ASSERT_TRUE(waitUntil([&] { return model()->status().phase == ScreenPhase::empty; }));
    qml.settle();
    auto *text = visible(u"overview-message-text"_s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), u"No dashboards for this site"_s);
    qml.picture(pictures, u"message-no-overview"_s);
}

TEST_F(CommandCenterScreen, AFailedOverviewLoadShowsItsMessage)
{
    failOverview = true;
    showScreen(1200, {}, 600);
    ASSERT_TRUE(waitUntil([&] { return model()->status().phase == ScreenPhase::failed; }));
    qml.settle();
    auto *text = visible(u"overview-message-text"_s);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(),
              u"Couldn't load the overview. Check your connection and try again."_s);
    qml.picture(pictures, u"message-load-failed"_s);
}

TEST_F(CommandCenterScreen, HeroTapsAndKeysLeadToTheirPlaces)
{
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    router.go(u"/"_s);

    // The three statistics: hover lights the cell, a click or a key runs it.
    QQuickItem *critical = visible(u"hero-stat-0"_s);
    ASSERT_TRUE(critical);
    qml.hover(critical);
    EXPECT_TRUE(qml.itemIn(critical, u"hero-stat-ink"_s, true)) << "hovered statistic shows its ink";
    qml.click(critical);
    EXPECT_EQ(router.location(), u"/alerts?show=critical"_s);

    router.go(u"/"_s);
    qml.settle();
    QQuickItem *unwatched = visible(u"hero-stat-1"_s);
    ASSERT_TRUE(unwatched);
    pressKey(unwatched, Qt::Key_Return);
    EXPECT_EQ(router.location(), u"/alerts?show=breaches"_s);

    router.go(u"/"_s);
    qml.settle();
    QQuickItem *assets = visible(u"hero-stat-2"_s);
    ASSERT_TRUE(assets);
    qml.click(assets);
    ASSERT_TRUE(waitUntil([&] { return visible(u"health-details-sheet"_s) != nullptr; }, 3000))
        << "assets online opens the health details";
    EXPECT_TRUE(visible(u"health-details-figure"_s));
}

TEST_F(CommandCenterScreen, HeroStatisticsShareTheirFigureLineAndHeight)
{
    // Wide columns (48 px for the first figure, 40 for the others), narrow
    // ones (40 and 32) and the strip's columns (32 and 28): the figures sit
    // on one line and the labels start level, but for a glyph stacked above.
    for (const int width : {1400, 1000, 560}) {
        SCOPED_TRACE(width);
        showScreen(width);
        ASSERT_TRUE(waitForPage());
        qml.settle();
        QList<QRectF> cells, figures, labels;
        for (int i = 0; i < 3; ++i) {
            QQuickItem *cell = visible(u"hero-stat-%1"_s.arg(i));
            ASSERT_TRUE(cell);
            const auto inScene = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
            cells.append(inScene(cell));
            figures.append(inScene(qml.itemIn(cell, u"hero-stat-value"_s)));
            labels.append(inScene(qml.itemIn(cell, u"hero-stat-label"_s)));
        }
        // The dev site's figures are narrow enough for columns of their own
        // width everywhere but in the narrow columns, where "ASSETS ONLINE"
        // with its glyph outgrows the label room and the glyphs stack.
        qml.picture(pictures, u"hero-statistics-%1"_s.arg(width));
        const bool stacked = visible(u"hero-stat-icon-above"_s) != nullptr;
        EXPECT_EQ(stacked, width == 1000);
        for (int i = 1; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(cells[i].height(), cells[0].height()) << i;
            EXPECT_NEAR(figures[i].bottom(), figures[0].bottom(), 0.5) << i;
            EXPECT_NEAR(labels[i].top(), labels[0].top() + (stacked ? 14 + 4 : 0), 0.5) << i;
        }
    }
}

TEST_F(CommandCenterScreen, OnANarrowWindowTheStatisticsStackAsRows)
{
    showScreen(320);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    router.go(u"/"_s);
    EXPECT_FALSE(visible(u"hero-stat-0"_s)) << "no third of the strip holds a statistic";
    for (int i = 0; i < 3; ++i) {
        QQuickItem *row = visible(u"hero-stat-row-%1"_s.arg(i));
        ASSERT_TRUE(row) << i;
        EXPECT_GE(row->height(), 44) << i;
        // The label on the left, the figure at the right edge, 16 in.
        QQuickItem *figure = qml.itemIn(row, u"hero-stat-row-figure"_s);
        ASSERT_TRUE(figure);
        const QRectF f = figure->mapRectToItem(row, figure->boundingRect());
        EXPECT_NEAR(f.right(), row->width() - 16, 0.5) << i;
        EXPECT_FALSE(qml.itemIn(row, u"hero-stat-caption"_s, true)) << "the strip shows no captions";
    }
    qml.picture(pictures, u"hero-statistics-320"_s);
    qml.click(visible(u"hero-stat-row-1"_s));
    EXPECT_EQ(router.location(), u"/alerts?show=breaches"_s);
}

TEST_F(CommandCenterScreen, AWarningVerdictLeadsToTheAlertsAndTheDetailsLinkOpensTheSheet)
{
    // Filtered water at 0.4 NTU is past its 0.3 warning step.
    valueOverrides.insert(u"filtered.turbidity"_s, 0.4);
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    router.go(u"/"_s);
    EXPECT_EQ(model()->state().heroState.kind(), ds::LumoHeroKind::Warning);
    // The flagged group comes first and says why.
    ASSERT_FALSE(model()->state().groupCards.isEmpty());
    EXPECT_EQ(model()->state().groupCards[0].title, u"Treatment"_s);
    EXPECT_EQ(model()->state().groupCards[0].pillLabel, u"WARNING"_s);
    EXPECT_FALSE(model()->state().groupCards[0].note.isEmpty());
    EXPECT_EQ(model()->state().groupsNote, u"1 needs attention \u00B7 promoted first"_s);

    QQuickItem *verdict = visible(u"korvo-hero-verdict"_s);
    ASSERT_TRUE(verdict);
    qml.click(verdict);
    EXPECT_EQ(router.location(), u"/alerts"_s);

    router.go(u"/"_s);
    qml.settle();
    QQuickItem *details = visible(u"korvo-hero-details"_s);
    ASSERT_TRUE(details);
    qml.click(details);
    ASSERT_TRUE(waitUntil([&] { return visible(u"health-details-sheet"_s) != nullptr; }, 3000));
    qml.settle();
    QStringList rows;
    QList<QQuickItem *> found;
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->objectName() == u"health-contribution"_s)
            found << item;
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(qml.shown()->window()->contentItem());
    for (QQuickItem *item : found)
        rows << item->property("modelData").value<HealthContributionItem>().accessible;
    EXPECT_TRUE(rows.contains(u"Treatment: 1 warning, 3 threshold readings"_s)) << rows.join(u" | "_s).toStdString();
    qml.picture(pictures, u"health-details-1400"_s);
}

TEST_F(CommandCenterScreen, GroupCardCollapsesByClickAndKeys)
{
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    auto *flip = qobject_cast<FlipResort *>(qml.item(u"overview-groups"_s));
    ASSERT_TRUE(flip);
    QQuickItem *cell = flip->cellFor(groupKeys().value(0));
    ASSERT_TRUE(cell);
    QQuickItem *toggle = qml.itemIn(cell, u"system-group-toggle"_s, true);
    QQuickItem *body = qml.itemIn(cell, u"system-group-body"_s);
    ASSERT_TRUE(toggle && body);
    EXPECT_TRUE(body->isVisible());
    const double expandedHeight = cell->implicitHeight();

    qml.hover(toggle);
    EXPECT_TRUE(qml.itemIn(cell, u"system-group-header-hover"_s, true)) << "the header lights under the mouse";
    qml.click(toggle);
    EXPECT_FALSE(body->isVisible());
    EXPECT_LT(cell->implicitHeight(), expandedHeight);

    QQuickItem *header = qml.itemIn(cell, u"system-group-header"_s);
    pressKey(header, Qt::Key_Space);
    EXPECT_TRUE(body->isVisible());
    EXPECT_TRUE(header->hasActiveFocus());
    pressKey(header, Qt::Key_Return);
    EXPECT_FALSE(body->isVisible());
}

TEST_F(CommandCenterScreen, CommandRunInTheRouteOpensItsSheetOnce)
{
    router.go(u"/?commandRun=run-7"_s);
    showScreen(1200, u"run-7"_s);
    ASSERT_TRUE(waitUntil([&] { return runSheets.size() == 1; }));
    EXPECT_EQ(runSheets[0], u"run-7 north"_s);
    ASSERT_TRUE(waitUntil([&] { return router.location() == u"/"_s; }, 3000))
        << "closing the sheet leaves \"/\" without the query";
    // Frames pass: the sheet does not open again.
    qml.drawn(2);
    qml.settle();
    EXPECT_EQ(runSheets.size(), 1);
}

TEST_F(CommandCenterScreen, APanelFailingWhileTheHeroShowsItsStatistics)
{
    // The reservoir's transmitter is down; every other panel reads.
    failingTags << u"reservoir.level"_s;
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    auto *stats = qml.shown()->findChild<HeroStatStripModel *>();
    ASSERT_TRUE(stats);
    ASSERT_EQ(stats->items().size(), 3);
    const std::optional<OverviewSnapshot> s = container->read(overviewSnapshotProvider);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->failedPanels, QList<int>{8});
    EXPECT_EQ(stats->items()[2].value, QString::number(s->total - 1));
    EXPECT_EQ(stats->items()[2].suffix, u" / %1"_s.arg(s->total));
    EXPECT_EQ(stats->items()[0].value, u"0"_s);
    // Neither the hero nor the reservoir's group reads healthy on data that could not be read.
    EXPECT_NE(model()->state().heroState.kind(), ds::LumoHeroKind::Healthy);
    const QList<OverviewGroupCard> &cards = model()->state().groupCards;
    const auto distribution = std::find_if(cards.begin(), cards.end(),
                                           [](const OverviewGroupCard &c) { return c.title == u"Distribution"_s; });
    ASSERT_NE(distribution, cards.end());
    EXPECT_EQ(distribution->pillLabel, u"NO DATA"_s);
    qml.picture(pictures, u"panel-failed-1400"_s);

    // The transmitter is back; the window slides and the panel reads again.
    failingTags.clear();
    clock->advance(120'000);
    container->read(timeRangeProvider.notifier()).slideIfDue();
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<OverviewSnapshot> now = container->read(overviewSnapshotProvider);
        return now && now->failedPanels.isEmpty() && now->settled == now->total;
    }));
    qml.settle();
    EXPECT_EQ(stats->items()[2].value, QString::number(s->total));
    EXPECT_EQ(model()->state().heroState.kind(), ds::LumoHeroKind::Healthy);
}

TEST_F(CommandCenterScreen, AFilterRisingIntoWarningPromotesItsCardWithItsNoteBesideThePill)
{
    showScreen(1900);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    const QString firstBefore = groupKeys().value(0);

    // Filter 1's differential pressure climbs past its 0.25 bar warning; the
    // window slides and the overview reads it.
    valueOverrides.insert(u"filter.f1.dp"_s, 0.31);
    clock->advance(120'000);
    container->read(timeRangeProvider.notifier()).slideIfDue();
    ASSERT_TRUE(waitUntil([&] {
        const QList<OverviewGroupCard> &cards = model()->state().groupCards;
        return !cards.isEmpty() && cards.first().title == u"Treatment"_s && cards.first().pillLabel == u"WARNING"_s;
    }));
    qml.settle();
    auto *stats = qml.shown()->findChild<HeroStatStripModel *>();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->items()[1].value, u"1"_s) << "the breach has no alert rule: UNWATCHED counts it";

    // The promoted card's header: the title at its own width, the pill after
    // it, the note after the pill, the chevron at the right edge.
    auto *flip = qobject_cast<FlipResort *>(qml.item(u"overview-groups"_s));
    ASSERT_TRUE(flip);
    EXPECT_NE(groupKeys().value(0), firstBefore);
    QQuickItem *cell = flip->cellFor(groupKeys().value(0));
    ASSERT_TRUE(cell);
    const QString note = model()->state().groupCards.first().note;
    ASSERT_FALSE(note.isEmpty());
    QQuickItem *noteText = nullptr;
    const std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
        if (item->isVisible() && item->property("text").toString() == note)
            noteText = item;
        for (QQuickItem *child : item->childItems())
            find(child);
    };
    find(cell);
    ASSERT_TRUE(noteText);
    const auto inScene = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
    QQuickItem *pill = qml.itemIn(cell, u"system-group-pill"_s, true);
    ASSERT_TRUE(pill);
    const QRectF header = inScene(qml.itemIn(cell, u"system-group-header"_s));
    const QRectF title = inScene(qml.itemIn(cell, u"system-group-title"_s));
    const QRectF pillRect = inScene(pill);
    const QRectF noteRect = inScene(noteText);
    const QRectF chevron = inScene(qml.itemIn(cell, u"system-group-chevron"_s, true));
    EXPECT_NEAR(noteRect.center().y(), pillRect.center().y(), 4) << "the note stands in the row";
    EXPECT_NEAR(pillRect.left(), title.right() + 8, 1.5) << "the pill follows the title's own width";
    EXPECT_NEAR(noteRect.left(), pillRect.right() + 8, 1.5) << "the note follows the pill";
    EXPECT_NEAR(chevron.right(), header.right(), 0.5);
    qml.picture(pictures, u"warning-promoted-1900"_s);
}

TEST_F(CommandCenterScreen, OfflineWithTheCachedOverviewPastAWindowSlide)
{
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    auto *content = qml.item(u"composition-freshness"_s);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->opacity(), 1);

    goOffline();
    // An hour offline: the window slides on, the page stays from the kept copies.
    for (int minute = 0; minute < 60; ++minute) {
        clock->advance(60'000);
        container->read(timeRangeProvider.notifier()).slideIfDue();
        korvo::testing::settleUntilQuiet();
    }
    qml.settle();
    EXPECT_TRUE(composed());
    QQuickItem *banner = visible(u"overview-offline-text"_s);
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->property("text").toString(), u"Offline \u2014 showing the last data received."_s);
    EXPECT_EQ(model()->state().heroState.kind(), ds::LumoHeroKind::Offline);
    EXPECT_EQ(groupKeys().size(), 3);
    // Animations are off in this window: the page is not dimmed.
    EXPECT_EQ(content->opacity(), 1);
    qml.motion->setReduceMotion(false);
    qml.settle();
    ASSERT_TRUE(waitUntil([&] { return qFuzzyCompare(content->opacity(), 0.85); }, 3000));
    qml.picture(pictures, u"offline-1400"_s);
}

TEST_F(CommandCenterScreen, ASiteSwitchFollowsTheNewSitesOverview)
{
    showScreen(1200);
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(model()->state().uid, u"plant-overview"_s);
    const QStringList northTitles = [&] {
        QStringList t;
        for (const OverviewGroupCard &c : model()->state().groupCards)
            t << c.title;
        return t;
    }();
    EXPECT_TRUE(northTitles.contains(u"Intake"_s));

    site = Site{u"South works"_s, u"south"_s};
    container->invalidate(activeSiteProvider);
    ASSERT_TRUE(waitUntil([&] { return model()->state().uid == u"south-overview"_s && waitForPage(); }));
    qml.settle();
    ASSERT_EQ(model()->state().groupCards.size(), 1);
    EXPECT_EQ(model()->state().groupCards[0].title, u"Sludge"_s);
    EXPECT_EQ(groupKeys(), QStringList{u"group-0"_s});
    EXPECT_TRUE(model()->state().chartPanels.isEmpty());
    EXPECT_FALSE(visible(u"overview-trends-header"_s)) << "no chart slots: no trends";
    EXPECT_FALSE(visible(u"overview-trends-link"_s));
    for (const QString &title : northTitles)
        EXPECT_FALSE(qml.visibleItem(title)) << "nothing of the old site stays";
}

// The overview walked beside the wall: a bar of the filters' bank in alarm
// is one the overview's cards, sections, hero and health sheet count, and
// an alert rule firing on a tile whose reading is inside its limits stands
// with that tile's group, not off the overview.
TEST_F(CommandCenterScreen, EveryBankRowTheWallMarksInAlarmCountsOnTheOverview)
{
    // Filter 2 at 0.36 bar: 72 % of its 0..0.5 bar, past the red step at 70 %.
    // Filter 1 leads the bank and reads 0.12 bar.
    valueOverrides.insert(u"filter.f2.dp"_s, 0.36);
    // The P1 speed rule fires at 84 % though the panel's own steps start at 90 %.
    Alert speed;
    speed.fingerprint = u"speed-1"_s;
    speed.alertname = u"P1 motor speed high"_s;
    speed.severity = AlertSeverity::warning;
    speed.startsAt = QDateTime(QDate(2026, 3, 2), QTime(8, 0), Qt::UTC);
    speed.dashboardUid = u"plant-overview"_s;
    speed.panelId = 4;
    alerts = {speed};
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    qml.settle();

    // The wall: the dashboard's own readings mark the bank in alarm.
    const SiteDashboardKey page{u"north"_s, u"plant-overview"_s};
    Subscription wall = container->listen(dashboardReadingStatesProvider(page), [](const DashboardReadings &) {});
    ASSERT_TRUE(waitUntil([&] {
        const DashboardReadings r = container->read(dashboardReadingStatesProvider(page));
        return r.pending == 0 && !r.readings.isEmpty();
    }));
    QList<int> wallAlarms;
    for (const DashboardPanelReading &r : container->read(dashboardReadingStatesProvider(page)).readings) {
        if (!r.state.noData && r.state.family == SafetyFamily::alarm)
            wallAlarms << r.panel.id;
    }
    ASSERT_EQ(wallAlarms, QList<int>{7}) << "the wall marks the filters' bank";

    // The overview counts every one of them.
    const std::optional<OverviewSnapshot> s = container->read(overviewSnapshotProvider);
    ASSERT_TRUE(s);
    for (const int id : wallAlarms) {
        ASSERT_TRUE(s->readingOf(id)) << id;
        EXPECT_EQ(s->readingOf(id)->health, HealthLevel::alarm) << id;
        EXPECT_EQ(s->readingOf(id)->text, u"0.36 bar"_s);
    }
    const AlarmConditions conditions = container->read(alarmConditionsProvider);
    ASSERT_EQ(conditions.criticalPanelBreaches().size(), 1);
    EXPECT_EQ(conditions.criticalPanelBreaches()[0].panel.id, 7);
    EXPECT_EQ(model()->state().heroState.kind(), ds::LumoHeroKind::Alarm) << "the hero counts the breach";
    auto *stats = qml.shown()->findChild<HeroStatStripModel *>();
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->items()[0].value, u"1"_s);
    const QList<OverviewGroupCard> &cards = model()->state().groupCards;
    ASSERT_FALSE(cards.isEmpty());
    EXPECT_EQ(cards[0].title, u"Treatment"_s) << "the card in alarm comes first";
    EXPECT_EQ(cards[0].pillLabel, u"CRITICAL"_s);
    EXPECT_EQ(model()->state().groupsNote, u"1 needs attention \u00B7 promoted first"_s);

    const QStringList rows = healthContributions();
    EXPECT_EQ(rows.value(0), u"Treatment: 1 critical, 3 threshold readings"_s) << rows.join(u" | "_s).toStdString();
    EXPECT_TRUE(rows.contains(u"Intake: 1 warning, 4 threshold readings \u00B7 1 firing alert rule"_s))
        << rows.join(u" | "_s).toStdString();
    for (const QString &row : rows)
        EXPECT_FALSE(row.startsWith(u"Not on this overview"_s)) << "the alert names a tile of this overview";
    qml.picture(pictures, u"bank-alarm-1400"_s);
}

// During an outage a state tile says its state may be old, as a number
// tile does: the pump's running state carries the STALE mark.
TEST_F(CommandCenterScreen, StateTilesAreMarkedStaleDuringAnOutage)
{
    showScreen(1400);
    ASSERT_TRUE(waitForPage());
    qml.settle();
    EXPECT_FALSE(visible(u"status-tile-stale"_s)) << "fresh data: no mark";

    goOffline();
    qml.settle();
    QQuickItem *headline = visible(u"composite-card-headline-tile"_s);
    ASSERT_TRUE(headline) << "the intake pump's running state";
    QQuickItem *mark = qml.itemIn(headline, u"status-tile-stale"_s, true);
    ASSERT_TRUE(mark) << "no STALE mark on the state tile";
    EXPECT_EQ(mark->property("text").toString(), u"STALE"_s);
    const QRectF tile = headline->mapRectToScene(headline->boundingRect());
    const QRectF word = mark->mapRectToScene(mark->boundingRect());
    EXPECT_TRUE(tile.contains(word)) << "the mark stands inside its tile";
}

} // namespace

// Scenario: a "command_result" push for a run at south is tapped while north
// is shown. The push names the location "/?commandRun=<run>" at the run's
// site; the active site becomes south, and the overview of south opens the
// run's sheet once, for south, never under north. The same run arriving
// again while the sheet is open opens nothing more.
TEST_F(CommandCenterScreen, ACommandResultPushFromAnotherSiteLandsAtTheRunsSite)
{
    showScreen(1200);
    ASSERT_TRUE(waitForPage());
    ASSERT_EQ(model()->state().slug, u"north"_s);

    const std::optional<NavigationTarget> target = pushRouteFromData(
        {{u"type"_s, u"command_result"_s}, {u"clientId"_s, u" south "_s}, {u"runId"_s, u" run 7/&x=1 "_s}});
    ASSERT_TRUE(target);
    EXPECT_EQ(target->clientId, u"south"_s);
    const QString location = routing::routeLocation(target->route);
    EXPECT_EQ(location, u"/?commandRun=run+7%2F%26x%3D1"_s);
    EXPECT_EQ(routing::parseLocation(location).value(u"commandRun"), u"run 7/&x=1"_s);

    // As the shell places a tapped push: the site chosen, then the location;
    // the route hands the new page the run id of the location. The page
    // comes up while the overview still shows north: its landing must not
    // open south's run under north.
    sheetHoldMs = 5000;
    container->read(currentClientIdProvider.notifier()).set(u"south"_s);
    router.go(location);
    showScreen(1200, routing::parseLocation(router.location()).value(u"commandRun").value_or(QString()));
    ASSERT_TRUE(waitForPage());
    ASSERT_EQ(model()->state().slug, u"north"_s);
    qml.drawn(2);
    qml.settle();
    EXPECT_TRUE(runSheets.isEmpty()) << runSheets.join(u", "_s).toStdString();
    site = Site{u"South works"_s, u"south"_s};
    container->invalidate(activeSiteProvider);
    ASSERT_TRUE(waitUntil([&] { return runSheets.size() == 1; }));
    EXPECT_EQ(runSheets[0], u"run 7/&x=1 south"_s);
    EXPECT_EQ(model()->state().slug, u"south"_s);

    // The same run again while its sheet is open: frames pass, nothing opens.
    router.go(location);
    qml.drawn(2);
    qml.settle();
    EXPECT_EQ(runSheets.size(), 1);
    clock->advance(sheetHoldMs);
    ASSERT_TRUE(waitUntil([&] { return router.location() == u"/"_s; }));
    qml.drawn(2);
    qml.settle();
    EXPECT_EQ(runSheets.size(), 1);
}
