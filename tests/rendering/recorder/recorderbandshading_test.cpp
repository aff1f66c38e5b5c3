/*
 * Checks how a pen's threshold steps become normal bands, limit rules and the safety family of its
 * last value. Each case builds a field config, maps it to pens through RecorderMapping as a panel
 * would, and passes the pens to the shading or endpoint function. Step colours are given by name,
 * and the expected families show how the dark theme and palette classify them.
 */
#include "rendering/recorder/recorderbandshading.h"
#include "rendering/recorder/recordermapping.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Marks the open side of a normal band that has no limit below or above it.
constexpr double rbsInf = std::numeric_limits<double>::infinity();

KorvoGrafanaTheme rbsTheme() { return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark); }
const ds::FernloColors &rbsColors() { return ds::FernloColors::dark(); }

// One pen mapped from a single field with `config`, ending on `last`.
QList<RecorderSeries> rbsPens(const FieldConfigDefaults &config, double last = 50.0)
{
    FieldValues times(true);
    FieldValues values;
    // Samples at 0, 1000 and 2000 ms; the first two are always 1, so only `last` decides the
    // endpoint's family.
    for (int i = 0; i < 3; ++i) {
        times.appendNumber(1000.0 * i);
        values.appendNumber(i == 2 ? last : 1.0);
    }
    const DataFrame frame({Field(u"t"_s, FieldType::time, times), Field(u"v"_s, FieldType::number, values)},
                          std::nullopt, std::nullopt);
    Panel panel;
    panel.fieldConfig = FieldConfig{config, {}};
    return RecorderMapping::fromPanel(panel, {frame}, rbsTheme(), {QColor(Qt::cyan)}, QColor(Qt::white)).series;
}

// A step written with {} has no value: it is the base colour that holds below the first limit.
FieldConfigDefaults rbsSteps(QList<ThresholdStep> steps)
{
    FieldConfigDefaults config;
    config.thresholds = ThresholdsConfig{ThresholdsMode::absolute, std::move(steps)};
    return config;
}

TEST(RecorderBandShading, BandsAndRulesFromThresholdLadders)
{
    // A rule's flag is true when the limit is breached upwards. Its family is that of the band on
    // the side away from normal: with red, 5 orange, 20 green, the rule at 20 is a warning for the
    // orange below it and the rule at 5 an alarm for the red.
    const struct {
        const char *name;
        QList<ThresholdStep> steps;
        QList<RecorderNormalBand> normal;
        QList<RecorderLimitRule> rules;
    } cases[] = {
        {"green, 80 red",
         {{u"green"_s, {}}, {u"red"_s, 80.0}},
         {{-rbsInf, 80}},
         {{80, u"80"_s, true, SafetyFamily::alarm}}},
        {"red, 10 green, 90 red",
         {{u"red"_s, {}}, {u"green"_s, 10.0}, {u"red"_s, 90.0}},
         {{10, 90}},
         {{10, u"10"_s, false, SafetyFamily::alarm}, {90, u"90"_s, true, SafetyFamily::alarm}}},
        {"green, 70 orange, 90 red",
         {{u"green"_s, {}}, {u"orange"_s, 70.0}, {u"red"_s, 90.0}},
         {{-rbsInf, 70}},
         {{70, u"70"_s, true, SafetyFamily::warning}, {90, u"90"_s, true, SafetyFamily::alarm}}},
        {"red, 5 orange, 20 green: both limits below the normal band breach downwards",
         {{u"red"_s, {}}, {u"orange"_s, 5.0}, {u"green"_s, 20.0}},
         {{20, rbsInf}},
         {{5, u"5"_s, false, SafetyFamily::alarm}, {20, u"20"_s, false, SafetyFamily::warning}}},
        {"green, 50 blue, 80 red: neighbouring neutral bands fuse",
         {{u"green"_s, {}}, {u"blue"_s, 50.0}, {u"red"_s, 80.0}},
         {{-rbsInf, 80}},
         {{80, u"80"_s, true, SafetyFamily::alarm}}},
    };
    for (const auto &c : cases) {
        const std::optional<RecorderBandShading> shading =
            recorderBandShadingFor(rbsPens(rbsSteps(c.steps)), rbsColors(), rbsTheme());
        // Stops the test here, since the lines below read through the optional.
        ASSERT_TRUE(shading) << c.name;
        EXPECT_EQ(shading->normal, c.normal) << c.name;
        EXPECT_EQ(shading->rules, c.rules) << c.name;
    }
}

