/*
 * Checks how a value is graded into a health level. readingHealth grades the colour name of the
 * threshold step that is active for the value, and healthLevelForColor grades a colour name by the
 * words in it. The first test covers the choice of the step, the second the words.
 */
#include "rendering/readings/readinghealth.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

ThresholdsConfig rhSteps(ThresholdsMode mode, QList<ThresholdStep> steps)
{
    return ThresholdsConfig{mode, std::move(steps)};
}

TEST(ReadingHealth, GradesTheColourOfTheActiveStep)
{
    const ThresholdsConfig ladder = rhSteps(
        ThresholdsMode::absolute,
        {{u"semi-dark-orange"_s, 50.0}, {u"dark-red"_s, 80.0}, {u"green"_s, std::nullopt}}); // unsorted on purpose
    // A red base step makes low values the bad ones: 3 is an alarm, while 12 is past the green
    // step at 10.
    const ThresholdsConfig lowAlarm =
        rhSteps(ThresholdsMode::absolute, {{u"red"_s, std::nullopt}, {u"green"_s, 10.0}});
    // The call takes no minimum or maximum, so there is no range to turn 60 into a percentage; it
    // is compared with 50 as it is.
    const ThresholdsConfig percentage =
        rhSteps(ThresholdsMode::percentage, {{u"green"_s, std::nullopt}, {u"red"_s, 50.0}});
    const ThresholdsConfig hex = rhSteps(ThresholdsMode::absolute, {{u"#F2495C"_s, std::nullopt}});

    struct Case {
        const char *label;
        std::optional<ThresholdsConfig> thresholds;
        std::optional<double> value;
        HealthLevel expected;
    };
    // A step begins at its own value, so 50 is already orange. Minus infinity falls to the base
    // step, which is found by its missing value and not by its place: it stands last in the
    // ladder.
    const QList<Case> cases = {
        {"base step", ladder, 10, HealthLevel::healthy},
        {"at a step's value", ladder, 50, HealthLevel::warning},
        {"top step", ladder, 1e9, HealthLevel::alarm},
        {"below every valued step", ladder, -std::numeric_limits<double>::infinity(), HealthLevel::healthy},
        {"red base: low alarm", lowAlarm, 3, HealthLevel::alarm},
        {"above the green step", lowAlarm, 12, HealthLevel::healthy},
        {"percentage steps compare raw values", percentage, 60, HealthLevel::alarm},
        {"percentage steps compare raw values (below)", percentage, 40, HealthLevel::healthy},
        {"hex colour", hex, 1, HealthLevel::unknown},
        {"no steps", rhSteps(ThresholdsMode::absolute, {}), 1, HealthLevel::unknown},
        {"no thresholds", std::nullopt, 1, HealthLevel::unknown},
        {"no value", ladder, std::nullopt, HealthLevel::unknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readingHealth(c.thresholds, c.value), c.expected) << c.label;
}

TEST(ReadingHealth, ColourWordsByContainment)
{
    // Case is ignored, and red is decided before orange, so "red-orange" is an alarm. Hex and rgb
    // notations contain no colour word, so even pure red stays unknown.
    const QList<std::pair<QString, HealthLevel>> cases = {
        {u"red"_s, HealthLevel::alarm},
        {u"dark-red"_s, HealthLevel::alarm},
        {u"Semi-Dark-Red"_s, HealthLevel::alarm},
        {u"red-orange"_s, HealthLevel::alarm},
        {u"semi-dark-orange"_s, HealthLevel::warning},
        {u"light-yellow"_s, HealthLevel::warning},
        {u"AMBER"_s, HealthLevel::warning},
        {u"super-light-green"_s, HealthLevel::healthy},
        {u"blue"_s, HealthLevel::unknown},
        {u"#FF0000"_s, HealthLevel::unknown},
        {u"rgb(255, 0, 0)"_s, HealthLevel::unknown},
        {QString(), HealthLevel::unknown},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(healthLevelForColor(name), expected) << qPrintable(name);
}

} // namespace
} // namespace korvo
