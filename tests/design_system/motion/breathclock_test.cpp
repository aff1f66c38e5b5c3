#include "design_system/components/alarms/alertcarditem.h"
#include "design_system/components/status/connectionindicatoritem.h"
#include "design_system/components/status/connectionmark.h"
#include "design_system/motion/breathclock.h"
#include "design_system/motion/visiblestep.h"
#include "design_system/tokens/fernlomotion.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QQuickItem>
#include <QSignalSpy>
#include <QVariantAnimation>

#include <set>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// The pen tip's curve: up in sixteen even steps of 125 ms and back down.
std::shared_ptr<const BreathCurve> clockTestPenCurve()
{
    std::vector<BreathStep> cycle;
    for (int k = 0; k < 32; ++k)
        cycle.push_back({double(k <= 16 ? k : 32 - k) / 16, 125});
    return std::make_shared<const BreathCurve>(std::move(cycle));
}

std::shared_ptr<const BreathCurve> clockTestDotCurve()
{
    return std::make_shared<const BreathCurve>(breathSteps(kBreathPeriodMs));
}

// The alarm glow as the cards drew it before they shared a clock: the eased
// breath between 0.7 and 1 at the time's phase, on the nearest visible step.
double clockTestGlowAt(int ms)
{
    QEasingCurve ease(QEasingCurve::BezierSpline);
    ease.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    const double p = (ms % 4000 + 0.5) / 4000;
    const double t = p <= 0.5 ? p * 2 : 2 - p * 2;
    return onVisibleStep(0.7 + 0.3 * ease.valueForProgress(t), 0.7);
}

// A subscription that counts what it is handed, with the wake it came in.
struct ClockTestTap
{
    ClockTestTap(BreathClock &clock, std::shared_ptr<const BreathCurve> curve)
        : sub(std::move(curve), [this](double v) { values.push_back(v); }, nullptr, &clock)
    {
    }
    BreathSubscription sub;
    std::vector<double> values;
};

TEST(BreathClock, WakesOnlyWhereSomeShownCurveStepsAndHandsEveryoneTheSameInstant)
{
    korvo::testing::SteppedAnimationDriver driver;
    BreathClock clock;
    clock.setSteppedTime(true);
    ClockTestTap dot(clock, clockTestDotCurve());
    ClockTestTap pen(clock, clockTestPenCurve());
    ClockTestTap penToo(clock, clockTestPenCurve());
    for (ClockTestTap *tap : {&dot, &pen, &penToo})
        tap->sub.setActive(true);
    ASSERT_TRUE(clock.running());

    // The wake moments are the union of the curves' steps, nothing more.
    std::set<int> expected;
    for (const auto &curve : {dot.sub.curve(), pen.sub.curve()})
        expected.insert(curve.starts().begin(), curve.starts().end());
    const std::vector<int> moments = clock.wakeMoments();
    EXPECT_EQ(std::set<int>(moments.begin(), moments.end()), expected);
    EXPECT_LT(moments.size(), dot.sub.curve().steps().size() + pen.sub.curve().steps().size());

    QSignalSpy wakes(&clock, &BreathClock::stepped);
    for (int ms = 1; ms <= kBreathPeriodMs; ++ms) {
        clock.advance(1);
        const int at = ms % kBreathPeriodMs;
        ASSERT_EQ(dot.sub.value(), dot.sub.curve().valueAt(at)) << at;
        ASSERT_EQ(pen.sub.value(), pen.sub.curve().valueAt(at)) << at;
        ASSERT_EQ(penToo.sub.value(), pen.sub.value()) << at;
    }
    EXPECT_EQ(wakes.count(), int(moments.size()));
    // Each is handed only the steps where its value changes.
    // (the value at joining, then each change; the cycle ends where it began)
    EXPECT_EQ(dot.values.size(), dot.sub.curve().steps().size());
    EXPECT_EQ(pen.values, penToo.values);

    // A jump past several moments wakes once, at the step it lands on.
    wakes.clear();
    clock.advance(1000);
    EXPECT_EQ(wakes.count(), 1);
    EXPECT_EQ(dot.sub.value(), dot.sub.curve().valueAt(1000));
}

