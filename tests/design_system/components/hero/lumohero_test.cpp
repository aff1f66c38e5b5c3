/*
 * Checks the plant health hero in two layers. Plain functions come first: counts become a state,
 * resolveHero turns the state into texts, colours and flags, and heroTrace combines that
 * resolution with the colours and effects of an appearance into a paint setup. The QML tests then
 * build a real LumoHero, change its heroState and watch the wake fade and the sweep react. The
 * last test compares pixels: it paints the trace under the sweep window at full width and compares
 * the layer's narrow strip with it. Reduced motion matters in both layers, as it stops the fade
 * and the sweep.
 */
#include "qml/qmlfixture.h"

#include "design_system/components/hero/herocardframe.h"
#include "design_system/components/hero/heroresolution.h"
#include "design_system/components/hero/herotrace.h"
#include "design_system/components/hero/herowake.h"
#include "design_system/color/legibility.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/motion/ambientloop.h"
#include "design_system/tokens/fernloelevation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// The resolution tests pass this same palette to resolveHero that they take expected colours from,
// so the comparisons hold whatever the colour values are.
const FernloColors &dark = FernloColors::dark();

TEST(LumoHeroState, FromCountsPicksTheCase)
{
    // The arguments run alarms, healthy, warnings, while the case structs start with the healthy
    // count. With no alarms and no warnings, a healthy count above zero decides between Healthy
    // and NoData.
    EXPECT_EQ(LumoHeroState::fromCounts(0, 0, 0).kind(), LumoHeroKind::NoData);
    EXPECT_EQ(LumoHeroState::fromCounts(0, 5, 0), LumoHeroState(LumoHeroHealthy{5}));
    EXPECT_EQ(LumoHeroState::fromCounts(0, 0, 2), LumoHeroState(LumoHeroWarning{0, 2}));
    // One alarm outranks three healthy: fromCounts(1, 3, 0) becomes LumoHeroAlarm{3, 0, 1}, with
    // the alarm count moved from first place to third.
    EXPECT_EQ(LumoHeroState::fromCounts(1, 3, 0), LumoHeroState(LumoHeroAlarm{3, 0, 1, u""_s}));
    EXPECT_EQ(LumoHeroState::fromCounts(2, 9, 1, u"Boiler"_s), LumoHeroState(LumoHeroAlarm{9, 1, 2, u"Boiler"_s}));
}

TEST(LumoHeroResolution, PercentFigureCountsOnlyWhatTheCaseCarries)
{
    // A case without counts, or with counts that add up to zero, has no percentage, so nothing is
    // divided by zero and the result tests false.
    EXPECT_FALSE(percentFigure(LumoHeroLoading{}));
    EXPECT_FALSE(percentFigure(LumoHeroNoData{}));
    EXPECT_FALSE(percentFigure(LumoHeroOffline{0, 0, 0}));
    EXPECT_FALSE(percentFigure(LumoHeroStale{u"9:05 AM"_s, 0, 0, 0}));
    // The figure is the healthy share of the total with one decimal: 7 of 7 + 1 + 0 gives 87.5,
    // and 1 of 1 + 2 gives 33.3. The percent sign is not part of it; resolveHero adds that.
    EXPECT_EQ(percentFigure(LumoHeroOffline{7, 1, 0}), u"87.5"_s);
    EXPECT_EQ(percentFigure(LumoHeroHealthy{12}), u"100.0"_s);
    EXPECT_EQ(percentFigure(LumoHeroWarning{1, 2}), u"33.3"_s);
}

TEST(LumoHeroResolution, HealthyReadsAllNormalInLegibleSuccess)
{
    const HeroResolution r = resolveHero(LumoHeroHealthy{12}, dark);
    EXPECT_EQ(r.figure, u"100.0%"_s);
    EXPECT_EQ(r.headline, u"ALL SYSTEMS NORMAL"_s);
    EXPECT_EQ(r.semanticLabel, u"Plant health 100.0 percent. 0 alarms, 0 warnings, 12 healthy."_s);
    // The success colour goes through textGradeOf against the background, so the expected text
    // colour is the graded one and not the raw token.
    EXPECT_EQ(r.figureColor, textGradeOf(dark.success, dark.background));
    EXPECT_EQ(r.headlineColor, r.figureColor);
    EXPECT_TRUE(r.live && r.glow && r.sweep);
    EXPECT_FALSE(r.actionable);
}

