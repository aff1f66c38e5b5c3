// The overview's slot tiles, stat cluster, trend band and trends link in a
// window, over the dev backend's overview dashboard with scripted panel data
// and alerts: hover, press, keys and taps; the scenarios where tiles meet the
// snapshot, the alarm conditions and the time window; and pictures.
#include "core/connectivity/connectivityproviders.h"
#include "core/kernel/clockprovider.h"
#include "data/alerts/activealertsprovider.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "features/overview/ui/charttilemodel.h"
#include "features/overview/ui/overviewslot.h"
#include "features/overview/ui/slottilemodel.h"
#include "features/overview/ui/statclustermodel.h"
#include "rendering/panels/recorder/recordertrendmodel.h"
#include "ui/appearance/appearanceproviders.h"

#include "clock/virtualclock.h"
#include "http/spin.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/reportrecorder.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The QML documents below repeat this slug and uid as literals, and the overrides, panel keys and
// alerts are built from the key here. Change them together, or a tile asks for panels that have no
// scripted answer.
const SiteDashboardKey stKey{u"north-basin"_s, u"plant-overview"_s};

// The dev backend's overview dashboard, with the other demo dashboards'
// trend panels added at its foot when `moreCharts` is set.
Dashboard stDashboard(bool moreCharts)
{
    // The directory comes from a macro set by the build. A file that can't be opened is recorded
    // as a failure, and the function goes on with an empty JSON object.
    QFile file(QStringLiteral(KORVO_DEVSITE_DIR "/plant-overview.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    if (moreCharts) {
        QJsonArray panels = json.value(u"panels"_s).toArray();
        // Added panels take the full 24 columns and are stacked 8 rows apart, so the first sits at
        // y 23, the next at 31, then 39. The counter lives outside the loop over the files, so
        // panels of different dashboards don't overlap.
        int y = 23;
        for (const char *name : {"pumping", "filtration", "water-quality"}) {
            QFile other(QStringLiteral(KORVO_DEVSITE_DIR "/%1.json").arg(QLatin1String(name)));
            EXPECT_TRUE(other.open(QIODevice::ReadOnly));
            const QJsonObject dashboard = QJsonDocument::fromJson(other.readAll()).object();
            // A std::function because the lambda calls itself by name. It descends into nested
            // "panels" arrays, so a trend inside a row is found too, and appends each trend flat
            // to the top-level list. A panel without children yields an empty array, which ends
            // the recursion.
            const std::function<void(const QJsonArray &)> walk = [&](const QJsonArray &list) {
                for (const QJsonValue &value : list) {
                    QJsonObject panel = value.toObject();
                    if (panel.value(u"type"_s) == u"timeseries"_s) {
                        panel.insert(u"gridPos"_s, QJsonObject{{u"x"_s, 0}, {u"y"_s, y}, {u"w"_s, 24}, {u"h"_s, 8}});
                        y += 8;
                        panels.append(panel);
                    }
                    walk(panel.value(u"panels"_s).toArray());
                }
            };
            walk(dashboard.value(u"panels"_s).toArray());
        }
        // The array taken from the JSON object above is a copy, so without this insert the
        // appended panels would be lost.
        json.insert(u"panels"_s, panels);
    }
    return Dashboard::fromJson(json);
}

// One value per stat and gauge, and a day of two pens for a trend, over the
// window asked for.
QList<DataFrame> stFrames(const Panel &panel, const TimeRange &range, double value)
{
    FieldValues times(true);
    if (panel.type != u"timeseries"_s) {
        // A stat or gauge gets a single sample stamped with the end of the window.
        times.appendNumber(double(range.to.toMSecsSinceEpoch()));
        FieldValues values;
        values.appendNumber(value);
        return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"value"_s, FieldType::number, values)},
                          std::nullopt, u"A"_s)};
    }
    FieldValues in;
    FieldValues out;
    const qint64 from = range.from.toMSecsSinceEpoch();
    // A window is cut into 96 steps: a day of 86,400,000 ms gives 900,000 ms, or 15 minutes, and
    // seven days give 105 minutes. The lower bound of 1 ms keeps the times rising for a window
    // shorter than 96 ms.
    const qint64 step = std::max<qint64>(range.durationMs() / 96, 1);
    // The inclusive bound gives 97 samples, the first exactly on the window's start. The range
    // change scenario relies on that: it reads the first time value to see that the window moved.
    for (int i = 0; i <= 96; ++i) {
        times.appendNumber(double(from + i * step));
        // The two sines add up to at most 12 percent either way, so a scripted 420 stays between
        // 369.6 and 470.4. The second pen runs from 0.85 to 1.01 times the value, which is 357 to
        // 424.2 for the same panel.
        in.appendNumber(value * (1 + 0.09 * std::sin(i / 9.0) + 0.03 * std::sin(i / 2.3)));
        out.appendNumber(value * (0.93 + 0.08 * std::sin(i / 11.0 + 1)));
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"intake.flow"_s, FieldType::number, in),
                       Field(u"distribution.flow"_s, FieldType::number, out)},
                      std::nullopt, u"A"_s)};
}