TEST(BreathClock, NothingStepsWhileNoSubscriberIsShown)
{
    korvo::testing::SteppedAnimationDriver driver;
    BreathClock clock;
    clock.setSteppedTime(true);
    ClockTestTap dot(clock, clockTestDotCurve());
    QSignalSpy wakes(&clock, &BreathClock::stepped);
    clock.advance(2 * kBreathPeriodMs);
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(wakes.count(), 0);
    EXPECT_TRUE(dot.values.empty());

    dot.sub.setActive(true);
    clock.advance(700);
    dot.sub.setActive(false);
    const std::size_t handed = dot.values.size();
    clock.advance(2 * kBreathPeriodMs);
    EXPECT_FALSE(clock.running());
    EXPECT_EQ(dot.values.size(), handed);
    // Shown again, it starts over at phase 0.
    dot.sub.setActive(true);
    EXPECT_EQ(clock.position(), 0);
    EXPECT_EQ(dot.values.back(), dot.sub.curve().valueAt(0));

    // In the app: a live dot in a hidden item takes no place on the clock.
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
Item { ConnectionIndicator { objectName: "mark"; visible: false; status: ConnectionStatus.Live } }
)"_s);
    ASSERT_TRUE(root);
    auto *mark = root->findChild<ConnectionIndicatorItem *>(u"mark"_s);
    ASSERT_TRUE(mark);
    QSignalSpy repaints(mark, &ConnectionIndicatorItem::markOpacityChanged);
    driver.advance(kBreathPeriodMs);
    EXPECT_FALSE(mark->breathing());
    EXPECT_EQ(BreathClock::shared()->activeCount(), 0);
    EXPECT_FALSE(BreathClock::shared()->running());
    EXPECT_EQ(repaints.count(), 0);
    mark->setVisible(true);
    EXPECT_TRUE(mark->breathing());
    EXPECT_TRUE(BreathClock::shared()->running());
}

TEST(BreathClock, ASubscriberJoiningMidBreathTakesTheCurrentPhaseAndTheChainKeepsIt)
{
    // Another animation keeps Qt's driver running, so the chain of pauses
    // moves on the test's clock.
    korvo::testing::SteppedAnimationDriver driver;
    QVariantAnimation awake;
    awake.setDuration(1000);
    awake.setLoopCount(-1);
    awake.start();
    driver.advance(0);
    ASSERT_TRUE(driver.isRunning());

    BreathClock clock; // on Qt's animation clock, not stepped
    ClockTestTap pen(clock, clockTestPenCurve());
    pen.sub.setActive(true);
    driver.advance(1300);
    EXPECT_EQ(clock.position(), 1300);
    EXPECT_EQ(pen.sub.value(), pen.sub.curve().valueAt(1300));

    // A new curve adds its moments; the phase stays where it was.
    ClockTestTap dot(clock, clockTestDotCurve());
    dot.sub.setActive(true);
    EXPECT_EQ(clock.position(), 1300);
    ASSERT_EQ(dot.values.size(), 1u);
    EXPECT_EQ(dot.values.front(), dot.sub.curve().valueAt(1300));
    driver.advance(450);
    EXPECT_EQ(clock.position(), 1750);
    EXPECT_EQ(dot.sub.value(), dot.sub.curve().valueAt(1750));
    EXPECT_EQ(pen.sub.value(), pen.sub.curve().valueAt(1750));
    // The pen leaves: fewer moments, the same phase.
    pen.sub.setActive(false);
    EXPECT_EQ(clock.position(), 1750);
    EXPECT_EQ(clock.wakeMoments(), dot.sub.curve().starts());
    driver.advance(2250);
    EXPECT_EQ(clock.position(), 0);
    EXPECT_EQ(dot.sub.value(), dot.sub.curve().valueAt(0));
    awake.stop();
}

TEST(BreathClock, QtsAnimationClockSleepsBetweenTheSteps)
{
    // Only the breath runs: Qt waits out each pause on one timer and its
    // frame driver stays stopped, yet the steps come.
    korvo::testing::SteppedAnimationDriver driver;
    BreathClock clock;
    ClockTestTap dot(clock, clockTestDotCurve());
    dot.sub.setActive(true);
    driver.advance(0);
    EXPECT_FALSE(driver.isRunning());
    QSignalSpy wakes(&clock, &BreathClock::stepped);
    korvo::testing::waitUntil([&] { return wakes.count() >= 2; }, u"two breath steps"_s);
    EXPECT_GE(dot.values.size(), 3u);
    EXPECT_FALSE(driver.isRunning());
}

// The middle of the grid's stretch that holds `ms` (the clock's position).
int clockTestGridMiddle(int ms)
{
    constexpr int stretch = kBreathPeriodMs / kBreathGridStretches;
    return ms / stretch * stretch + stretch / 2;
}