TEST(RecorderBandShading, NothingToShadeWithoutASecondStepOrADrawnPen)
{
    // A lone base step has no value, so there is no limit to draw a rule at.
    EXPECT_FALSE(recorderBandShadingFor(rbsPens(rbsSteps({{u"green"_s, {}}})), rbsColors(), rbsTheme()));
    EXPECT_FALSE(recorderBandShadingFor({}, rbsColors(), rbsTheme()));
    EXPECT_FALSE(recorderBandShadingOf(std::nullopt, {}));

    // Only setpoint series: no shading and a neutral endpoint.
    FieldConfigDefaults setpoint = rbsSteps({{u"green"_s, {}}, {u"red"_s, 10.0}});
    setpoint.custom = QJsonObject{{u"setpoint"_s, true}};
    // 99 is far past the red step at 10, so the neutral endpoint below can only come from the
    // setpoint flag.
    const QList<RecorderSeries> pens = rbsPens(setpoint, 99);
    EXPECT_FALSE(recorderBandShadingFor(pens, rbsColors(), rbsTheme()));
    EXPECT_EQ(recorderEndpointFamilyFor(pens, rbsColors(), rbsTheme()), SafetyFamily::neutral);
}

TEST(RecorderBandShading, LimitLabelsUseThePensFormatAndNeededDecimals)
{
    FieldConfigDefaults config = rbsSteps({{u"green"_s, {}}, {u"red"_s, 2.5}});
    config.unit = u"celsius"_s;
    EXPECT_EQ(recorderBandShadingFor(rbsPens(config), rbsColors(), rbsTheme())->rules.value(0).label, u"2.5 °C"_s);
    // Four decimals would be needed, but the label stops at three.
    config.thresholds->steps[1].value = 0.1234;
    EXPECT_EQ(recorderBandShadingFor(rbsPens(config), rbsColors(), rbsTheme())->rules.value(0).label, u"0.123 °C"_s);
    // Decimals set in the config win over the computed count, even when the limit then reads as 0.
    config.decimals = 0;
    EXPECT_EQ(recorderBandShadingFor(rbsPens(config), rbsColors(), rbsTheme())->rules.value(0).label, u"0 °C"_s);

    // The fewest decimals that show the value, at most three: 1/3 never ends and gets three, while
    // 1e-9 rounds to zero at three and so needs none. Infinity also gives 0.
    const struct {
        double value;
        int decimals;
    } cases[] = {{12, 0}, {12.5, 1}, {0.25, 2}, {0.125, 3}, {1.0 / 3.0, 3}, {-7.1, 1}, {rbsInf, 0}, {1e-9, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(limitLabelDecimals(c.value), c.decimals) << c.value;
}

TEST(RecorderBandShading, EndpointFamilyFromMappingThenThresholds)
{
    // Below 70 the value sits in green, which counts as neutral; 75 falls in orange and 95 in red.
    const FieldConfigDefaults ladder = rbsSteps({{u"green"_s, {}}, {u"orange"_s, 70.0}, {u"red"_s, 90.0}});
    const struct {
        double last;
        SafetyFamily expected;
    } cases[] = {{50, SafetyFamily::neutral}, {75, SafetyFamily::warning}, {95, SafetyFamily::alarm}};
    for (const auto &c : cases)
        EXPECT_EQ(recorderEndpointFamilyFor(rbsPens(ladder, c.last), rbsColors(), rbsTheme()), c.expected) << c.last;

    // A value mapping's colour wins over the thresholds.
    FieldConfigDefaults mapped = ladder;
    // By the ladder alone 50 is green and neutral, so the alarm proves that the mapping's red was
    // used.
    mapped.mappings = QList<ValueMapping>{ValueMapping::valueToText({{u"50"_s, MappingResult{u"Trip"_s, u"red"_s, {}}}})};
    EXPECT_EQ(recorderEndpointFamilyFor(rbsPens(mapped, 50), rbsColors(), rbsTheme()), SafetyFamily::alarm);

    // Percentage steps compare the value's place in the pen's range: 95 of 0..200 is 47.5 %.
    FieldConfigDefaults percent = ladder;
    // In absolute mode 95 would be past the red step at 90. As a percentage it stays under 70 and
    // is neutral, while 190 of 200 is 95 % and reaches red.
    percent.thresholds->mode = ThresholdsMode::percentage;
    percent.min = 0;
    percent.max = 200;
    EXPECT_EQ(recorderEndpointFamilyFor(rbsPens(percent, 95), rbsColors(), rbsTheme()), SafetyFamily::neutral);
    EXPECT_EQ(recorderEndpointFamilyFor(rbsPens(percent, 190), rbsColors(), rbsTheme()), SafetyFamily::alarm);

    // No finite step value: neutral.
    EXPECT_EQ(recorderEndpointFamilyFor(rbsPens(rbsSteps({{u"red"_s, {}}}), 95), rbsColors(), rbsTheme()),
              SafetyFamily::neutral);
}

} // namespace
} // namespace korvo
