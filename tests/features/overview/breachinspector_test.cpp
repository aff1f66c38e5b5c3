// The breach inspector's values: the comparison sentence, the limit line,
// the ribbon's bands and labels, the history's statistics, the remembered
// name and the back-inside time.
#include "features/overview/state/breachinspector.h"

#include "overviewfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
namespace fx = ovfx;

// Stands for a reading or sample without a number. NaN compares unequal to itself, so the tests
// check for unset results and do not compare with it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The open ends of the lowest and highest ribbon bands.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Palette and theme are both the dark ones, so the colours compared below belong together.
const ds::FernloColors kColors = ds::FernloColors::dark();
const KorvoGrafanaTheme kTheme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);

// The steps are given out of order, 90, base, 80, so the bands come out right only if they are
// sorted. The step without a value is the base, which has no lower boundary.
PanelReading threeSteps(H level, double value)
{
    PanelReading r = fx::reading(level, value);
    r.thresholds = ThresholdsConfig{ThresholdsMode::absolute,
                                    {{u"red"_s, 90}, {u"green"_s, std::nullopt}, {u"orange"_s, 80}}};
    return r;
}

// The sentence gives the distance to the limit, such as 83.5 - 80 = 3.5, with the side taken from
// the limit's direction. "Red" goes with an alarm reading and "amber" with a warning.
TEST(BreachInspector, ComparisonSentenceAndLimitLine)
{
    struct Case {
        PanelReading reading;
        QString sentence;
        QString arrow;
        QString limitText;
    };
    const QList<Case> cases{
        {fx::reading(H::alarm, 83.5, 80), u"3.5 °C above the red limit"_s, u"\u25b2 "_s, u"limit 80 °C"_s},
        {fx::reading(H::warning, 80, 80), u"At the amber limit"_s, QString(), u"at limit"_s},
        {fx::reading(H::alarm, 2, 5, true), u"3 °C below the red limit"_s, u"\u25bc "_s, u"limit 5 °C"_s},
        {fx::reading(H::warning, 86, 80), u"6 °C above the amber limit"_s, u"\u25b2 "_s, u"limit 80 °C"_s},
    };
    for (const Case &c : cases) {
        const std::optional<BreachInfo> limit = boundaryInfoFor(c.reading);
        ASSERT_TRUE(limit) << c.sentence.toStdString();
        EXPECT_EQ(comparisonSentence(c.reading, limit), c.sentence);
        // The arrow is separate from the text and is empty when the value sits exactly on the
        // limit.
        EXPECT_EQ(inspectorLimitLine(c.reading, *limit), (InspectorLimitLine{c.arrow, c.limitText}));
    }
    // No limit, or no number: no sentence.
    EXPECT_FALSE(comparisonSentence(fx::reading(H::alarm, 90), std::nullopt));
    PanelReading nan = fx::reading(H::alarm, kNaN, 80);
    EXPECT_FALSE(boundaryInfoFor(nan));
    // Even with a limit handed in, a reading that is not a number has no distance to state.
    EXPECT_FALSE(comparisonSentence(nan, BreachInfo{80, true}));
}

// Two boundaries, 80 and 90, cut the scale into three bands. Each band starts where the one before
// it ends, and each boundary has a label.
TEST(BreachInspector, RibbonBandsAndLabels)
{
    const PanelReading r = threeSteps(H::alarm, 93);
    const std::optional<BreachInfo> limit = boundaryInfoFor(r);
    // The limit crossed by 93 is the red one at 90, which is why the sentence says 3 °C and not
    // 13.
    ASSERT_TRUE(limit);
    const std::optional<QString> sentence = comparisonSentence(r, limit);
    const InspectorRibbon ribbon =
        inspectorRibbonOf(r, limit, true, kColors.criticalText, kTheme, kColors.textSecondary, sentence);
    ASSERT_EQ(ribbon.bands.size(), 3);
    EXPECT_EQ(ribbon.bands.at(0).from, -kInf);
    EXPECT_EQ(ribbon.bands.at(0).to, 80);
    EXPECT_EQ(ribbon.bands.at(1).from, 80);
    EXPECT_EQ(ribbon.bands.at(1).to, 90);
    EXPECT_EQ(ribbon.bands.at(2).from, 90);
    EXPECT_EQ(ribbon.bands.at(2).to, kInf);
    EXPECT_EQ(ribbon.bands.at(2).color, parsePanelColor(kTheme.getColorByName(u"red"_s), kColors.textSecondary));
    ASSERT_EQ(ribbon.labels.size(), 2);
    EXPECT_EQ(ribbon.labels.at(0).text, u"80 °C"_s);
    // The value is past 80 as well, but only the limit named in the sentence gets the emphasis
    // colour.
    EXPECT_FALSE(ribbon.labels.at(0).color);
    EXPECT_EQ(ribbon.labels.at(1).value, 90);
    EXPECT_EQ(ribbon.labels.at(1).color, kColors.criticalText) << "the crossed limit is emphasised";
    EXPECT_EQ(ribbon.accessible, u"Threshold bands: 93 °C, 3 °C above the red limit"_s);

    // Back inside: no emphasis, no sentence.
    const InspectorRibbon calm =
        inspectorRibbonOf(threeSteps(H::healthy, 50), std::nullopt, false, kColors.warningText, kTheme,
                          kColors.textSecondary, std::nullopt);
    EXPECT_FALSE(calm.labels.at(1).color);
    // Without a sentence the spoken text ends after the value.
    EXPECT_EQ(calm.accessible, u"Threshold bands: 50 °C"_s);

    // An unknown colour name falls back; no thresholds: no bands or labels.
    PanelReading odd = fx::reading(H::warning, 5);
    // A lone base step gives one band from end to end; it has no boundary, so there is nothing to
    // label.
    odd.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"nonsense"_s, std::nullopt}}};
    const InspectorRibbon fallback =
        inspectorRibbonOf(odd, std::nullopt, true, kColors.warningText, kTheme, kColors.textSecondary, std::nullopt);
    ASSERT_EQ(fallback.bands.size(), 1);
    EXPECT_TRUE(fallback.labels.isEmpty());
    EXPECT_TRUE(inspectorRibbonOf(fx::reading(H::warning, 5), std::nullopt, true, kColors.warningText, kTheme,
                                  kColors.textSecondary, std::nullopt)
                    .bands.isEmpty());
}

