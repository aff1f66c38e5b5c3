/*
 * Tests the connection indicator from its pure functions up to the live QML item. The first tests
 * check label, geometry and breathing curve as numbers, and one renders the marks to an image and
 * samples pixels. The item tests then follow a slot through the ambient motion ledger: a live
 * indicator acquires a handle, breathes once it is granted, and gives it back when the status
 * changes. Reduced motion keeps it from acquiring at all, and without a scope it breathes freely.
 * The last tests cover the stepped breath, which repaints only when the visible opacity changes.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/status/connectionindicatoritem.h"
#include "design_system/components/status/connectionmark.h"
#include "design_system/motion/ambientmotionscope.h"
#include "render/offscreenrender.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>

#include <cmath>
#include <set>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

TEST(ConnectionMark, EachStatusHasItsLabelMarkAndColour)
{
    const FernloColors &c = FernloColors::dark();
    struct Row
    {
        ConnectionStatus status;
        QString label;
        ConnectionMarkKind kind;
        QColor color;
    };
    const Row rows[] = {
        {ConnectionStatus::Live, u"Connection live"_s, ConnectionMarkKind::Dot, c.success},
        {ConnectionStatus::Delayed, u"Connection delayed"_s, ConnectionMarkKind::Dot, c.warning},
        {ConnectionStatus::Offline, u"Connection offline"_s, ConnectionMarkKind::Dot, c.critical},
        {ConnectionStatus::Stale, u"Connection stale"_s, ConnectionMarkKind::FlatLine, c.stale},
        {ConnectionStatus::Loading, u"Loading data"_s, ConnectionMarkKind::Ring, c.textMuted},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        EXPECT_EQ(connectionStatusLabel(row.status), row.label);
        const ConnectionMarkGeometry mark = connectionMarkGeometry(row.status, c, 8);
        EXPECT_EQ(mark.kind, row.kind);
        EXPECT_EQ(mark.color, row.color);
    }
}

TEST(ConnectionMark, StaleIsAStraightLineAcrossTheMiddleAndLoadingARingInside)
{
    const auto stale = connectionMarkGeometry(ConnectionStatus::Stale, FernloColors::light(), 8);
    // The line runs at half the side, so a side of 8 puts it at y = 4.
    EXPECT_EQ(stale.line, QLineF(0, 4, 8, 4));
    EXPECT_EQ(stale.strokeWidth, 2.0);
    const auto ring = connectionMarkGeometry(ConnectionStatus::Loading, FernloColors::light(), 8);
    EXPECT_EQ(ring.strokeWidth, 1.5);
    // The ring is inset by half its stroke so that the stroke stays inside the box: 1.5 / 2 = 0.75
    // on each side leaves 8 - 1.5 = 6.5.
    EXPECT_EQ(ring.circle, QRectF(0.75, 0.75, 6.5, 6.5));
    EXPECT_EQ(connectionMarkGeometry(ConnectionStatus::Live, FernloColors::light(), 8).circle, QRectF(0, 0, 8, 8));
}

TEST(ConnectionMark, BreathRunsFromPointEightToOneAndBack)
{
    EXPECT_NEAR(breathOpacity(0.0), 0.8, 1e-9);
    EXPECT_NEAR(breathOpacity(0.25), 0.9, 1e-6); // half way up, eased symmetrically
    EXPECT_NEAR(breathOpacity(0.5), 1.0, 1e-9);
    EXPECT_NEAR(breathOpacity(0.75), 0.9, 1e-6);
    EXPECT_NEAR(breathOpacity(1.0), 0.8, 1e-9);
    // A linear rise would already be at 0.8 + 0.2 * 0.1 = 0.82 here, so staying below 0.81 proves
    // the easing.
    EXPECT_LT(breathOpacity(0.05), 0.81); // eased in: slow at the bottom
}

QColor pixel(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

// Compares channel by channel and ignores alpha. The wide tolerance absorbs blending at
// antialiased edges, so it separates clearly different colours but not similar shades.
bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

TEST(ConnectionIndicator, DrawsAFlatLineForStaleAndAnUnfilledRingForLoading)
{
    QQmlEngine engine;
    const QString source = uR"(
import QtQuick
import Korvo.DesignSystem
Rectangle {
    color: "white"
    ConnectionIndicator { status: %1; side: 32 }
}
)"_s;
    const QImage stale = korvo::testing::renderItemToImage(engine, source.arg(u"ConnectionStatus.Stale"_s), {32, 32});
    ASSERT_FALSE(stale.isNull());
    const QColor staleColor = FernloColors::dark().stale; // the theme starts dark
    // Samples near both ends and in the middle, so a line that is too short or not level fails.
    for (int x : {4, 16, 28}) {
        EXPECT_TRUE(near(pixel(stale, x, 16), staleColor)) << x;
        EXPECT_TRUE(near(pixel(stale, x, 8), Qt::white)) << x; // nothing above: no wave
        EXPECT_TRUE(near(pixel(stale, x, 24), Qt::white)) << x;
    }

    const QImage loading =
        korvo::testing::renderItemToImage(engine, source.arg(u"ConnectionStatus.Loading"_s), {32, 32});
    ASSERT_FALSE(loading.isNull());
    EXPECT_TRUE(near(pixel(loading, 16, 16), Qt::white));  // hollow
    EXPECT_FALSE(near(pixel(loading, 16, 0), Qt::white));  // the ring at the top edge
    EXPECT_FALSE(near(pixel(loading, 0, 16), Qt::white));
}

// The mark starts as Delayed, which takes no slot, so each test decides when it goes live. The
// object names are what Scoped searches for.
const char *const kScoped = R"(
import QtQuick
import Korvo.DesignSystem
Item {
    AmbientMotionScope {
        objectName: "scope"
        ledger: AmbientMotionLedger {}
        ConnectionIndicator { objectName: "mark"; status: ConnectionStatus.Delayed }
    }
}
)";

// Builds the scene above and looks up the mark and its ledger. The pointers are borrowed from that
// scene and are not deleted here, so the fixture has to outlive their use.
struct Scoped
{
    explicit Scoped(korvo::testing::QmlFixture &f)
    {
        root = f.create(QString::fromUtf8(kScoped));
        mark = root->findChild<ConnectionIndicatorItem *>(u"mark"_s);
        ledger = root->findChild<AmbientMotionScope *>(u"scope"_s)->ledger();
    }
    QQuickItem *root = nullptr;
    ConnectionIndicatorItem *mark = nullptr;
    AmbientMotionLedger *ledger = nullptr;
};

TEST(ConnectionIndicator, BreathesOnlyOnceTheBudgetGrantsASlot)
{
    korvo::testing::QmlFixture f;
    Scoped s(f);
    ASSERT_TRUE(s.mark && s.ledger);
    // Two alarm handles use up the budget before the indicator asks for a slot.
    auto alarmA = s.ledger->acquire(AmbientPriority::AlarmBreath);
    auto alarmB = s.ledger->acquire(AmbientPriority::AlarmBreath);

    s.mark->setStatus(ConnectionStatus::Live);
    // The waiting handle of the mark is counted too: three handles exist, although the mark has
    // not been granted a slot.
    EXPECT_EQ(s.ledger->handleCount(), 3);
    EXPECT_FALSE(s.mark->breathing());
    EXPECT_EQ(s.mark->markOpacity(), 1.0);

    QSignalSpy breathing(s.mark, &ConnectionIndicatorItem::breathingChanged);
    // Freeing one slot passes it on to the waiting mark straight away, without another status
    // change.
    alarmA->release();
    EXPECT_TRUE(s.mark->breathing());
    EXPECT_EQ(breathing.count(), 1);

    // Losing the slot again stills the dot at full opacity.
    auto alarmC = s.ledger->acquire(AmbientPriority::AlarmBreath);
    EXPECT_FALSE(s.mark->breathing());
    EXPECT_EQ(s.mark->markOpacity(), 1.0);
}

TEST(ConnectionIndicator, LeavingLiveReleasesTheSlotAndShowsAStillDot)
{
    korvo::testing::QmlFixture f;
    Scoped s(f);
    s.mark->setStatus(ConnectionStatus::Live);
    EXPECT_TRUE(s.mark->breathing());
    EXPECT_EQ(s.ledger->handleCount(), 1);

    s.mark->setStatus(ConnectionStatus::Delayed);
    EXPECT_FALSE(s.mark->breathing());
    EXPECT_EQ(s.mark->markOpacity(), 1.0);
    // The handle is gone altogether, not just waiting, so a dot that is not live cannot hold up
    // others.
    EXPECT_EQ(s.ledger->handleCount(), 0);
    EXPECT_EQ(s.mark->label(), u"Connection delayed"_s);
}

TEST(ConnectionIndicator, WithAnimationsDisabledNeverAcquiresNorBreathes)
{
    korvo::testing::QmlFixture f;
    // Set before the scene is created, so the mark sees reduced motion from the start.
    f.motion->setReduceMotion(true);
    Scoped s(f);
    s.mark->setStatus(ConnectionStatus::Live);
    EXPECT_EQ(s.ledger->handleCount(), 0);
    EXPECT_FALSE(s.mark->breathing());

    f.motion->setReduceMotion(false);
    // The status was not touched again, so the item itself has to react to the motion setting and
    // acquire its slot now.
    EXPECT_TRUE(s.mark->breathing());
}

// A live indicator with no ambient-motion scope above it.
ConnectionIndicatorItem *liveMark(korvo::testing::QmlFixture &f)
{
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item { ConnectionIndicator { objectName: "mark"; status: ConnectionStatus.Live } }
)"_s);
    return root ? root->findChild<ConnectionIndicatorItem *>(u"mark"_s) : nullptr;
}

TEST(ConnectionIndicator, WithoutAScopeBreathesFreely)
{
    korvo::testing::QmlFixture f;
    ConnectionIndicatorItem *mark = liveMark(f);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->breathing());
    // The exact opacity depends on the phase, so only the low end of the breath is checked.
    EXPECT_GE(mark->markOpacity(), 0.8);
    EXPECT_EQ(mark->implicitWidth(), 8.0);
}

TEST(ConnectionIndicator, AnnouncesEachStatusByName)
{
    korvo::testing::QmlFixture f;
    Scoped s(f);
    QAccessibleInterface *node = QAccessible::queryAccessibleInterface(s.mark);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(QAccessible::Name), u"Connection delayed"_s);
    EXPECT_EQ(node->role(), QAccessible::StaticText);
    s.mark->setStatus(ConnectionStatus::Offline);
    // The same interface is read again after the change, so the name has to follow the current
    // status and not a copy taken at creation.
    EXPECT_EQ(node->text(QAccessible::Name), u"Connection offline"_s);
}

TEST(ConnectionIndicator, TheBeatRepaintsOnlyWhenItsStepChanges)
{
    // The stepped opacity stays within half a step of the eased one and takes
    // only the steps between 0.8 and 1.0.
    std::set<double> steps;
    for (int i = 0; i <= 1000; ++i) {
        const double phase = i / 1000.0;
        const double stepped = steppedBreathOpacity(phase);
        // Rounding to the nearest step can be off by half a step at most; the tiny extra allows
        // for floating-point error.
        EXPECT_NEAR(stepped, breathOpacity(phase), kBreathOpacityStep / 2 + 1e-9);
        steps.insert(stepped);
    }
    // Counts the steps including both ends: a step of 0.05, for instance, would give 0.2 / 0.05 =
    // 4 intervals and so 5 steps. Rounding comes before the conversion because a quotient just
    // below a whole number would otherwise lose one.
    const int stepCount = int(std::round((1.0 - kBreathLowOpacity) / kBreathOpacityStep)) + 1;
    EXPECT_LE(int(steps.size()), stepCount);

    // One cycle is the stepped breath held stretch by stretch: each stretch
    // shows the step its phase rounds to, the next one differs, and together
    // they last the whole period.
    const int periodMs = 4000;
    const std::vector<BreathStep> cycle = breathSteps(periodMs);
    ASSERT_FALSE(cycle.empty());
    // The breath goes up and comes down again, so a step can show up twice in a cycle.
    EXPECT_LE(int(cycle.size()), 2 * stepCount);
    int at = 0;
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        EXPECT_GT(cycle[i].ms, 0);
        // Samples the middle of the stretch, since at its borders the rounding could fall to
        // either neighbour. Exact equality is fine because both sides are meant to be the same
        // rounded step.
        EXPECT_EQ(cycle[i].opacity, steppedBreathOpacity((at + cycle[i].ms / 2.0) / periodMs)) << "stretch " << i;
        if (i > 0) {
            EXPECT_NE(cycle[i].opacity, cycle[i - 1].opacity);
        }
        at += cycle[i].ms;
    }
    // A gap or an overlap in the stretches would make the cycle drift against the period, so the
    // sum must match to the millisecond.
    EXPECT_EQ(at, periodMs);
}

TEST(ConnectionIndicator, TheBreathWaitsOutEachStepInsteadOfTickingEveryFrame)
{
    // The breath does not run Qt's frame driver (its clock waits out each
    // step; breathclock_test shows it on Qt's own timers), and the dot still
    // moves step by step, exactly when its stretch on the clock's grid ends.
    korvo::testing::SteppedAnimationDriver driver;
    korvo::testing::QmlFixture f;
    ConnectionIndicatorItem *mark = liveMark(f);
    ASSERT_NE(mark, nullptr);
    driver.advance(0);
    ASSERT_TRUE(mark->breathing());
    EXPECT_FALSE(driver.isRunning());
    QSignalSpy repaints(mark, &ConnectionIndicatorItem::markOpacityChanged);
    // The clock moves step ends onto its own grid, so the expected times need the same adjustment.
    // The raw durations from breathSteps could miss the change by a few milliseconds.
    const std::vector<BreathStep> cycle = onBreathGrid(breathSteps(4000));
    // The checks below read the first three stretches, so a shorter cycle must stop the test.
    ASSERT_GE(cycle.size(), 3u);
    EXPECT_EQ(mark->markOpacity(), cycle[0].opacity);
    // Stops one millisecond before the stretch ends, where nothing may have changed yet; the next
    // millisecond must bring exactly one repaint.
    driver.advance(cycle[0].ms - 1);
    EXPECT_EQ(repaints.count(), 0);
    driver.advance(1);
    EXPECT_EQ(repaints.count(), 1);
    EXPECT_EQ(mark->markOpacity(), cycle[1].opacity);
    driver.advance(cycle[1].ms);
    EXPECT_EQ(repaints.count(), 2);
    EXPECT_EQ(mark->markOpacity(), cycle[2].opacity);
    EXPECT_TRUE(mark->breathing());
    EXPECT_FALSE(driver.isRunning());
}

} // namespace
