/*
 * Checks the logic behind the equipment alarm cards without loading QML: the spoken and visible
 * words, the chrome values of the animations, the layout widths, and the reading of values from
 * variants. Most tests are tables or single calls of free functions and static helpers. The word
 * tests start from eqTestTexts() and change one or a few fields, so an edit to that baseline
 * alters many expected strings. In the chrome tests equipmentCardChromeFrame() turns progress into
 * a frame, which the background and glow functions then take as input.
 */
#include "design_system/components/alarms/compositeequipmentcard.h"
#include "design_system/components/alarms/equipmentalarmcard.h"
#include "design_system/tokens/fernlocolors.h"
#include "design_system/tokens/fernloeffects.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <functional>
#include <QGuiApplication>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

// An alarm above its limit with all parts of the breach line present. Lifecycle, ack line, metric
// and supporting readings keep their defaults, which the "plain" case speaks as an unacknowledged
// alarm with no extra parts.
EquipmentCardTexts eqTestTexts()
{
    EquipmentCardTexts t;
    t.equipment = u"Boiler 2"_s;
    t.valueText = u"92.4 °C"_s;
    t.limitText = u"85 °C"_s;
    t.sinceText = u"since 3:04 PM"_s;
    t.direction = BreachDirection::above;
    t.badge = u"ALARM"_s;
    return t;
}