TEST(LumoHeroResolution, AlarmHeadlineSpansAndMutedTrace)
{
    // 9 healthy of 9 + 1 + 2 gives 75.0. The name holds angle brackets on purpose, to show that it
    // is escaped in rich text but left as it is in the plain headline.
    const HeroResolution r = resolveHero(LumoHeroAlarm{9, 1, 2, u"Boiler <2>"_s}, dark);
    EXPECT_EQ(r.figure, u"75.0%"_s);
    EXPECT_EQ(r.headline, u"2 CRITICAL — Boiler <2> · 1 WARNING"_s);
    // ASSERT rather than EXPECT, because the next line indexes into the spans.
    ASSERT_EQ(r.headlineSpans.size(), 3);
    // The name sits in a span of its own, between the critical count and the warning count, and
    // its flag sets it apart.
    EXPECT_EQ(r.headlineSpans[1], (HeroTextSpan{u"Boiler <2>"_s, true}));
    EXPECT_TRUE(r.headlineRichText().contains(u"Boiler &lt;2&gt;"_s)); // never markup
    EXPECT_EQ(r.semanticLabel, u"Plant health 75.0 percent. 2 alarms, 1 warning, 9 healthy."_s);
    // An alarm dims the trace and the figure and drops glow and sweep, yet stays live and can be
    // acted on.
    EXPECT_DOUBLE_EQ(r.mute, 0.6);
    EXPECT_DOUBLE_EQ(r.figureAlpha, 0.72);
    EXPECT_FALSE(r.glow || r.sweep);
    EXPECT_TRUE(r.actionable && r.live);
    EXPECT_EQ(resolveHero(LumoHeroAlarm{0, 0, 1, {}}, dark).headlineSpans.size(), 2);
}

TEST(LumoHeroResolution, NotLiveCases)
{
    // One row for each state that must not count as live. Offline and stale states keep their last
    // figure when they carry counts: 3 of 4 reads 75.0%, 1 of 2 reads 50.0%. With zero counts they
    // fall back to the dash.
    struct Row
    {
        LumoHeroState state;
        QString figure, headline, label;
        double traceOpacity;
        bool offline;
    };
    const Row rows[] = {
        {LumoHeroLoading{}, u"—"_s, u"LOADING"_s, u"Loading plant health."_s, 0.35, false},
        {LumoHeroNoData{}, u"—"_s, u"NO DATA"_s, u"No plant health data."_s, 0.35, false},
        {LumoHeroOffline{0, 0, 0}, u"—"_s, u"OFFLINE"_s, u"Plant health unavailable. Offline."_s, 1, true},
        {LumoHeroOffline{3, 0, 1}, u"75.0%"_s, u"OFFLINE"_s, u"Plant health unavailable. Offline."_s, 1, true},
        {LumoHeroStale{u"9:05 AM"_s, 1, 1, 0}, u"50.0%"_s, u"DATA FROM 9:05 AM"_s,
         u"Plant health, stale data from 9:05 AM. 0 alarms, 1 warning, 1 healthy."_s, 1, false},
        {LumoHeroStale{u""_s, 0, 0, 0}, u"—"_s, u"DATA FROM "_s, u"Plant health, stale data from . "_s, 1, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.headline.toStdString());
        const HeroResolution r = resolveHero(row.state, dark);
        EXPECT_EQ(r.figure, row.figure);
        EXPECT_EQ(r.headline, row.headline);
        EXPECT_EQ(r.semanticLabel, row.label);
        EXPECT_DOUBLE_EQ(r.traceOpacity, row.traceOpacity);
        EXPECT_EQ(r.offline, row.offline);
        // Fading in these states comes from traceOpacity alone. Mute stays at 1.0, so the two
        // effects do not multiply.
        EXPECT_DOUBLE_EQ(r.mute, 1.0);
        EXPECT_FALSE(r.live || r.actionable || r.sweep);
    }
}