TEST(BreathClock, EveryCurveStepsOnTheSharedGridWithinHalfAStretchOfItsOwnSteps)
{
    ASSERT_EQ(kBreathPeriodMs % kBreathGridStretches, 0);
    constexpr int stretch = kBreathPeriodMs / kBreathGridStretches;
    constexpr int halfStretch = stretch / 2; // 62 ms: the most a step moves
    ASSERT_EQ(stretch, 125);
    const std::vector<BreathStep> glow = sampleBreathSteps(kBreathPeriodMs, [](double phase) {
        return clockTestGlowAt(int(phase * kBreathPeriodMs));
    });
    struct Case
    {
        const char *name;
        std::vector<BreathStep> steps; // the curve as drawn off the grid
        double step;                   // one visible step of its opacity
    };
    const std::vector<Case> cases{
        {"alarm glow", glow, 0.3 / 20},
        {"live dot", breathSteps(kBreathPeriodMs), 0.2 / 13},
        {"pen tip", clockTestPenCurve()->steps(), 1.0 / 16},
    };
    std::set<int> moments;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto offGrid = [&](int ms) {
            ms = (ms % kBreathPeriodMs + kBreathPeriodMs) % kBreathPeriodMs;
            int end = 0;
            for (const BreathStep &s : c.steps) {
                end += s.ms;
                if (ms < end)
                    return s.opacity;
            }
            return c.steps.back().opacity;
        };
        const BreathCurve curve(c.steps);
        EXPECT_EQ(curve.periodMs(), kBreathPeriodMs);
        // Steps start only on grid moments, and every moment is one of the grid's.
        for (int start : curve.starts()) {
            EXPECT_EQ(start % stretch, 0) << start;
            moments.insert(start);
        }
        std::set<double> offGridValues;
        for (const BreathStep &s : c.steps)
            offGridValues.insert(s.opacity);
        for (int ms = 0; ms < kBreathPeriodMs; ++ms) {
            const double value = curve.valueAt(ms);
            // From each grid moment on: the curve's value at the stretch's middle.
            ASSERT_EQ(value, offGrid(clockTestGridMiddle(ms))) << ms;
            // Only the curve's own values, each within half a stretch of
            // where the curve drawn off the grid shows it.
            ASSERT_TRUE(offGridValues.contains(value)) << ms;
            double low = 2, high = -1;
            for (int near = ms - halfStretch; near <= ms + halfStretch; ++near) {
                low = std::min(low, offGrid(near));
                high = std::max(high, offGrid(near));
            }
            ASSERT_GE(value, low) << ms;
            ASSERT_LE(value, high) << ms;
        }
        // Where the curve is steeper than the grid, a wake takes two of its
        // visible steps at most.
        for (std::size_t i = 1; i < curve.steps().size(); ++i)
            EXPECT_LE(std::abs(curve.steps()[i].opacity - curve.steps()[i - 1].opacity), 2 * c.step + 1e-9) << i;
        EXPECT_GE(curve.steps().size(), c.steps.size() / 2);
    }
    // Whatever breathes, the clock wakes at most once a stretch: 8 times a second.
    EXPECT_LE(int(moments.size()), kBreathGridStretches);
}

TEST(BreathClock, GlowsAndTheDotTakeTheirCurvesValuesOnTheSharedGridAndStepTogether)
{
    korvo::testing::SteppedAnimationDriver driver;
    korvo::testing::QmlFixture f;
    QQuickItem *root = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    AlertCardItem { objectName: "first"; severity: AlertSeverity.AlertSeverity.critical; lead: true; name: "Boiler 2" }
    ConnectionIndicator { objectName: "mark"; status: ConnectionStatus.Live }
}
)"_s);
    ASSERT_TRUE(root);
    f.settle();
    auto *first = root->findChild<AlertCardItem *>(u"first"_s);
    auto *mark = root->findChild<ConnectionIndicatorItem *>(u"mark"_s);
    ASSERT_TRUE(first && mark);
    driver.advance(0);
    ASSERT_TRUE(first->breathing());
    EXPECT_EQ(2 * FernloMotion::standard().breath, kBreathPeriodMs);

    QSignalSpy frames(first, &AlertCardItem::frameChanged);
    QSignalSpy glows(first, &AlertCardItem::glowChanged);
    QSignalSpy wakes(BreathClock::shared(), &BreathClock::stepped);
    int at = 0;
    for (; at < 1500; at += 5) {
        // The eased glow and dot as drawn off the grid, taken at the middle
        // of the grid's stretch.
        const int middle = clockTestGridMiddle(at);
        ASSERT_DOUBLE_EQ(first->glowStrength(), clockTestGlowAt(middle)) << at;
        ASSERT_DOUBLE_EQ(mark->markOpacity(), steppedBreathOpacity((middle + 0.5) / 4000)) << at;
        driver.advance(5);
    }
    // A step changes the glow alone: nothing else of the card is re-read.
    EXPECT_EQ(frames.count(), 0);
    EXPECT_GT(glows.count(), 5);
    // Both step in the same wakes, one a stretch at most.
    EXPECT_LE(wakes.count(), 1500 / (kBreathPeriodMs / kBreathGridStretches) + 1);
    for (const QList<QVariant> &wake : std::as_const(wakes))
        EXPECT_EQ(wake.at(0).toInt() % (kBreathPeriodMs / kBreathGridStretches), 0);

    // A card that starts breathing later joins the first one's phase.
    QQuickItem *later = f.create(uR"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
AlertCardItem { severity: AlertSeverity.AlertSeverity.critical; lead: true; name: "Pump 4" }
)"_s);
    auto *second = qobject_cast<AlertCardItem *>(later);
    ASSERT_TRUE(second);
    f.settle();
    driver.advance(0);
    ASSERT_TRUE(second->breathing());
    for (int end = at + 1500; at < end; at += 5) {
        ASSERT_DOUBLE_EQ(second->glowStrength(), first->glowStrength()) << at;
        ASSERT_DOUBLE_EQ(first->glowStrength(), clockTestGlowAt(clockTestGridMiddle(at))) << at;
        driver.advance(5);
    }
}

} // namespace