// Readings inside each panel's green band.
// The added trends: pump flows, header pressure, filter differential
// pressure, turbidity.
const std::map<int, double> stHealthy{{1, 480},  {2, 62},  {3, 1},    {4, 74},   {5, 0.12},  {6, 0.8},
                                      {7, 0.14}, {8, 71},  {9, 4.4},  {10, 455}, {11, 420},  {47, 260},
                                      {48, 4.6}, {29, 0.18}, {62, 0.15}};

// What the scripted backend answers, shared between the test and the provider overrides. The
// loaders read it when they run, so a change made after a load shows once that provider runs
// again. The values start as a copy of the healthy readings, so one test's changes don't reach
// another; `runs` counts the loads by panel id.
struct StScript {
    std::map<int, double> values = stHealthy;
    std::set<int> failing;
    QList<Alert> alerts;
    std::map<int, int> runs;
};

// The start time lies 100 seconds before the fixture's clock (1,700,000,000,000 against
// 1,700,000,100,000 ms), so the alert has already begun when a test looks at it. The panel id and
// dashboard uid tie it to a panel of the overview.
Alert stAlert(const QString &fingerprint, AlertSeverity severity, int panelId)
{
    Alert alert;
    alert.fingerprint = fingerprint;
    alert.alertname = u"Rule "_s + fingerprint;
    alert.severity = severity;
    alert.startsAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    alert.panelId = panelId;
    alert.dashboardUid = stKey.uid;
    return alert;
}

// Runs the overview's tiles against a provider container whose clock, dashboard, panel data and
// alerts are scripted. A test fills `script` first, then calls start(), then shows a tile or
// attaches a model. start() has to come before slotOf() and showTile(), because it composes the
// groups and gives the QML engine its container.
class SlotTileTest : public ::testing::Test {
protected:
    SlotTileTest() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }

    void start(bool moreCharts = false)
    {
        // Built before the overrides, since both the dashboard's own override and the feed of
        // panel data below are made from it.
        dashboard = stDashboard(moreCharts);
        std::vector<Override> overrides{
            overrideClock(clock),
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(overviewTargetProvider, std::optional<OverviewTarget>(stKey)),
            overrideWithValue(onlineStatusProvider, true),
            overrideWithValue(dashboardProvider(stKey), CachedData<Dashboard>{dashboard, clock->nowUtc(), false}),
            reports.override(),
        };
        // The cached copy answers with nothing, so the dashboard in these tests comes from the
        // override of dashboardProvider above.
        overrides.push_back(overrideWith(cachedDashboardProvider(stKey),
                                         [](Ref) -> QCoro::Task<std::optional<CachedData<Dashboard>>> {
                                             co_return std::nullopt;
                                         }));
        // A local copy of the shared pointer, so the loaders below capture the script itself and
        // not the fixture. Each override then keeps the script alive for as long as it exists.
        auto script = this->script;
        // Adds one data override for each panel that isn't a row. Children are fed before the row
        // check, so panels inside a row get their data although the row itself is skipped.
        std::function<void(const QList<Panel> &)> feed = [&](const QList<Panel> &panels) {
            for (const Panel &panel : panels) {
                if (panel.panels)
                    feed(*panel.panels);
                if (panel.type == u"row"_s)
                    continue;
                // A panel without a listed reading gets one from its id, between 120 and 174: id
                // 20 gives 120 + 9 * 6 = 174. Filling it here also guarantees that the lookup with
                // at() in the loader finds an entry.
                if (!script->values.count(panel.id))
                    script->values[panel.id] = 120 + 9 * (panel.id % 7);
                overrides.push_back(overrideWith(panelDataProvider(PanelKey{stKey.uid, panel.id, stKey.slug}),
                                                 [script, panel](Ref ref) -> QCoro::Task<PanelData> {
                                                     // Watching the range, not just reading it, makes the
                                                     // load depend on it, so moving the time window runs
                                                     // the loader again.
                                                     const TimeRange range = ref.watch(timeRangeProvider);
                                                     // Counted before the failure check, so a load that
                                                     // throws is counted as well.
                                                     ++script->runs[panel.id];
                                                     if (script->failing.count(panel.id))
                                                         throw std::runtime_error("query failed");
                                                     co_return PanelData{stFrames(panel, range, script->values.at(panel.id)),
                                                                         range.to, false};
                                                 }));
            }
        };
        feed(dashboard.panels);
        // Answers with a copy of the alerts as they stand when the provider loads; the tests
        // therefore set them before start().
        overrides.push_back(overrideWith(activeAlertsProvider, [script](Ref) -> QCoro::Task<QList<Alert>> {
            co_return QList<Alert>(script->alerts);
        }));
        // The overrides are moved into the container, so each one has to be in the list by now.
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        attachContainer(&qml.engine, container.get());
        groups = composeOverview(dashboard);
    }
    // The order matters: the QML items go first, while the container they use still exists, then
    // the engine lets go of it, then it is disposed. Settling before the reset lets work still
    // under way finish while the object is there. The container is null if a test ended before
    // start().
    void TearDown() override
    {
        qml.clear();
        attachContainer(&qml.engine, nullptr);
        if (container)
            container->dispose();
        korvo::testing::settleUntilQuiet();
        container.reset();
    }
    // Lets every load and what follows it happen, then a frame so that the
    // layouts are polished.
    void settle()
    {
        // The drawn frame can itself start new work, such as bindings that follow a changed size,
        // so the quiet has to be awaited again after it.
        korvo::testing::settleUntilQuiet();
        qml.drawn(1);
        korvo::testing::settleUntilQuiet();
    }
    // Drops one panel's loaded result so that its loader runs again with the script as it is now.
    // Changing the script alone reloads nothing.
    void retry(int panelId) { container->invalidate(panelDataProvider(PanelKey{stKey.uid, panelId, stKey.slug})); }

    // The composed slot of the panel (a composite's when it is a member).
    CcSlot slotOf(int panelId) const
    {
        // The search goes through the member panels of each slot, so a member's id finds the slot
        // that holds it: slotOf(3) gives the composite titled "Intake pump P1". To show that panel
        // alone, the tests wrap it in a CcStatusSlot.
        for (const CcGroup &group : groups) {
            for (const CcSlot &slot : group.slotList) {
                for (const Panel &panel : panelsOf(slot)) {
                    if (panel.id == panelId)
                        return slot;
                }
            }
        }
        // A non-fatal failure, because a fatal assertion can't be used in a function that returns
        // a value. The empty slot lets the test run on to its own checks.
        ADD_FAILURE() << "no slot for panel " << panelId;
        return CcValueSlot{};
    }
    static Panel panelOf(const CcSlot &slot) { return slotPanel(slot); }

    // Shows the slot in a document with or without an open action and returns its root once the
    // first loads have settled. The root carries an `opened` count only in the drillable document.
    QQuickItem *showTile(const CcSlot &slot, QSize size = QSize(280, 150), bool drillable = true)
    {
        QQuickItem *root = qml.showSource(drillable ? tileDocument : bareTileDocument, size,
                                          {{u"slot"_s, QVariant::fromValue(OverviewSlot(slot))}});
        settle();
        return root;
    }

    // `opened` counts the calls of the open action, which is how the tests tell a tap from a press
    // that did nothing. The margin of 20 leaves room around the tile where the pointer can rest
    // without hovering it.
    static constexpr auto tileDocument = R"qml(