TEST(LumoHeroTrace, ThemeLooksDecideStrokeGridGlowAndSweep)
{
    // The window holds no samples. The checks below read the setup and never the drawn curve.
    const HeroSampleWindow window;
    const HeroResolution healthy = resolveHero(LumoHeroHealthy{4}, dark);
    // The resolution passed in comes from the dark palette in each call, so differences between
    // modes stem from the colours and effects handed to heroTrace. The last argument stands for
    // disabled animations.
    const auto setupFor = [&](AppearanceMode mode, const HeroResolution &r, bool disabled = false) {
        return heroTrace(window, r, FernloColors::forAppearance(mode), FernloEffects::forAppearance(mode), 48,
                         disabled);
    };
    const HeroTraceSetup darkSetup = setupFor(AppearanceMode::dark, healthy);
    EXPECT_TRUE(darkSetup.base.glow);
    // The sweep is a second setup beside the base, and it is empty when there is nothing to
    // animate. ASSERT is not used here, so a missing sweep would make the next two lines
    // dereference an empty optional.
    EXPECT_TRUE(darkSetup.sweep.has_value());
    EXPECT_TRUE(darkSetup.sweep->coreOnly);
    EXPECT_FALSE(darkSetup.sweep->glow);
    EXPECT_FALSE(darkSetup.base.paperGrid);
    EXPECT_EQ(darkSetup.base.palette.core, dark.lumoCore);

    EXPECT_TRUE(setupFor(AppearanceMode::system, healthy).base.glow);
    EXPECT_FALSE(setupFor(AppearanceMode::dark, healthy, true).sweep) << "animations disabled";
    // The look and the state must both agree: the dark look offers glow and sweep, but an alarm's
    // resolution turns them off.
    EXPECT_FALSE(setupFor(AppearanceMode::dark, resolveHero(LumoHeroAlarm{1, 0, 1, {}}, dark)).sweep);
    EXPECT_FALSE(setupFor(AppearanceMode::dark, resolveHero(LumoHeroAlarm{1, 0, 1, {}}, dark)).base.glow);

    const HeroTraceSetup hc = setupFor(AppearanceMode::highContrast, healthy);
    EXPECT_DOUBLE_EQ(hc.base.strokeWidth, 3.0);
    EXPECT_FALSE(hc.base.glow || hc.sweep || hc.base.paperGrid);
    const HeroTraceSetup light = setupFor(AppearanceMode::light, healthy);
    // The paper grid is an optional colour: unset in the dark and high contrast looks, the subtle
    // border colour in the light one.
    EXPECT_EQ(light.base.paperGrid, FernloColors::light().borderSubtle);
    EXPECT_DOUBLE_EQ(light.base.strokeWidth, 2.5);
    EXPECT_FALSE(light.sweep);

    const HeroTraceSetup loading = setupFor(AppearanceMode::dark, resolveHero(LumoHeroLoading{}, dark));
    // The resolution's traceOpacity of 0.35 arrives as the track's opacity.
    EXPECT_DOUBLE_EQ(loading.base.trackOpacity, 0.35);
    EXPECT_DOUBLE_EQ(loading.base.mute, 1.0);
}

TEST(LumoHeroTrace, SweepWindowIs48PixelsAroundTheProgress)
{
    // At 480 px the centre is pixel 240 and the window reaches 24 px to each side, from 216 to
    // 264. Stops are fractions of the width, as a gradient wants them.
    const SweepStops mid = sweepWindowStops(0.5, 480);
    EXPECT_DOUBLE_EQ(mid.lead, 216.0 / 480);
    EXPECT_DOUBLE_EQ(mid.centre, 0.5);
    EXPECT_DOUBLE_EQ(mid.trail, 264.0 / 480);
    // At the ends the window would pass the edge: 24 px before 0 is -0.05 of the width and 24 px
    // past the end is 1.05. Both are clamped into 0 to 1.
    const SweepStops start = sweepWindowStops(0, 480);
    EXPECT_DOUBLE_EQ(start.lead, 0);
    EXPECT_DOUBLE_EQ(sweepWindowStops(1, 480).trail, 1);
    EXPECT_DOUBLE_EQ(heroWakeOpacity(0), 0.6);
    EXPECT_DOUBLE_EQ(heroWakeOpacity(1), 1.0);
}