// The parts come in a fixed order: equipment, badge, value with its comparison, since,
// acknowledgement, supporting readings. A missing part takes its comma with it. Without a limit
// the direction word goes too, and "at" replaces the limit's number, giving "92.4 °C at limit".
TEST(EquipmentCardWords, SpokenLabelTable)
{
    struct Case {
        const char *name;
        std::function<void(EquipmentCardTexts &)> change;
        const char *label;
    };
    const Case cases[] = {
        {"plain", [](EquipmentCardTexts &) {}, "Boiler 2, Alarm, 92.4 °C above 85 °C, since 3:04 PM"},
        {"below", [](EquipmentCardTexts &t) { t.direction = BreachDirection::below; },
         "Boiler 2, Alarm, 92.4 °C below 85 °C, since 3:04 PM"},
        {"at", [](EquipmentCardTexts &t) { t.direction = BreachDirection::at; },
         "Boiler 2, Alarm, 92.4 °C at limit, since 3:04 PM"},
        {"no limit", [](EquipmentCardTexts &t) { t.limitText = u"—"_s; }, "Boiler 2, Alarm, 92.4 °C, since 3:04 PM"},
        {"empty limit, no since", [](EquipmentCardTexts &t) { t.limitText.clear(); t.sinceText = u"—"_s; },
         "Boiler 2, Alarm, 92.4 °C"},
        {"critical badge", [](EquipmentCardTexts &t) { t.badge = u"CRITICAL"_s; },
         "Boiler 2, Critical, 92.4 °C above 85 °C, since 3:04 PM"},
        {"acked without line",
         [](EquipmentCardTexts &t) { t.lifecycle = AlarmLifecycle::acked; },
         "Boiler 2, Alarm, 92.4 °C above 85 °C, since 3:04 PM, acknowledged"},
        {"acked with line",
         [](EquipmentCardTexts &t) {
             // With a line present, its text replaces the plain word "acknowledged"; the two are
             // not spoken together.
             t.lifecycle = AlarmLifecycle::acked;
             t.ackLine = u"Acknowledged by Ana · 3:10 PM"_s;
         },
         "Boiler 2, Alarm, 92.4 °C above 85 °C, since 3:04 PM, Acknowledged by Ana · 3:10 PM"},
        {"ack line while unacked is not spoken", [](EquipmentCardTexts &t) { t.ackLine = u"Ana"_s; },
         "Boiler 2, Alarm, 92.4 °C above 85 °C, since 3:04 PM"},
        {"supporting",
         [](EquipmentCardTexts &t) {
             // A reading that is itself in alarm is followed by "also in alarm"; the other one is
             // just label and value.
             t.supporting = {{u"Pressure"_s, u"4.1 bar"_s, Qt::red, true}, {u"Flow"_s, u"12 m³/h"_s, Qt::white, false}};
         },
         "Boiler 2, Alarm, 92.4 °C above 85 °C, since 3:04 PM, Pressure 4.1 bar, also in alarm, Flow 12 m³/h"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that one change cannot leak into the next.
        EquipmentCardTexts texts = eqTestTexts();
        c.change(texts);
        EXPECT_EQ(EquipmentCardWords::semanticLabel(texts), QString::fromUtf8(c.label));
    }
}

TEST(EquipmentCardWords, MetricFollowsTheEquipmentOnlyWhenPresent)
{
    EquipmentCardTexts texts = eqTestTexts();
    texts.metric = u"Outlet temperature"_s;
    EXPECT_EQ(EquipmentCardWords::semanticLabelWithMetric(texts),
              u"Boiler 2, Outlet temperature, Alarm, 92.4 °C above 85 °C, since 3:04 PM"_s);
    // An empty metric and an absent one must read alike, or the label would hold two commas in a
    // row.
    texts.metric = QString();
    EXPECT_EQ(EquipmentCardWords::semanticLabelWithMetric(texts), EquipmentCardWords::semanticLabel(texts));
    texts.metric.reset();
    EXPECT_EQ(EquipmentCardWords::semanticLabelWithMetric(texts), EquipmentCardWords::semanticLabel(texts));
}

TEST(EquipmentCardWords, SpokenBadgeAndPresence)
{
    EXPECT_EQ(EquipmentCardWords::spoken(u"ALARM"_s), u"Alarm"_s);
    // The first letter stays as it is and the rest, across all words, becomes lower case.
    EXPECT_EQ(EquipmentCardWords::spoken(u"NO ALERT RULE"_s), u"No alert rule"_s);
    EXPECT_EQ(EquipmentCardWords::spoken(QString()), QString());
    EXPECT_FALSE(EquipmentCardWords::present(QString()));
    // The em dash is the placeholder for a missing value and counts as absent. A plain hyphen is
    // ordinary text.
    EXPECT_FALSE(EquipmentCardWords::present(u"—"_s));
    EXPECT_TRUE(EquipmentCardWords::present(u"-"_s));
}

TEST(EquipmentCardWords, StackedBreachLinePieces)
{
    struct Case {
        BreachDirection direction;
        QString limit;
        QString since;
        QString arrow;
        QString rest;
    };
    // The arrow needs both a limit and a direction other than "at". The rest joins the parts that
    // are present with " · ", so a missing since also removes the separator.
    const Case cases[] = {
        {BreachDirection::above, u"85 °C"_s, u"since 3:04 PM"_s, u"▲ "_s, u"85 °C · since 3:04 PM"_s},
        {BreachDirection::below, u"85 °C"_s, u"—"_s, u"▼ "_s, u"85 °C"_s},
        {BreachDirection::at, u"85 °C"_s, u"since 3:04 PM"_s, QString(), u"at limit · since 3:04 PM"_s},
        {BreachDirection::above, u"—"_s, u"since 3:04 PM"_s, QString(), u"since 3:04 PM"_s},
        {BreachDirection::above, QString(), QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        EquipmentCardTexts texts = eqTestTexts();
        texts.direction = c.direction;
        texts.limitText = c.limit;
        texts.sinceText = c.since;
        EXPECT_EQ(EquipmentCardWords::breachArrowPiece(texts), c.arrow) << c.rest.toStdString();
        EXPECT_EQ(EquipmentCardWords::breachRestPiece(texts), c.rest);
    }
    EXPECT_EQ(EquipmentCardWords::splitArrowPiece(BreachDirection::below), u"▼ "_s);
    // The split pieces bring their own trailing space, except "at limit", which ends without one
    // and has no arrow.
    EXPECT_EQ(EquipmentCardWords::splitWordPiece(BreachDirection::below), u"below limit "_s);
    EXPECT_EQ(EquipmentCardWords::splitWordPiece(BreachDirection::above), u"above limit "_s);
    EXPECT_EQ(EquipmentCardWords::splitArrowPiece(BreachDirection::at), QString());
    EXPECT_EQ(EquipmentCardWords::splitWordPiece(BreachDirection::at), u"at limit"_s);
}

TEST(EquipmentCardChrome, EruptTimeline)
{
    using K = EquipmentCardChoreography;
    // Erupt lasts 700 ms, and the frame function takes progress from 0 to 1. The border ramps from
    // 0 to 100 ms, the bloom from 100 to 400, the reveal from 350 to 600. At 475 ms the reveal is
    // (475 - 350) / 250 = 0.5.
    auto at = [](double ms) { return equipmentCardChromeFrame(K::erupt, ms / 700.0, false); };
    EXPECT_DOUBLE_EQ(at(0).borderRamp, 0);
    EXPECT_NEAR(at(50).borderRamp, 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(at(100).borderRamp, 1);
    EXPECT_DOUBLE_EQ(at(100).bloom, 0);
    EXPECT_GT(at(250).bloom, 0.5); // eased out: more than half way at the middle
    EXPECT_LT(at(250).bloom, 1);
    EXPECT_NEAR(at(400).bloom, 1, 1e-9);
    EXPECT_DOUBLE_EQ(at(350).reveal, 0);
    EXPECT_NEAR(at(475).reveal, 0.5, 1e-9);
    EXPECT_NEAR(at(600).reveal, 1, 1e-9);
    EXPECT_DOUBLE_EQ(at(700).reveal, 1);
    // No controller: erupt starts at its beginning; other kinds are at rest.
    EXPECT_DOUBLE_EQ(equipmentCardChromeFrame(K::erupt, std::nullopt, false).borderRamp, 0);
    // At rest border, bloom and reveal are complete, and ack is 1 or 0 after the last argument.
    // During de-glow ack follows the progress instead.
    const auto rest = equipmentCardChromeFrame(K::none, std::nullopt, true);
    EXPECT_EQ(rest.borderRamp, 1);
    EXPECT_EQ(rest.bloom, 1);
    EXPECT_EQ(rest.reveal, 1);
    EXPECT_EQ(rest.ack, 1);
    EXPECT_EQ(equipmentCardChromeFrame(K::none, std::nullopt, false).ack, 0);
    EXPECT_EQ(equipmentCardChromeFrame(K::deGlow, 0.25, true).ack, 0.25);
}

TEST(EquipmentCardChrome, BackgroundAndGlowFollowTheFrame)
{
    using K = EquipmentCardChoreography;
    const QColor surface(0x12, 0x1A, 0x21);
    // Read as ARGB: the leading FF is the alpha, so the fill is opaque.
    const QColor fill = QColor::fromRgba(0xFFFEF2F2);
    EXPECT_EQ(equipmentCardBackground(surface, std::nullopt, K::none, {}, false), surface);
    // An opaque fill: unacked shows it; acked 70 % of it over the surface.
    EXPECT_EQ(equipmentCardBackground(surface, fill, K::none, equipmentCardChromeFrame(K::none, {}, false), false).rgb(),
              fill.rgb());
    const QColor acked = equipmentCardBackground(surface, fill, K::none, equipmentCardChromeFrame(K::none, {}, true), true);
    // The fill's share is 1 - 0.3 × ack. For red, 0.7 × 254 / 255 + 0.3 × 18 / 255 is about 0.718.
    // The tolerance of 0.005 is a little over one step of an 8-bit channel.
    EXPECT_NEAR(acked.redF(), 0.7 * fill.redF() + 0.3 * surface.redF(), 0.005);
    EXPECT_EQ(acked.alpha(), 255);
    // Half way through de-glow: 85 % of the fill.
    const QColor half = equipmentCardBackground(surface, fill, K::deGlow, equipmentCardChromeFrame(K::deGlow, 0.5, true), true);
    EXPECT_NEAR(half.greenF(), 0.85 * fill.greenF() + 0.15 * surface.greenF(), 0.005);
    // Erupt before the bloom: the surface alone.
    EXPECT_EQ(equipmentCardBackground(surface, fill, K::erupt, equipmentCardChromeFrame(K::erupt, 0.1, false), false).rgb(),
              surface.rgb());

    // De-glow fades the glow with ack: 1 - 0.25 = 0.75, and the breath value of 0.7 has no part in
    // it. At rest the third argument decides whether the breath value is used or the glow stays
    // full.
    EXPECT_DOUBLE_EQ(equipmentCardGlowOpacity(K::deGlow, equipmentCardChromeFrame(K::deGlow, 0.25, true), false, 0.7), 0.75);
    EXPECT_DOUBLE_EQ(equipmentCardGlowOpacity(K::none, equipmentCardChromeFrame(K::none, {}, false), true, 0.8), 0.8);
    EXPECT_DOUBLE_EQ(equipmentCardGlowOpacity(K::none, equipmentCardChromeFrame(K::none, {}, false), false, 0.8), 1.0);
}

// One breath runs over the argument from 0 to 2, and its second half mirrors the first.
TEST(EquipmentCardChrome, BreathRunsFromPointSevenToOneAndBack)
{
    EXPECT_NEAR(equipmentCardBreathOpacity(0), 0.7, 1e-9);
    EXPECT_NEAR(equipmentCardBreathOpacity(0.5), 0.85, 1e-3);
    EXPECT_NEAR(equipmentCardBreathOpacity(1), 1.0, 1e-9);
    EXPECT_NEAR(equipmentCardBreathOpacity(1.5), 0.85, 1e-3);
    EXPECT_NEAR(equipmentCardBreathOpacity(2), 0.7, 1e-9);
    // A straight line would give 0.73 here, so staying under 0.72 shows the slow start.
    EXPECT_LT(equipmentCardBreathOpacity(0.1), 0.72); // eased in
}

TEST(EquipmentCardLayout, StackedWideFrom480)
{
    // The bound is inclusive and the width is not rounded: 479.9 still counts as narrow.
    EXPECT_FALSE(equipmentCardStackedWide(479));
    EXPECT_FALSE(equipmentCardStackedWide(479.9));
    EXPECT_TRUE(equipmentCardStackedWide(480));
    EXPECT_TRUE(equipmentCardStackedWide(944));
}

TEST(EquipmentCardLayout, SplitEvidenceWidthTable)
{
    struct Case {
        double width;
        double need;
        qsizetype samples;
        std::optional<double> expected;
    };
    // From two samples on, the room is width - need - 16 and must be at least 220: 600 - 200 - 16
    // = 384 passes, 500 - 300 - 16 = 184 does not. The result is then 0.42 of the width, raised to
    // 220 if smaller, as with 520 × 0.42 = 218.4. With fewer samples there is nothing to plot: the
    // texts may fill the whole width and the result is 0. That differs from nullopt, which means
    // no wide split at all.
    const Case cases[] = {
        {479, 10, 30, std::nullopt},    // narrow whatever the texts
        {479.9, 10, 0, std::nullopt},
        {600, 200, 30, 252.0},          // room 384, 600 × 0.42
        {1000, 200, 30, 420.0},         // the upper limit
        {944, 200, 30, 396.48},         // 944 × 0.42
        {560, 200, 30, 235.2},          // room 344
        {500, 300, 30, std::nullopt},   // room 184 < 220
        {480, 244, 2, 220.0},           // room exactly 220, lower limit
        {520, 100, 30, 220.0},          // 520 × 0.42 raised to 220
        {500, 500, 1, 0.0},             // one sample, need fits
        {500, 501, 1, std::nullopt},    // one sample, need too large
        {480, 100, 0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        const auto result = splitWideEvidenceWidth(c.width, c.need, c.samples);
        // Presence is compared first, so that 0.0 and nullopt cannot be confused and the
        // dereference below is valid.
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_NEAR(*result, *c.expected, 1e-9);
        }
    }
}

TEST(EquipmentCardLayout, BreachIsMeasuredWithTheAbovePiecesWhateverTheDirection)
{
    const FernloTypography type = FernloTypography::scaled(1.0);
    // Measuring text with the application font needs a QGuiApplication to exist before this test
    // runs.
    const TextEnvironment environment{QGuiApplication::font(), false};
    EquipmentCardTexts texts = eqTestTexts();
    const SplitBreachMeasures above = measureSplitBreach(environment, type, texts);
    texts.direction = BreachDirection::below;
    const SplitBreachMeasures below = measureSplitBreach(environment, type, texts);
    EXPECT_GT(above.value, 0);
    EXPECT_GT(above.breach, 0);
    // Equal widths for both directions keep the layout decision from flipping when an alarm moves
    // from above to below its limit.
    EXPECT_DOUBLE_EQ(below.breach, above.breach);
    // The need is more than the two texts: fixed distances of 16 and 12 and one spare pixel are
    // added. splitWideEvidenceWidth() takes a need as its second argument.
    EXPECT_DOUBLE_EQ(above.need(), above.value + 16 + 12 + above.breach + 1);

    // The same texts are changed step by step from here on. "at limit" is shorter than an arrow,
    // words and number; without a limit nothing is measured, even though the direction is still
    // "at".
    texts.direction = BreachDirection::at;
    EXPECT_LT(measureSplitBreach(environment, type, texts).breach, above.breach);
    texts.limitText = u"—"_s;
    EXPECT_EQ(measureSplitBreach(environment, type, texts).breach, 0);
    // A longer value needs more room.
    texts.valueText = u"1,092.4 °C"_s;
    EXPECT_GT(measureSplitBreach(environment, type, texts).value, above.value);
}

TEST(SupportingMetric, ReadsMapsAndGadgets)
{
    const SupportingMetric metric{u"Pressure"_s, u"4.1 bar"_s, QColor(Qt::red), true};
    // A reading can arrive as a map or as the gadget itself, and both must give an equal value.
    // Keys missing from a map keep their defaults, so a lone label is not in alarm.
    EXPECT_EQ(SupportingMetric::fromVariant(metric.toMap()), metric);
    EXPECT_EQ(SupportingMetric::fromVariant(QVariant::fromValue(metric)), metric);
    const SupportingMetric empty = SupportingMetric::fromVariant(QVariantMap{{u"label"_s, u"Flow"_s}});
    EXPECT_EQ(empty.label, u"Flow"_s);
    EXPECT_FALSE(empty.inAlarm);
}

TEST(CompositeEquipmentCardWords, SpokenLabelTable)
{
    const CompositeReading temp{u"Outlet temp"_s, u"82 °C"_s, Qt::green, false, false, true};
    const CompositeReading noData{u"Pressure"_s, u"—"_s, Qt::transparent, false, false, false};
    const CompositeReading status{u"Mode"_s, u"Running"_s, Qt::green, true, false, true};
    // The status reading is spoken like any other, as label and value, while the one without data
    // says "no data" in place of its dash.
    EXPECT_EQ(CompositeEquipmentCardWords::semanticLabel(u"Chiller 1"_s, u"ALARM"_s, temp, {noData, status}),
              u"Chiller 1, ALARM, Outlet temp: 82 °C, Pressure: no data, Mode: Running"_s);
    // A healthy roll-up has no word and so no part.
    EXPECT_EQ(CompositeEquipmentCardWords::semanticLabel(u"Chiller 1"_s, QString(), noData, {}),
              u"Chiller 1, Pressure: no data"_s);
}

TEST(CompositeEquipmentCardWords, OnlyTheCriticalColoursFloodAPill)
{
    // Each palette is tested with its own colours, since the function compares against the palette
    // it is given.
    for (const FernloColors *colors : {&FernloColors::dark(), &FernloColors::light()}) {
        EXPECT_TRUE(CompositeEquipmentCardWords::statusPillLoud(colors->critical, *colors));
        EXPECT_TRUE(CompositeEquipmentCardWords::statusPillLoud(colors->criticalDeep, *colors));
        EXPECT_FALSE(CompositeEquipmentCardWords::statusPillLoud(colors->warning, *colors));
        // The match includes the alpha: the critical colour at alpha 200 is not loud.
        QColor translucent = colors->critical;
        translucent.setAlpha(200);
        EXPECT_FALSE(CompositeEquipmentCardWords::statusPillLoud(translucent, *colors));
    }
    // A map without valueText and hasData reads as a reading without data and shows the
    // placeholder dash.
    const CompositeReading defaults = CompositeReading::fromVariant(QVariantMap{{u"label"_s, u"X"_s}});
    EXPECT_EQ(defaults.valueText, u"—"_s);
    EXPECT_FALSE(defaults.hasData);
}

} // namespace