import QtQuick
import Korvo.Overview

Item {
    id: root
    property alias slot: tile.slot
    property int opened: 0
    SlotTile {
        id: tile
        objectName: "tile"
        anchors.fill: parent
        anchors.margins: 20
        slug: "north-basin"
        dashboardUid: "plant-overview"
        openAction: function() { root.opened++ }
    }
}
)qml";
    // Sets no open action, which is the one thing that makes the tile inert; it has no `opened`
    // property to read.
    static constexpr auto bareTileDocument = R"qml(
import QtQuick
import Korvo.Overview

Item {
    property alias slot: tile.slot
    SlotTile {
        id: tile
        objectName: "tile"
        anchors.fill: parent
        slug: "north-basin"
        dashboardUid: "plant-overview"
    }
}
)qml";

    std::shared_ptr<korvo::testing::VirtualClock> clock =
        std::make_shared<korvo::testing::VirtualClock>(QDateTime::fromMSecsSinceEpoch(1'700'000'100'000, Qt::UTC));
    // Exists from construction, so a test can fill it before start().
    std::shared_ptr<StScript> script = std::make_shared<StScript>();
    korvo::testing::QmlFixture qml{{.appFonts = true}};
    // Null until start() and again after TearDown().
    std::unique_ptr<ProviderContainer> container;
    Dashboard dashboard;
    QList<CcGroup> groups;
    // Reporting is off until a test switches it on.
    korvo::testing::ReportRecorder reports;
};

// Gives null when the root is null or holds no such model.
SlotTileModel *tileModel(QQuickItem *root)
{
    return root ? root->findChild<SlotTileModel *>(u"slot-tile-model"_s) : nullptr;
}