TEST(LumoHeroFrame, BackgroundByLayoutAndLook)
{
    const auto spec = [](LumoHeroLayout layout, AppearanceMode mode) {
        return heroFrameSpec(layout, FernloEffects::forAppearance(mode), FernloElevation::forAppearance(mode));
    };
    // The expected specs are positional, so reordering the fields of HeroFrameSpec would change
    // what these lines check.
    EXPECT_EQ(spec(LumoHeroLayout::signature, AppearanceMode::dark), (HeroFrameSpec{false, true, 0, 0, false}));
    EXPECT_EQ(spec(LumoHeroLayout::signature, AppearanceMode::highContrast), (HeroFrameSpec{true, false, 2, 8, false}));
    EXPECT_EQ(spec(LumoHeroLayout::signature, AppearanceMode::light), (HeroFrameSpec{true, false, 1, 20, true}));
    EXPECT_EQ(spec(LumoHeroLayout::commandCenter, AppearanceMode::highContrast).borderWidth, 2);
    EXPECT_TRUE(spec(LumoHeroLayout::commandCenter, AppearanceMode::light).shadow);
    EXPECT_TRUE(spec(LumoHeroLayout::commandCenter, AppearanceMode::dark).gradient);
    EXPECT_EQ(spec(LumoHeroLayout::commandCenter, AppearanceMode::dark).radius, 16);
}

class LumoHeroQml : public ::testing::Test
{
protected:
    // Fonts are registered once, before the first test of the suite builds any text. The fixture
    // below is new for each test.
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    korvo::testing::QmlFixture fx;
};

TEST_F(LumoHeroQml, WakesOnceWhenTheFirstLiveStateArrives)
{
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
LumoHero { width: 700; heroState: LumoHeroStates.loading() }
)"_s);
    ASSERT_TRUE(root);
    auto *wake = fx.find<HeroWake>(root, u"korvo-hero-wake"_s);
    ASSERT_TRUE(wake);
    EXPECT_FALSE(wake->awake());
    // The case is wrapped in LumoHeroState first, because fromValue stores the type it is given
    // and the property holds the state, not a single case.
    root->setProperty("heroState", QVariant::fromValue(LumoHeroState(LumoHeroHealthy{3})));
    EXPECT_TRUE(wake->awake());
    // Read before the event loop runs again, while the fade still stands at its starting opacity
    // of 0.6.
    EXPECT_TRUE(wake->fading());
    EXPECT_NEAR(wake->contentOpacity(), 0.6, 1e-9);
    QTRY_COMPARE_WITH_TIMEOUT(wake->contentOpacity(), 1.0, 2000);
    // Leaving the live states and coming back must not start a second fade: the wake happens once
    // in the life of the item.
    root->setProperty("heroState", QVariant::fromValue(LumoHeroState(LumoHeroLoading{})));
    root->setProperty("heroState", QVariant::fromValue(LumoHeroState(LumoHeroWarning{3, 1})));
    EXPECT_FALSE(wake->fading());
}

TEST_F(LumoHeroQml, MadeLiveOrWithAnimationsDisabledItNeverFades)
{
    QQuickItem *live = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
LumoHero { width: 700; heroState: LumoHeroStates.healthy(2) }
)"_s);
    auto *wake = fx.find<HeroWake>(live, u"korvo-hero-wake"_s);
    // Built live, the hero is awake from the start and has no earlier state to fade from.
    EXPECT_TRUE(wake->awake());
    EXPECT_EQ(wake->contentOpacity(), 1.0);

    // Reduced motion is set before the second hero is created. It still wakes, but goes straight
    // to full opacity.
    fx.motion->setReduceMotion(true);
    QQuickItem *later = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
LumoHero { width: 700; heroState: LumoHeroStates.loading() }
)"_s);
    later->setProperty("heroState", QVariant::fromValue(LumoHeroState(LumoHeroHealthy{3})));
    auto *laterWake = fx.find<HeroWake>(later, u"korvo-hero-wake"_s);
    EXPECT_TRUE(laterWake->awake());
    EXPECT_FALSE(laterWake->fading());
    EXPECT_EQ(laterWake->contentOpacity(), 1.0);
}

TEST_F(LumoHeroQml, SweepLoopsWhileLiveAndStopsWhenAnimationsAreDisabled)
{
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
LumoHero { width: 900; layout: LumoHeroLayout.LumoHeroLayout.commandCenter; heroState: LumoHeroStates.healthy(2) }
)"_s);
    auto *trace = fx.find<HeroTrace>(root, u"korvo-hero-trace"_s);
    ASSERT_TRUE(trace);
    EXPECT_TRUE(trace->sweepOn());
    EXPECT_TRUE(trace->sweeping());
    fx.motion->setReduceMotion(true);
    EXPECT_FALSE(trace->sweepOn());
    EXPECT_FALSE(trace->sweeping());
    fx.motion->setReduceMotion(false);
    // The state has not changed in between, so the sweep must resume from the motion setting
    // alone.
    EXPECT_TRUE(trace->sweeping());
    // An alarm is still a live state, so this shows that the sweep follows its own flag and not
    // liveness.
    root->setProperty("heroState", QVariant::fromValue(LumoHeroState(LumoHeroAlarm{1, 0, 1, {}})));
    EXPECT_FALSE(trace->sweepOn());
}

