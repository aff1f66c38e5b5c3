/*
 * Checks how a value becomes a colour and a position in its field's range. getScaleCalculator
 * takes a field and a theme and returns a function that the tests call with single values;
 * depending on the colour mode it answers from the active threshold step, a fixed colour or the
 * continuous spline. Without a configured range the position is measured on 0 to 100, as the
 * fields here hold no values. NaN and the infinities need defined results too, so they appear
 * among the inputs.
 */
#include "grafana_compat/thresholds/thresholds.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

constexpr double thresholdsTestInf = std::numeric_limits<double>::infinity();
const double thresholdsTestNaN = std::nan("");

// A step without a value is the base step, which applies below all the others.
ThresholdStep thrStep(const char *color, std::optional<double> value = std::nullopt)
{
    return {QString::fromLatin1(color), value};
}

Field thrNumberField(FieldConfigDefaults config, FieldType type = FieldType::number)
{
    return Field(u"value"_s, type, FieldValues(), std::move(config));
}

KorvoGrafanaTheme thrDarkTheme()
{
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

TEST(ThresholdsTest, ActiveStepOfSortedSteps)
{
    const QList<ThresholdStep> steps{thrStep("green"), thrStep("red", 80)};
    const struct {
        double value;
        qsizetype index;
    } cases[] = {
        {79.9, 0}, {80, 1}, {1e9, 1}, {thresholdsTestInf, 1}, {thresholdsTestNaN, 0}, {-thresholdsTestInf, 0},
    };
    // Addresses are compared, so the result must refer to the caller's own element and not to a
    // copy. NaN and negative infinity reach no limit and take the base step.
    for (const auto &c : cases)
        EXPECT_EQ(&getActiveThreshold(steps, c.value), &steps[c.index]) << c.value;
}

TEST(ThresholdsTest, ActiveStepOfUnsortedStepsRefersIntoTheGivenList)
{
    const QList<ThresholdStep> steps{thrStep("red", 80), thrStep("green"), thrStep("orange", 50)};
    const struct {
        double value;
        qsizetype index;
    } cases[] = {
        {10, 1}, {50, 2}, {79.99, 2}, {80, 0}, {thresholdsTestNaN, 1}, {-thresholdsTestInf, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(&getActiveThreshold(steps, c.value), &steps[c.index]) << c.value;

    // Equal values keep their order: the later of two equal steps wins.
    const QList<ThresholdStep> equal{thrStep("a", 50), thrStep("base"), thrStep("b", 50)};
    EXPECT_EQ(getActiveThreshold(equal, 60).color, u"b"_s);
    // Without a base step a low value takes the lowest step.
    const QList<ThresholdStep> noBase{thrStep("high", 90), thrStep("low", 10)};
    EXPECT_EQ(getActiveThreshold(noBase, 5).color, u"low"_s);
}

TEST(ThresholdsTest, ScaleWithoutThresholdsIsGrey)
{
    // The field and the theme are temporaries that end with this statement, but calc is used
    // below, so the calculator must not keep a reference to either.
    const auto calc = getScaleCalculator(thrNumberField({}), thrDarkTheme());
    EXPECT_EQ(calc(50), (ScaleColor{u"#808080"_s, 0.5}));
    EXPECT_EQ(calc(-thresholdsTestInf), (ScaleColor{u"#808080"_s, 0}));
    EXPECT_EQ(calc(thresholdsTestNaN), (ScaleColor{u"#808080"_s, 0}));
    // The percent is not clamped: 250 on 0 to 100 gives 2.5.
    EXPECT_EQ(calc(250).percent, 2.5);

    FieldConfigDefaults emptySteps;
    emptySteps.thresholds = ThresholdsConfig{};
    EXPECT_EQ(getScaleCalculator(thrNumberField(emptySteps), thrDarkTheme())(50).color, u"#808080"_s);
    // A field from the service without any config.
    EXPECT_EQ(getScaleCalculator(Field(u"v"_s, FieldType::number, FieldValues()), thrDarkTheme())(50),
              (ScaleColor{u"#808080"_s, 0.5}));
}

TEST(ThresholdsTest, ScaleByThresholds)
{
    const KorvoGrafanaTheme theme = thrDarkTheme();
    const QString green = theme.getColorByName(u"green"_s);
    const QString red = theme.getColorByName(u"red"_s);
    const QString orange = theme.getColorByName(u"orange"_s);

    FieldConfigDefaults absolute;
    absolute.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {thrStep("red", 80), thrStep("green"), thrStep("orange", 50)}};
    const auto abs = getScaleCalculator(thrNumberField(absolute), theme);
    EXPECT_EQ(abs(10).color, green);
    EXPECT_EQ(abs(50).color, orange);
    EXPECT_EQ(abs(80).color, red);
    EXPECT_EQ(abs(thresholdsTestNaN).color, green);
    EXPECT_EQ(abs(-thresholdsTestInf).color, green);

    FieldConfigDefaults percentage;
    percentage.min = 0;
    percentage.max = 200;
    percentage.thresholds = ThresholdsConfig{ThresholdsMode::percentage, {thrStep("green"), thrStep("red", 70)}};
    const auto pct = getScaleCalculator(thrNumberField(percentage), theme);
    // The step limits are compared with the percentage, not the raw value. 150 on 0 to 200 is 75
    // percent, which reaches the step at 70, so red; 100 is only 50 percent and stays green.
    EXPECT_EQ(pct(150), (ScaleColor{red, 0.75}));
    EXPECT_EQ(pct(100), (ScaleColor{green, 0.5}));

    // An unknown mode colours by thresholds too; names resolve through the theme.
    FieldConfigDefaults unknownMode = absolute;
    unknownMode.color = ColorConfig{u"palette-classic"_s, std::nullopt, std::nullopt};
    unknownMode.thresholds->steps = {thrStep("green"), thrStep("semi-dark-red", 80)};
    EXPECT_EQ(getScaleCalculator(thrNumberField(unknownMode), theme)(90).color, u"#E02F44"_s);
}

TEST(ThresholdsTest, FixedColourMode)
{
    const KorvoGrafanaTheme theme = thrDarkTheme();
    FieldConfigDefaults config;
    // Without fixedColor the mode falls back to grey and does not turn to the thresholds, although
    // a red base step is set.
    config.color = ColorConfig{u"fixed"_s, std::nullopt, std::nullopt};
    config.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {thrStep("red")}};
    const auto grey = getScaleCalculator(thrNumberField(config), theme);
    EXPECT_EQ(grey(1).color, u"#808080"_s);
    EXPECT_EQ(grey(1e9).color, u"#808080"_s);

    config.color->fixedColor = u"blue"_s;
    EXPECT_EQ(getScaleCalculator(thrNumberField(config), theme)(5),
              (ScaleColor{hexColor(theme.palette().accent), 0.05}));
}

TEST(ThresholdsTest, ContinuousGreenYellowRed)
{
    const struct {
        double t;
        const char *color;
    } cases[] = {
        {0, "rgb(115, 191, 105)"},  {0.25, "rgb(180, 203, 76)"}, {0.5, "rgb(226, 192, 61)"},
        {0.75, "rgb(243, 144, 69)"}, {1, "rgb(242, 73, 92)"},     {1.5, "rgb(242, 73, 92)"},
        {thresholdsTestInf, "rgb(242, 73, 92)"}, {-0.5, "rgb(115, 191, 105)"},
    };
    // The lower end is the service's green #73BF69, which is 115, 191, 105, and not the brand hue.
    // Positions outside 0 to 1 take the colour of the nearer end.
    for (const auto &c : cases)
        EXPECT_EQ(continuousGrYlRd(c.t), QLatin1String(c.color)) << c.t;

    FieldConfigDefaults config;
    config.min = 0;
    config.max = 1;
    config.color = ColorConfig{u"continuous-GrYlRd"_s, std::nullopt, std::nullopt};
    const auto calc = getScaleCalculator(thrNumberField(config), thrDarkTheme());
    EXPECT_EQ(calc(0.25), (ScaleColor{u"rgb(180, 203, 76)"_s, 0.25}));
    EXPECT_EQ(calc(-thresholdsTestInf), (ScaleColor{u"rgb(115, 191, 105)"_s, 0}));
    // Only the colour is held at the end here; the percent stays infinite. Negative infinity is
    // treated differently and gives percent 0.
    EXPECT_EQ(calc(thresholdsTestInf), (ScaleColor{u"rgb(242, 73, 92)"_s, thresholdsTestInf}));
}

TEST(ThresholdsTest, BasisSplineEnds)
{
    // Two values give a straight line and a NaN position the first value. Below, a single value is
    // constant and an empty list gives NaN.
    const std::array<double, 2> line{0, 10};
    EXPECT_DOUBLE_EQ(basisSpline(line, 0.5), 5);
    EXPECT_DOUBLE_EQ(basisSpline(line, 0), 0);
    EXPECT_DOUBLE_EQ(basisSpline(line, 1), 10);
    EXPECT_DOUBLE_EQ(basisSpline(line, thresholdsTestNaN), 0);
    const std::array<double, 1> one{7};
    EXPECT_EQ(basisSpline(one, 0.3), 7);
    EXPECT_TRUE(std::isnan(basisSpline({}, 0.3)));
}

TEST(ThresholdsTest, RangeOfTheField)
{
    FieldConfigDefaults config;
    config.min = 50;
    config.max = 60;
    // Only number fields use their configured range.
    EXPECT_EQ(getScaleCalculator(thrNumberField(config, FieldType::string), thrDarkTheme())(50).percent, 0.5);
    // 55 lies halfway between 50 and 60. For the string field above, 50 is measured on 0 to 100
    // instead; on its configured range it would have given 0.
    EXPECT_EQ(getScaleCalculator(thrNumberField(config), thrDarkTheme())(55).percent, 0.5);

    config.min = 10;
    config.max = 10;
    const auto flat = getScaleCalculator(thrNumberField(config), thrDarkTheme());
    // A range of zero width divides by zero: 11 gives 1 / 0, infinity, and 9 gives -1 / 0, but 10
    // would give 0 / 0, a NaN, so 0 is expected in its place.
    EXPECT_EQ(flat(10).percent, 0);
    EXPECT_EQ(flat(11).percent, thresholdsTestInf);
    EXPECT_EQ(flat(9).percent, -thresholdsTestInf);
}

} // namespace
} // namespace korvo