// Gives -1 when there is no ink item, a value that fails both the check for 0 and the checks for a
// visible ink.
double inkOpacity(QQuickItem *root)
{
    QQuickItem *ink = korvo::testing::QmlFixture::itemIn(root, u"drill-ink"_s);
    return ink ? ink->opacity() : -1;
}

} // namespace

TEST_F(SlotTileTest, HoverPressAndTapOpenTheDashboard)
{
    start();
    QQuickItem *root = showTile(slotOf(1), QSize(320, 190));
    ASSERT_NE(root, nullptr);
    QQuickItem *tile = qml.find<QQuickItem>(root, u"tile"_s);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tileModel(root)->tile(), SlotTileModel::PanelTile) << "a value slot shows the dashboard's panel tile";
    EXPECT_EQ(tile->property("label").toString(), u"Raw water flow — open dashboard"_s);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Button);
    EXPECT_EQ(a11y->text(QAccessible::Name), u"Raw water flow — open dashboard"_s);
    QQuickItem *glyph = korvo::testing::QmlFixture::itemIn(root, u"drill-glyph"_s);
    ASSERT_NE(glyph, nullptr);
    EXPECT_TRUE(glyph->isVisible());
    EXPECT_EQ(glyph->width(), 14);
    // The tile is 320 - 2 * 20 = 280 wide here, so the glyph of 14 ends at 274 and starts at 260.
    EXPECT_EQ(glyph->x() + glyph->width(), tile->width() - 6) << "6 in from the top-right corner";

    // The point (4, 4) lies in the document's margin, off the tile. It sets the resting opacity,
    // against which the hovered and then the pressed one are compared.
    qml.hover(QPointF(4, 4));
    qml.settle();
    EXPECT_EQ(inkOpacity(root), 0);
    qml.hover(tile);
    qml.settle();
    const double hovered = inkOpacity(root);
    EXPECT_GT(hovered, 0);
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, tile->mapToScene(QPointF(40, 40)).toPoint());
    qml.settle();
    EXPECT_GT(inkOpacity(root), hovered) << "a press deepens the ink";
    // The press alone must not open; the count goes up on the release below.
    EXPECT_EQ(root->property("opened").toInt(), 0);
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, tile->mapToScene(QPointF(40, 40)).toPoint());
    qml.settle();
    EXPECT_EQ(root->property("opened").toInt(), 1);

    // While reporting is off, a long press opens as a press does.
    QObject *tap = nullptr;
    // The handler is found by its class name among the children of the ink's parent, as the tile
    // exposes no other way to it here.
    for (QObject *child : korvo::testing::QmlFixture::itemIn(root, u"drill-ink"_s)->parent()->children()) {
        if (child->inherits("QQuickTapHandler"))
            tap = child;
    }
    ASSERT_NE(tap, nullptr);
    // The string form of the signal is used because the handler is known only as a QObject, its
    // class being private to Qt Quick.
    QSignalSpy longPresses(tap, SIGNAL(longPressed()));
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, tile->mapToScene(QPointF(40, 40)).toPoint());
    // The button is held until the handler itself reports the long press. Released earlier, this
    // would be a plain tap and the count of 2 below would prove nothing about long presses.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !longPresses.isEmpty(); }, u"the long press"_s));
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, tile->mapToScene(QPointF(40, 40)).toPoint());
    qml.settle();
    EXPECT_EQ(root->property("opened").toInt(), 2);
}

TEST_F(SlotTileTest, TabReachesTheTileAndEnterOrSpaceOpens)
{
    start();
    QQuickItem *root = showTile(slotOf(3));
    QQuickItem *tile = qml.find<QQuickItem>(root, u"tile"_s);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tileModel(root)->tile(), SlotTileModel::Composite);
    EXPECT_EQ(tile->property("label").toString(), u"Intake pump P1 — open dashboard"_s);
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    qml.settle();
    EXPECT_TRUE(tile->hasActiveFocus());
    // Each of the two keys has to open once, so the count of 2 fails if either is ignored or opens
    // twice.
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    qml.settle();
    EXPECT_EQ(root->property("opened").toInt(), 2);
}

TEST_F(SlotTileTest, WithoutAnOpenActionTheTileIsShownAsItIs)
{
    start();
    QQuickItem *root = showTile(slotOf(5), QSize(280, 150), false);
    QQuickItem *tile = qml.find<QQuickItem>(root, u"tile"_s);
    ASSERT_NE(tile, nullptr);
    // The glyph and the ink still exist in the tile and are merely hidden, which is why they can
    // be looked up and asked for their visibility.
    EXPECT_FALSE(korvo::testing::QmlFixture::itemIn(root, u"drill-glyph"_s)->isVisible());
    EXPECT_FALSE(korvo::testing::QmlFixture::itemIn(root, u"drill-ink"_s)->isVisible());
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    qml.settle();
    EXPECT_FALSE(tile->hasActiveFocus()) << "nothing to open, nothing to focus";
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(tile);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Grouping);
}