// The statistics cover only the latest 200 samples and only finite numbers. With no such number
// they are unset, not zero.
TEST(BreachInspector, HistoryStatistics)
{
    // One sample: the figure LAST alone.
    InspectorHistory one = inspectorHistoryOf({4});
    EXPECT_FALSE(one.sparkline);
    EXPECT_EQ(one.samples.size(), 1);

    // 500 samples: the latest 200.
    QList<double> many;
    for (int i = 0; i < 500; ++i)
        many.append(i);
    const InspectorHistory last = inspectorHistoryOf(many);
    EXPECT_EQ(last.samples.size(), 200);
    EXPECT_EQ(breachinspectortexts::samplesCaption(last.samples.size()), u"LAST 200 SAMPLES"_s);
    EXPECT_EQ(last.min, 300);
    EXPECT_EQ(last.max, 499);
    // The samples kept are 300 to 499, and (300 + 499) / 2 = 399.5.
    EXPECT_DOUBLE_EQ(*last.mean, 399.5);

    // NaN samples (the first one too) never become min or max, and the mean
    // counts the numbers alone.
    const InspectorHistory gaps = inspectorHistoryOf({kNaN, 4, kNaN, 2, 6, kInf});
    EXPECT_TRUE(gaps.sparkline);
    EXPECT_EQ(gaps.min, 2);
    EXPECT_EQ(gaps.max, 6);
    EXPECT_DOUBLE_EQ(*gaps.mean, 4);
    const InspectorHistory none = inspectorHistoryOf({kNaN, kNaN});
    EXPECT_FALSE(none.min);
    EXPECT_FALSE(none.mean);
}

// One state follows panel 3 through a breach, a recovery, a new breach and the panel's removal.
// The remembered name and recovery time live in the state, so the builds must run in this order.
TEST(BreachInspector, FollowsTheReadingWhileOpen)
{
    QDateTime now(QDate(2026, 3, 2), QTime(14, 5), Qt::UTC);
    // Captures "now" by reference, so moving the variable forward moves the clock that later
    // builds see.
    const auto clock = [&now] { return now; };
    QList<Panel> panels{fx::panel(3, u"Clearwell level"_s)};
    BreachInspectorState state(3);

    OverviewSnapshot s = fx::snapshot(panels, {{3, fx::reading(H::alarm, 83.5, 80)}});
    BreachInspectorView view = state.build(&s, kTheme, kColors, clock);
    EXPECT_EQ(view.equipment, u"Clearwell level"_s);
    EXPECT_TRUE(view.inBreach);
    EXPECT_TRUE(view.critical);
    EXPECT_EQ(view.glyphLabel, u"critical threshold breach"_s);
    EXPECT_EQ(view.readingColor, kColors.criticalText);
    EXPECT_EQ(view.sentence, u"3.5 °C above the red limit"_s);
    EXPECT_FALSE(view.backInside);

    // Back inside: the time is recorded once, the glyph reads warning, no
    // limit line or sentence; the reading takes its own colour.
    s = fx::snapshot(panels, {{3, fx::reading(H::healthy, 50, 80)}});
    // The snapshot holds a single reading, so index 0 is panel 3's. The colour differs from the
    // palette's, which shows that it comes from the reading.
    s.readings[0].reading.color = u"#73BF69"_s;
    view = state.build(&s, kTheme, kColors, clock);
    const QDateTime back = now;
    EXPECT_EQ(view.backInside, back);
    EXPECT_FALSE(view.critical);
    EXPECT_FALSE(view.limitLine);
    EXPECT_FALSE(view.sentence);
    EXPECT_EQ(view.readingColor, QColor(u"#73BF69"_s));
    now = now.addSecs(60);
    // The clock is a minute further on, but the panel is still inside its limits, so the first
    // time stands.
    EXPECT_EQ(state.build(&s, kTheme, kColors, clock).backInside, back) << "recorded once";

    // Breaching again clears it.
    s = fx::snapshot(panels, {{3, fx::reading(H::warning, 86, 80)}});
    view = state.build(&s, kTheme, kColors, clock);
    EXPECT_FALSE(view.backInside);
    EXPECT_EQ(view.readingColor, kColors.warningText);

    // The panel removed from the dashboard: the name stays, no reading.
    s = fx::snapshot({fx::panel(9, u"Other"_s)}, {});
    view = state.build(&s, kTheme, kColors, clock);
    EXPECT_EQ(view.equipment, u"Clearwell level"_s);
    EXPECT_FALSE(view.hasReading);
    EXPECT_FALSE(view.critical);
    // No snapshot at all, and nothing ever remembered: "Equipment".
    BreachInspectorState fresh(3);
    // A null snapshot is accepted, and a new state has no name to fall back on.
    EXPECT_EQ(fresh.build(nullptr, kTheme, kColors, clock).equipment, u"Equipment"_s);
}

} // namespace
} // namespace korvo
