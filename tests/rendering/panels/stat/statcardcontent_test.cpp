/*
 * Checks what a stat card shows for given frames and a given panel, without a window or QML. Each
 * case writes its field defaults and options as JSON text and its cells as a list; scPanel and
 * scFrames turn them into a panel and a frame, and scCard hands both to statCardContent with the
 * dark theme and the dark colours. The tests then compare text, colour, mode, sparkline, name and
 * the breach flag. The breach rule is also called directly for values that are hard to pass
 * through a frame, such as NaN. The cases share only a constant theme, so their order does not
 * matter.
 */
#include "rendering/panels/stat/statcardcontent.h"

#include "design_system/color/rgbacolor.h"
#include "grafana_compat/overrides/fieldoverrides.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// The first cell decides the field's type: a string makes a string field, anything else a number
// field. value(0) on an empty list gives a null cell, so that case is a number field too. {null,
// 4} becomes a number field with a null and a 4.
Field scValues(const QString &name, const QList<QJsonValue> &cells)
{
    FieldValues values;
    for (const QJsonValue &cell : cells) {
        if (cell.isString())
            values.appendString(cell.toString());
        else if (cell.isNull())
            values.appendNull();
        else
            values.appendNumber(cell.toDouble());
    }
    return Field(name, cells.value(0).isString() ? FieldType::string : FieldType::number, values);
}

// Without cells the frame holds the time field alone, which is how the tests get a panel without a
// value field. Otherwise both fields have one entry per cell.
QList<DataFrame> scFrames(const QList<QJsonValue> &cells, const QString &name = u"flow"_s)
{
    FieldValues times(true);
    // Times are in milliseconds and one minute apart: the second cell lies at 1700000060000.
    for (qsizetype i = 0; i < cells.size(); ++i)
        times.appendNumber(1.7e12 + 60000.0 * static_cast<double>(i));
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    if (!cells.isEmpty())
        fields.append(scValues(name, cells));
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

// Both texts must be valid JSON objects. QJsonDocument gives an empty object for text it cannot
// parse, so a typo in a case would quietly test the defaults instead.
Panel scPanel(const char *defaults, const char *options = "{}")
{
    QJsonObject json{{u"type"_s, u"stat"_s}, {u"id"_s, 7}, {u"title"_s, u"Raw water flow"_s}};
    json.insert(u"gridPos"_s, QJsonObject{{u"h"_s, 4}, {u"w"_s, 6}, {u"x"_s, 0}, {u"y"_s, 0}});
    json.insert(u"fieldConfig"_s, QJsonObject{{u"defaults"_s, QJsonDocument::fromJson(defaults).object()},
                                              {u"overrides"_s, QJsonArray()}});
    json.insert(u"options"_s, QJsonDocument::fromJson(options).object());
    return Panel::fromJson(json);
}

// The null step is the base and holds everything below the next one, so 50 is in green and 95 in
// red.
constexpr const char *kGreenRed =
    R"({"thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 80}]}})";

// Built once on first use and returned by reference, so expected and actual colours come from the
// same theme.
const KorvoGrafanaTheme &scTheme()
{
    static const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    return theme;
}

// Theme and colours must be of the same appearance as the one the tests take their expected
// colours from, which is dark.
StatCardContent scCard(const QList<DataFrame> &frames, const Panel &panel)
{
    return statCardContent(frames, panel, scTheme(), ds::FernloColors::dark());
}

// The area graph is switched on to show that the option alone gives no sparkline when there is no
// value field.
TEST(StatCardContent, WithoutAValueFieldShowsTheNoValueTextInSecondaryColour)
{
    const StatCardContent card = scCard(scFrames({}), scPanel(R"({"noValue": "No reading"})", R"({"graphMode": "area"})"));
    EXPECT_EQ(card.valueText, u"No reading"_s);
    EXPECT_EQ(card.color, ds::FernloColors::dark().textSecondary);
    EXPECT_FALSE(card.breachingRed);
    EXPECT_FALSE(card.sparkline);
    EXPECT_FALSE(card.name);

    Panel bare = scPanel("{}");
    // With no field config there is no noValue text to fall back on, and the card's text is empty.
    bare.fieldConfig.reset();
    EXPECT_EQ(scCard(scFrames({}), bare).valueText, QString());
}