TEST_F(SlotTileTest, TheTrendsLinkReadsItsNoteAndOpensOnTapAndKeys)
{
    start();
    QQuickItem *root = qml.showSource(R"qml(
import QtQuick
import Korvo.Overview

Item {
    id: root
    property int opened: 0
    TrendsLink {
        objectName: "link"
        width: 360
        note: "24h · 6 time-series"
        tapAction: function() { root.opened++ }
    }
}
)qml", QSize(400, 100));
    QQuickItem *link = qml.find<QQuickItem>(root, u"link"_s);
    ASSERT_NE(link, nullptr);
    EXPECT_GE(link->height(), 56);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(link);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->role(), QAccessible::Button);
    // The spoken name joins the link's title and the note given to it, so a screen reader hears
    // the same note as is shown.
    EXPECT_EQ(a11y->text(QAccessible::Name), u"Trends, 24h · 6 time-series"_s);
    qml.click(link);
    qml.settle();
    EXPECT_EQ(root->property("opened").toInt(), 1);
    // The key press needs the focus, which Tab brings to the link. The count goes from 1, left by
    // the click, to 2.
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    qml.settle();
    EXPECT_EQ(root->property("opened").toInt(), 2);
}

// A status tile's panel fails on its first load while the stat cluster
// counts the panels: the tile shows "—" without data, the cluster one panel
// short; after a retry both show it.
TEST_F(SlotTileTest, ScenarioAPanelFailsWhileTheClusterCountsIt)
{
    // Set before start(), so that the very first load of the panel fails.
    script->failing = {3};
    start();
    // The composition places this panel inside a composite, so it is wrapped in a status slot to
    // get a status tile of its own.
    const CcSlot status = CcStatusSlot{panelOf(slotOf(3))};
    QQuickItem *root = showTile(status);
    // A second reader of the same container, without any QML. As a local it is gone before
    // TearDown() disposes the container.
    StatClusterModel cluster;
    cluster.setColors(ds::FernloColors::dark());
    cluster.attachTo(*container);
    // The overview has 11 counted panels and one of them fails, hence 10. The cluster's count
    // follows the loads of the other panels, so it is awaited.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return cluster.assetsValue() == u"10/11"_s; }))
        << cluster.assetsValue().toStdString();
    SlotTileModel *model = tileModel(root);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->tile(), SlotTileModel::Status);
    EXPECT_EQ(model->statusValue(), u"—"_s);
    EXPECT_FALSE(model->hasData());
    EXPECT_EQ(model->statusColor(), QColor(Qt::transparent));

    script->failing.clear();
    // The tile and the cluster read the same panel provider, so this one invalidation has to bring
    // both up to date.
    retry(3);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return cluster.assetsValue() == u"11/11"_s; }));
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return model->hasData(); }));
    // The scripted reading of panel 3 is 1, which the panel's own mapping shows as this word.
    EXPECT_EQ(model->statusValue(), u"Running"_s);
    EXPECT_NE(model->statusColor(), QColor(Qt::transparent));
}

// An alert stands on a panel that has no data: its status tile shows "—",
// the composite card that holds it reads no data for it, and the cluster
// counts the alert as a critical condition.
TEST_F(SlotTileTest, ScenarioAnAlertStandsOnAPanelWithoutData)
{
    script->failing = {3};
    script->alerts = {stAlert(u"p1-trip"_s, AlertSeverity::critical, 3)};
    start();
    QQuickItem *root = showTile(CcStatusSlot{panelOf(slotOf(3))});
    StatClusterModel cluster;
    cluster.setColors(ds::FernloColors::dark());
    cluster.attachTo(*container);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return cluster.criticalValue() == u"1"_s; }))
        << cluster.criticalValue().toStdString();
    // The panel without data has no reading that could cross a threshold, so the alert is the
    // single critical condition and the breaches stay at 0.
    EXPECT_EQ(cluster.criticalCaption(), u"1 alarm · 0 breaches"_s);
    EXPECT_EQ(cluster.criticalColor(), ds::FernloColors::dark().criticalText);
    ASSERT_EQ(cluster.criticalRegister().size(), 1);
    EXPECT_EQ(cluster.criticalRegister()[0].text, u"1 unacknowledged alert"_s);
    EXPECT_EQ(tileModel(root)->statusValue(), u"—"_s);
    EXPECT_FALSE(tileModel(root)->hasData());

    // The card's model is driven by hand: colors, slug, dashboard and slot are set first, and
    // attaching it to the container comes last. It reads the same failed panel as the status tile
    // above.
    SlotTileModel card;
    card.setColors(ds::FernloColors::dark());
    card.setSlug(stKey.slug);
    card.setDashboardUid(stKey.uid);
    card.setSlot(OverviewSlot(slotOf(3)));
    card.attachTo(*container);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return card.title() == u"Intake pump P1"_s; }));
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !card.readings().isEmpty(); }));
    EXPECT_EQ(card.headline().label, u"Intake pump P1"_s);
    EXPECT_FALSE(card.headline().hasData);
    EXPECT_EQ(card.levelColor(), ds::FernloColors::dark().stale)
        << "a member without data leaves the card unknown, not healthy";
}