// A sweep frame repaints only the strip under the travelling window, and the
// strip shows exactly what the window over the whole trace shows.
TEST_F(LumoHeroQml, SweepFrameRepaintsOnlyTheWindowsStrip)
{
    QQuickItem *root = fx.create(uR"(
import QtQuick
import Korvo.DesignSystem
LumoHero { width: 900; layout: LumoHeroLayout.LumoHeroLayout.commandCenter; heroState: LumoHeroStates.healthy(2) }
)"_s);
    auto *trace = fx.find<HeroTrace>(root, u"korvo-hero-trace"_s);
    ASSERT_TRUE(trace);
    ASSERT_TRUE(trace->setup().sweep);
    HeroSweepLayer *layer = trace->sweepLayer();
    // The size arrives with layout, after creation. More than 200 px is needed so that a 48 px
    // window is clearly narrower than the trace.
    QTRY_VERIFY_WITH_TIMEOUT(trace->width() > 200 && trace->height() > 0, 2000);
    const QSizeF size = trace->size();
    ASSERT_GT(size.width(), 200);
    ASSERT_GT(size.height(), 0);

    // The sweep's trace at full width and without any window. It is painted once and masked anew
    // for each progress.
    QImage core(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    core.fill(Qt::transparent);
    {
        QPainter p(&core);
        p.setRenderHint(QPainter::Antialiasing);
        LumoTracePainter(*trace->setup().sweep).paint(p, size);
    }
    // The values include both ends and a point close to the left one: on a trace 800 px wide,
    // 0.013 puts the centre at 10.4, so the lead edge is clamped.
    for (double progress : {0.0, 0.013, 0.5, 0.77, 1.0}) {
        SCOPED_TRACE(progress);
        layer->setProgress(progress);
        // The 48 px window plus at most one pixel on each side for whole pixel edges.
        EXPECT_LE(layer->width(), 50);
        EXPECT_EQ(layer->height(), size.height());

        // The whole trace masked by the window, as one full-width frame would be.
        QImage whole = core;
        {
            const SweepStops stops = sweepWindowStops(progress, size.width());
            QLinearGradient mask(0, 0, size.width(), 0);
            mask.setColorAt(stops.lead, QColor(255, 255, 255, 0));
            mask.setColorAt(stops.centre, QColor(255, 255, 255, kSweepPeakAlpha));
            mask.setColorAt(stops.trail, QColor(255, 255, 255, 0));
            // Painting detaches this copy from core, which keeps its unmasked pixels for the next
            // progress.
            QPainter p(&whole);
            // DestinationIn keeps the trace already in the image and scales it by the mask's
            // alpha, so the white of the stops has no effect.
            p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            p.fillRect(QRectF(QPointF(0, 0), size), mask);
        }
        // Rounded up so that a fractional extent keeps its last partial row and column. The strip
        // is then at least as high as the rounded full image.
        QImage strip(QSize(int(std::ceil(layer->width())), int(std::ceil(layer->height()))),
                     QImage::Format_ARGB32_Premultiplied);
        strip.fill(Qt::transparent);
        {
            QPainter p(&strip);
            p.setRenderHint(QPainter::Antialiasing);
            layer->paint(&p);
        }
        // The layer paints from its own origin, so column x of the full image is column x - left
        // of the strip.
        const int left = int(layer->x());
        int maxDiff = 0;
        int outsideLit = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb expected = whole.pixel(x, y);
                if (x >= left && x < left + strip.width()) {
                    maxDiff = std::max(maxDiff, qAbs(qAlpha(strip.pixel(x - left, y)) - qAlpha(expected)));
                } else if (qAlpha(expected) != 0) {
                    // A visible pixel here would be part of the window that the layer fails to
                    // draw.
                    ++outsideLit;
                }
            }
        }
        // Qt steps a gradient from each span's start, so the two differ by
        // at most one step of its table (a few alpha levels on the steep flanks).
        EXPECT_LE(maxDiff, 4);
        EXPECT_EQ(outsideLit, 0) << "the window shows trace pixels outside the layer's strip";
    }
}

} // namespace