TEST(StatCardContent, OptionsPickModeSparklineAndName)
{
    struct Case {
        const char *what;
        const char *options;
        QList<QJsonValue> cells;
        ds::StatColorMode mode;
        bool sparkline;
        std::optional<QString> name;
    };
    // An option that is absent or has the wrong type falls back to the default. An area graph
    // needs more than a single number: {null, 4} has two cells but one number, so it gets no
    // sparkline. The text modes value and none drop the name, and name keeps it.
    const QList<Case> cases{
        {"defaults", "{}", {1, 2, 3}, ds::StatColorMode::value, false, u"flow"_s},
        {"background floods", R"({"colorMode": "background"})", {1}, ds::StatColorMode::background, false, u"flow"_s},
        {"colorMode of the wrong type", R"({"colorMode": 3})", {1}, ds::StatColorMode::value, false, u"flow"_s},
        {"area with three numbers", R"({"graphMode": "area"})", {1, 2, 3}, ds::StatColorMode::value, true, u"flow"_s},
        {"area with one number", R"({"graphMode": "area"})", {5}, ds::StatColorMode::value, false, u"flow"_s},
        {"area without numbers but NaN", R"({"graphMode": "area"})", {QJsonValue(), 4}, ds::StatColorMode::value, false,
         u"flow"_s},
        {"textMode value", R"({"textMode": "value"})", {1}, ds::StatColorMode::value, false, std::nullopt},
        {"textMode none", R"({"textMode": "none"})", {1}, ds::StatColorMode::value, false, std::nullopt},
        {"textMode name", R"({"textMode": "name"})", {1}, ds::StatColorMode::value, false, u"flow"_s},
    };
    for (const Case &c : cases) {
        const StatCardContent card = scCard(scFrames(c.cells), scPanel(kGreenRed, c.options));
        EXPECT_EQ(card.colorMode, c.mode) << c.what;
        EXPECT_EQ(card.sparkline.has_value(), c.sparkline) << c.what;
        EXPECT_EQ(card.name, c.name) << c.what;
    }
    // The display name wins over the field name, an empty one stays empty.
    EXPECT_EQ(scCard(scFrames({1}), scPanel(R"({"displayName": "Intake"})")).name, u"Intake"_s);
    // The name is optional, and an absent one does not equal QString(). This passes only if the
    // name is present and empty.
    EXPECT_EQ(scCard(scFrames({1}), scPanel(R"({"displayName": ""})")).name, QString());
    // The sparkline holds the series, not the reduced value.
    EXPECT_EQ(scCard(scFrames({1, 2, 3}), scPanel("{}", R"({"graphMode": "area"})")).sparkline,
              (QList<double>{1, 2, 3}));
}

TEST(StatCardContent, BreachingRedOnlyForANumberInTheRedStepUnderThresholdColouring)
{
    const QString red = scTheme().getColorByName(u"red"_s);
    struct Case {
        const char *what;
        const char *defaults;
        QList<QJsonValue> cells;
        bool breaching;
    };
    // With {95, 50} the card takes the last value, 50, which is back in the base step although the
    // series had crossed 80. In the fixed mode the colour is red as well, but it does not come
    // from a threshold, so it is no breach.
    const QList<Case> cases{
        {"95 over red at 80", kGreenRed, {95}, true},
        {"50 in the base step", kGreenRed, {95, 50}, false},
        {"fixed colour mode",
         R"({"color": {"mode": "fixed", "fixedColor": "red"},
             "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 80}]}})",
         {95}, false},
        {"a text value", kGreenRed, {u"OPEN"_s}, false},
        {"no steps", R"({"thresholds": {"mode": "absolute", "steps": []}})", {95}, false},
        {"dark-red is another red", R"({"thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null},
             {"color": "dark-red", "value": 80}]}})", {95}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scCard(scFrames(c.cells), scPanel(c.defaults)).breachingRed, c.breaching) << c.what;

    // A literal colour text equal to the theme's red counts, in any case.
    FieldConfigDefaults literal;
    // Uses the theme's own red as text, lowered in case, in place of the name "red". NaN and an
    // absent value are in no step, so they cannot breach.
    literal.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, std::nullopt}, {red.toLower(), 80.0}}};
    EXPECT_TRUE(statIsBreachingRed(literal, 95.0, scTheme()));
    EXPECT_FALSE(statIsBreachingRed(literal, std::nan(""), scTheme()));
    EXPECT_FALSE(statIsBreachingRed(literal, std::nullopt, scTheme()));
}

TEST(StatCardContent, FormatsWithMappingsAndColoursByDisplayColour)
{
    // A text value mapped to a colour: coloured by the mapping, no breach.
    const Panel mapped = scPanel(R"({"mappings": [{"type": "value", "options": {"OPEN": {"text": "Open", "color": "red"}}}],
        "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 80}]}})");
    const StatCardContent open = scCard(scFrames({u"OPEN"_s}, u"valve"_s), mapped);
    EXPECT_EQ(open.valueText, u"Open"_s);
    // The expected colour goes through the same parser as a configured one. The parse result is
    // dereferenced at once, so the theme's red has to be parseable.
    EXPECT_EQ(open.color, ds::toQColor(*parseDisplayColor(scTheme().getColorByName(u"red"_s))));
    EXPECT_FALSE(open.breachingRed);

    // Unit and decimals, colour of the active step; the panel's first reducer.
    const StatCardContent flow = scCard(
        scFrames({300, 700, 10}),
        scPanel(R"({"unit": "suffix:m³/h", "decimals": 0, "thresholds": {"mode": "absolute", "steps": [
            {"color": "red", "value": null}, {"color": "green", "value": 250}, {"color": "orange", "value": 620}]}})",
                R"({"reduceOptions": {"calcs": ["max"]}})"));
    // The max reducer picks 700 from 300, 700 and 10, and 700 lies above the orange step at 620.
    // The last value would have given 10 and the red base step, so text and colour both show which
    // reducer ran.
    EXPECT_EQ(flow.valueText, u"700 m³/h"_s);
    EXPECT_EQ(flow.color, ds::toQColor(*parseDisplayColor(scTheme().getColorByName(u"orange"_s))));
}

} // namespace
} // namespace korvo