// The time window moves while a chart tile shows its recorder: the same
// recorder redraws over the new window's frames.
TEST_F(SlotTileTest, ScenarioARangeChangeWhileAChartTileShowsItsRecorder)
{
    start();
    QQuickItem *root = showTile(slotOf(11), QSize(640, 240));
    auto *chart = root->findChild<ChartTileModel *>(u"slot-chart-model"_s);
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return chart->form() == ChartTileModel::Rendered; }));
    settle();
    EXPECT_EQ(chart->title(), u"Flows in and out"_s);
    auto *trend = root->findChild<RecorderTrendModel *>(u"korvo-recorder-model"_s);
    ASSERT_NE(trend, nullptr);
    EXPECT_TRUE(trend->hasData());
    EXPECT_FALSE(trend->tileLegend()) << "the overview's chart draws no legend";
    // The range, the load count and the first sample's time are noted before the change, because
    // each later check compares against them.
    const TimeRange before = container->read(timeRangeProvider);
    const int runs = script->runs[11];
    ASSERT_EQ(chart->input()->build().frames.size(), 1);
    const double firstBefore = chart->input()->build().frames[0].fields()[0].values().at(0).toDouble();

    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(24 * 7));
    // The count rises when the loader starts, before its frames reach the chart, so the next wait
    // looks at the frames themselves. That wait tests for an empty list first, since it indexes
    // into the first frame.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return script->runs[11] > runs; }));
    ASSERT_TRUE(korvo::testing::waitUntil([&] {
        return !chart->input()->build().frames.isEmpty()
               && chart->input()->build().frames[0].fields()[0].values().at(0).toDouble() != firstBefore;
    }));
    settle();
    EXPECT_NE(container->read(timeRangeProvider), before);
    EXPECT_EQ(chart->form(), ChartTileModel::Rendered);
    // Compares the object's address: a recorder created anew for the new window would have the
    // right data but fail here.
    EXPECT_EQ(root->findChild<RecorderTrendModel *>(u"korvo-recorder-model"_s), trend) << "the same recorder redraws";
    EXPECT_TRUE(trend->hasData());
    // The first sample sits on the start of its window, and the seven-day window starts earlier
    // than the one before it.
    EXPECT_LT(chart->input()->build().frames[0].fields()[0].values().at(0).toDouble(), firstBefore);
}

TEST_F(SlotTileTest, AFailedChartShowsTheFramesErrorState)
{
    script->failing = {11};
    start();
    QQuickItem *root = showTile(slotOf(11), QSize(640, 240));
    auto *chart = root->findChild<ChartTileModel *>(u"slot-chart-model"_s);
    ASSERT_NE(chart, nullptr);
    // The form is awaited on the model first, and the settling that follows gives the QML time to
    // create the error item before it is looked up.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return chart->form() == ChartTileModel::Error; }));
    settle();
    QQuickItem *error = korvo::testing::QmlFixture::itemIn(root, u"korvo-panel-error"_s);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisible());
}

// Pictures of the overview's first group's tiles and of the trend band at
// the page's widths, over the dev backend's overview.
TEST_F(SlotTileTest, Pictures)
{
    script->alerts = {stAlert(u"turbidity"_s, AlertSeverity::warning, 5)};
    // Raises the reading to three times its healthy 0.12, so the pictures include a tile that has
    // both a warning alert and a raised value.
    script->values[5] = 0.36;
    script->failing = {9};
    start(true);
    QList<CcSlot> charts;
    QList<CcSlot> tiles;
    for (const CcGroup &group : groups) {
        for (const CcSlot &slot : group.slotList)
            (std::holds_alternative<CcChartSlot>(slot) ? charts : tiles).append(slot);
    }
    // The pump's state as a status slot of its own.
    tiles.append(CcStatusSlot{panelOf(slotOf(3))});
    // More charts than the widest band has columns, so that the pictures with four columns also
    // show a second row.
    ASSERT_GE(charts.size(), 5);
    constexpr auto groupDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

Rectangle {
    id: root
    property overviewSlotList tiles
    color: Fernlo.colors.background
    Flow {
        x: 16; y: 16
        width: root.width - 32
        spacing: 12
        Repeater {
            model: root.tiles.count
            delegate: SlotTile {
                required property int index
                width: 260
                height: 150
                slot: root.tiles.at(index)
                slug: "north-basin"
                dashboardUid: "plant-overview"
                openAction: function() {}
            }
        }
    }
}
)qml";
    qml.showSource(groupDocument, QSize(1100, 700), {{u"tiles"_s, QVariant::fromValue(OverviewSlotList(tiles))}});
    settle();
    qml.picture(u"overview_tiles"_s, u"group-tiles"_s);
    // The same loaded tiles are pictured again in the light appearance; the container's own
    // appearance is fixed to dark.
    qml.picture(u"overview_tiles"_s, u"group-tiles-light"_s, ds::AppearanceMode::light);
    qml.clear();

    // The stat cluster beside a board hero (horizontal) and under it (vertical).
    constexpr auto clusterDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

Rectangle {
    color: Fernlo.colors.background
    StatCluster {
        objectName: "row"
        x: 16; y: 16; width: 560; height: 150
        axis: Qt.Horizontal
    }
    StatCluster {
        objectName: "column"
        x: 600; y: 16; width: 300; height: 360
        axis: Qt.Vertical
    }
}
)qml";
    QQuickItem *clusters = qml.showSource(clusterDocument, QSize(920, 400));
    settle();
    auto *clusterModel = clusters->findChild<StatClusterModel *>(u"stat-cluster-model"_s);
    ASSERT_NE(clusterModel, nullptr);
    // The four added trends bring the count from 11 to 15, and panel 9 is scripted to fail.
    EXPECT_EQ(clusterModel->assetsValue(), u"14/15"_s) << "network pressure failed";
    // A warning isn't counted as critical, yet the register below still lists it.
    EXPECT_EQ(clusterModel->criticalValue(), u"0"_s);
    ASSERT_EQ(clusterModel->criticalRegister().size(), 1) << "the warning alert, unacknowledged";
    qml.picture(u"overview_tiles"_s, u"stat-cluster"_s);
    qml.clear();

    constexpr auto bandDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

Rectangle {
    id: root
    property overviewSlotList charts
    property int columns: 1
    color: Fernlo.colors.background
    TrendBand {
        objectName: "band"
        x: 0; y: 8
        width: root.width
        chartSlots: root.charts
        slug: "north-basin"
        dashboardUid: "plant-overview"
        columns: root.columns
        tileHeight: 240
    }
}
)qml";
    struct Width {
        int width;
        int columns;
    };
    for (const Width w : {Width{1000, 1}, Width{1300, 2}, Width{1900, 4}}) {
        // Rounds up to whole rows: five charts in two columns give (5 + 1) / 2 = 3, in four
        // columns (5 + 3) / 4 = 2. Each row needs 248, the tile's 240 and a gap of 8, so two rows
        // make a window 40 + 496 = 536 high.
        const int rows = int((charts.size() + w.columns - 1) / w.columns);
        QQuickItem *root = qml.showSource(bandDocument, QSize(w.width, 40 + rows * 248),
                                          {{u"charts"_s, QVariant::fromValue(OverviewSlotList(charts))},
                                           {u"columns"_s, w.columns}});
        settle();
        QQuickItem *last = korvo::testing::QmlFixture::itemIn(root, u"overview-trend-tile-%1"_s.arg(charts.size() - 1));
        ASSERT_NE(last, nullptr);
        // The gaps of 8 are taken off before the division: (1900 - 3 * 8) / 4 = 469, and (1300 -
        // 8) / 2 = 646. Looking at the last tile also shows that one in a row that isn't full
        // keeps the column's width.
        EXPECT_DOUBLE_EQ(last->width(), (w.width - (w.columns - 1) * 8.0) / w.columns) << w.width;
        EXPECT_EQ(last->height(), 240);
        qml.picture(u"overview_tiles"_s, u"trend-band-%1"_s.arg(w.width));
        qml.clear();
    }
}

// The band's header: the given one, the caps "TRENDS" without one, nothing
// with the flag off (the tiles start at the top).
TEST_F(SlotTileTest, TheTrendBandsHeader)
{
    start();
    constexpr auto document = R"qml(
import QtQuick
import Korvo.Overview

Column {
    property overviewSlotList charts
    TrendBand {
        objectName: "given"
        width: 600
        chartSlots: parent.charts
        slug: "north-basin"
        dashboardUid: "plant-overview"
        header: Component { Rectangle { objectName: "given-header"; implicitHeight: 30; color: "#334" } }
    }
    TrendBand {
        objectName: "default"
        width: 600
        chartSlots: parent.charts
        slug: "north-basin"
        dashboardUid: "plant-overview"
    }
    TrendBand {
        objectName: "bare"
        width: 600
        chartSlots: parent.charts
        slug: "north-basin"
        dashboardUid: "plant-overview"
        showHeader: false
        tileHeight: 170
    }
}
)qml";
    QQuickItem *root = qml.showSource(document, QSize(600, 900),
                                      {{u"charts"_s, QVariant::fromValue(OverviewSlotList({slotOf(11)}))}});
    settle();
    // Gives the first tile's top in its band's own coordinates, so the band's place in the column
    // doesn't matter. A missing band or tile gives -1, which fails each of the checks below.
    const auto tileTop = [&](const QString &band) {
        QQuickItem *b = qml.find<QQuickItem>(root, band);
        QQuickItem *tile = b ? korvo::testing::QmlFixture::itemIn(b, u"overview-trend-tile-0"_s) : nullptr;
        return tile ? tile->mapToItem(b, QPointF(0, 0)).y() : -1.0;
    };
    EXPECT_NE(korvo::testing::QmlFixture::itemIn(root, u"given-header"_s), nullptr);
    EXPECT_EQ(tileTop(u"given"_s), 30);
    EXPECT_GT(tileTop(u"default"_s), 8) << "the caps text with 4 above and below";
    EXPECT_EQ(tileTop(u"bare"_s), 0);
    // Without a header the band is exactly as high as its one row of tiles, with no gap left over.
    EXPECT_EQ(qml.find<QQuickItem>(root, u"bare"_s)->height(), 170);
}

// One long press on a slot files one report on the slot's panel and does
// not open the dashboard, whatever the slot's face: a panel tile (which
// leaves its own long press to the slot), a status word, a trend chart, an
// equipment card. A tap afterwards opens and reports nothing; with
// reporting off a long press reports nothing.
TEST_F(SlotTileTest, ALongPressReportsTheSlotsPanelOnceAndDoesNotOpen)
{
    // A clock for the delay timers, apart from the fixture's clock that the container reads. The
    // press helper gets the same one, so it can bring the long press about without moving the
    // providers' time.
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    start();
    // Needs the container, so it comes after start(). Until this call a long press opens the
    // dashboard instead, as the hover and tap test shows.
    reports.setSuppressed(*container, false);
    const auto longPress = [&](QQuickItem *item) {
        korvo::testing::longPress(qml.window.get(), item, delays, [&] { qml.settle(); });
    };
    struct Case {
        CcSlot slot;
        SlotTileModel::Tile face;
        QSize size;
    };
    const std::vector<Case> cases{
        {slotOf(1), SlotTileModel::PanelTile, QSize(320, 190)},
        {CcStatusSlot{panelOf(slotOf(3))}, SlotTileModel::Status, QSize(280, 150)},
        {slotOf(11), SlotTileModel::Chart, QSize(640, 240)},
        {slotOf(3), SlotTileModel::Composite, QSize(280, 150)},
    };
    // A running total over the cases, as the recorder keeps its earlier reports. A case that files
    // two reports or none breaks the comparison at once.
    std::size_t reported = 0;
    for (const Case &c : cases) {
        const qint64 panelId = panelOf(c.slot).id;
        // Each case shows a new document, so `opened` starts from 0 again while the reports go on
        // adding up.
        QQuickItem *root = showTile(c.slot, c.size);
        ASSERT_NE(root, nullptr);
        ASSERT_EQ(tileModel(root)->tile(), c.face);
        QQuickItem *tile = qml.find<QQuickItem>(root, u"tile"_s);
        if (c.face == SlotTileModel::PanelTile) {
            // The panel tile has a long press handler of its own. Were it active inside a slot,
            // one press could file two reports.
            QQuickItem *inner = korvo::testing::QmlFixture::itemIn(root, u"korvo-panel-tile-long-press"_s);
            ASSERT_NE(inner, nullptr);
            EXPECT_FALSE(inner->property("active").toBool()) << "the slot reports its face's panel";
        }
        longPress(tile);
        ASSERT_EQ(reports.opened().size(), ++reported) << "panel " << panelId;
        EXPECT_EQ(reports.opened().back().suspectPanelId, std::optional<qint64>(panelId));
        // The report has to come from the slot's own long press item and not from one inside the
        // face.
        EXPECT_EQ(reports.opened().back().context.data(),
                  korvo::testing::QmlFixture::itemIn(root, u"drill-long-press"_s));
        EXPECT_EQ(root->property("opened").toInt(), 0) << "a long press is not also a tap, panel " << panelId;
        qml.click(tile);
        EXPECT_EQ(root->property("opened").toInt(), 1) << "panel " << panelId;
        EXPECT_EQ(reports.opened().size(), reported);
    }

    // The last case's tile is still shown, so this also checks that a tile already on screen
    // follows the switch.
    reports.setSuppressed(*container, true);
    qml.settle();
    longPress(qml.find<QQuickItem>(qml.shown(), u"tile"_s));
    EXPECT_EQ(reports.opened().size(), reported) << "nothing to report while reporting is off";
}
