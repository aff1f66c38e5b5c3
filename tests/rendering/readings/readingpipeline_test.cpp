/*
 * Checks what a ReadingPipeline derives from frames, a panel and a theme: a display function for
 * numbers, the name of the mapped colour and the resolved colour itself. The rp helpers build
 * fields from JSON cells, add a time column and make panels with defaults, overrides and options.
 * A table covers which source decides the colour; the later tests cover formatting with a mapping,
 * without a value field and with an override that cannot be read.
 */
#include "rendering/readings/readingpipeline.h"

#include "design_system/color/rgbacolor.h"
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/overrides/fieldoverrides.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

KorvoGrafanaTheme rpTheme()
{
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

// A field of the given cells: numbers, texts, flags or nulls.
Field rpField(const QString &name, FieldType type, const QList<QJsonValue> &cells,
              std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues values(type == FieldType::time);
    for (const QJsonValue &cell : cells) {
        // The JSON type of the cell picks the append call, whatever the field type says; anything
        // that is not a number, text or flag becomes a null.
        if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else if (cell.isString())
            values.appendString(cell.toString());
        else if (cell.isBool())
            values.appendBoolean(cell.toBool());
        else
            values.appendNull();
    }
    return Field(name, type, values, std::move(config));
}

QList<DataFrame> rpFrames(const Field &value)
{
    return {DataFrame({rpField(u"time"_s, FieldType::time, {1000, 2000}), value}, std::nullopt, std::nullopt)};
}

Panel rpPanel(FieldConfigDefaults defaults = {}, QList<FieldOverride> overrides = {}, QJsonObject options = {})
{
    Panel panel;
    panel.type = u"stat"_s;
    panel.id = 1;
    panel.fieldConfig = FieldConfig{std::move(defaults), std::move(overrides)};
    panel.options = std::move(options);
    return panel;
}

QList<ValueMapping> rpValueMapping(const QString &value, std::optional<QString> text, std::optional<QString> color)
{
    // The key is a text even for numbers: "5" matches the number 5 in the cases below. An absent
    // text or colour stays absent in the result.
    return {ValueMapping::valueToText({{value, MappingResult{std::move(text), std::move(color), 0}}})};
}

ThresholdsConfig rpGreenRed()
{
    return ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, std::nullopt}, {u"red"_s, 80.0}}};
}

FieldConfigDefaults rpFixed(const QString &color)
{
    FieldConfigDefaults config;
    config.color = ColorConfig{u"fixed"_s, color, std::nullopt};
    // Thresholds are set as well, so a blue result shows that the fixed colour wins over the green
    // base step.
    config.thresholds = rpGreenRed();
    return config;
}

struct PipelineCase {
    const char *label;
    QList<DataFrame> frames;
    Panel panel;
    // Kept apart from the colour because the two can differ: a fixed colour gives a colour without
    // a mapped name, and an unreadable name is reported without a colour.
    std::optional<QString> mappedColorName;
    // Resolved through the theme and parsed; absent: no colour expected.
    std::optional<QString> colorName;
};

TEST(ReadingPipeline, ColourNameAndColourOfEachKindOfState)
{
    const KorvoGrafanaTheme theme = rpTheme();
    FieldConfigDefaults redFive;
    redFive.mappings = rpValueMapping(u"5"_s, u"HIGH"_s, u"red"_s);
    FieldConfigDefaults textOnlyOpen;
    textOnlyOpen.mappings = rpValueMapping(u"OPEN"_s, u"Open"_s, std::nullopt);
    textOnlyOpen.thresholds = rpGreenRed();
    FieldConfigDefaults textOnlyFive;
    textOnlyFive.mappings = rpValueMapping(u"5"_s, u"FIVE"_s, std::nullopt);
    textOnlyFive.thresholds = rpGreenRed();
    FieldConfigDefaults greenRed;
    greenRed.thresholds = rpGreenRed();
    FieldConfigDefaults noSteps;
    noSteps.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {}};
    FieldConfigDefaults unreadable;
    unreadable.mappings = rpValueMapping(u"5"_s, std::nullopt, u"not-a-colour"_s);
    FieldConfigDefaults maxRange;
    // The range is open above and starts at 8: among 1, 9 and 3 the maximum 9 is inside it and the
    // last value 3 is not, so the colour shows which value was picked.
    maxRange.mappings = QList<ValueMapping>{
        ValueMapping::rangeToText(RangeOptions{MappingResult{std::nullopt, u"orange"_s, 0}, 8.0, std::nullopt})};
    const QJsonObject maxCalc{{u"reduceOptions"_s, QJsonObject{{u"calcs"_s, QJsonArray{u"max"_s}}}}};
    // Matches the field by its name, so the number fields below have to be called temp. The
    // mapping is handed over as JSON, the form in which the override property carries it.
    const FieldOverride overrideMapping{
        OverrideMatcher{u"byName"_s, u"temp"_s},
        {OverrideProperty{u"mappings"_s, QJsonArray{redFive.mappings->first().toJson()}}}};

    const auto number = [](std::initializer_list<double> values, std::optional<FieldConfigDefaults> config = {}) {
        QList<QJsonValue> cells;
        for (double v : values)
            cells.append(v);
        return rpFrames(rpField(u"temp"_s, FieldType::number, cells, std::move(config)));
    };
    const QList<DataFrame> open = rpFrames(rpField(u"state"_s, FieldType::string, {u"OPEN"_s}));

    // Numbers and texts differ under thresholds: a number without a mapped colour leaves both
    // results empty, while a text, which cannot be compared with a step, takes the base step
    // green. Thresholds without steps give a text the grey #808080 and no name. A flag without a
    // mapping gets neither.
    const QList<PipelineCase> cases = {
        {"no value field", {DataFrame({rpField(u"time"_s, FieldType::time, {1000})}, std::nullopt, std::nullopt)},
         rpPanel(redFive), std::nullopt, std::nullopt},
        {"number mapped to red", number({1, 5}), rpPanel(redFive), u"red"_s, u"red"_s},
        {"number without mappings", number({1, 5}), rpPanel(greenRed), std::nullopt, std::nullopt},
        {"number, mapping without colour", number({5}), rpPanel(textOnlyFive), std::nullopt, std::nullopt},
        {"text, mapping without colour: base step", open, rpPanel(textOnlyOpen), u"green"_s, u"green"_s},
        {"text under thresholds: the base step, never red", open, rpPanel(greenRed), u"green"_s, u"green"_s},
        {"text, fixed colour", open, rpPanel(rpFixed(u"blue"_s)), std::nullopt, u"blue"_s},
        {"text, thresholds without steps", open, rpPanel(noSteps), std::nullopt, u"#808080"_s},
        {"unreadable colour name", number({5}), rpPanel(unreadable), u"not-a-colour"_s, std::nullopt},
        {"flag without mapping", rpFrames(rpField(u"on"_s, FieldType::boolean, {true})), rpPanel(greenRed),
         std::nullopt, std::nullopt},
        {"mapping from a byName override", number({5}), rpPanel({}, {overrideMapping}), u"red"_s, u"red"_s},
        {"field mapping wins over the panel's", number({5}, unreadable), rpPanel(redFive), u"not-a-colour"_s,
         std::nullopt},
        {"the panel's first reducer picks the value", number({1, 9, 3}), rpPanel(maxRange, {}, maxCalc),
         u"orange"_s, u"orange"_s},
        {"last not null by default", number({1, 9, 3}), rpPanel(maxRange), std::nullopt, std::nullopt},
    };
    for (const PipelineCase &c : cases) {
        const ReadingPipeline pipeline = ReadingPipeline::of(c.frames, c.panel, theme);
        EXPECT_EQ(pipeline.mappedColorName, c.mappedColorName) << c.label;
        const std::optional<QColor> expected =
            c.colorName ? ds::toQColor(parseDisplayColor(theme.getColorByName(c.colorName))) : std::nullopt;
        // A colour name in the table that cannot be parsed would turn into "no colour expected"
        // and hide the mistake, so it stops the test.
        ASSERT_TRUE(!c.colorName || expected) << c.label;
        EXPECT_EQ(pipeline.color, expected) << c.label;
    }
}

TEST(ReadingPipeline, DisplayFunctionFormatsNumbersNeverMappedTexts)
{
    FieldConfigDefaults config;
    config.unit = u"celsius"_s;
    config.mappings = rpValueMapping(u"1"_s, u"RUN"_s, u"green"_s);
    const ReadingPipeline pipeline =
        ReadingPipeline::of(rpFrames(rpField(u"temp"_s, FieldType::number, {1}, config)), rpPanel(), rpTheme());
    // The mapping for 1 would write RUN, but the display function gives the number with its unit.
    EXPECT_EQ(formattedValueToString(pipeline.displayProcessor(1)), u"1 °C"_s);
    EXPECT_EQ(pipeline.mappedColorName, u"green"_s) << "the mapping still names the colour";
}

TEST(ReadingPipeline, WithoutAValueFieldFormatsWithThePanelDefaultsAndEmptyNameOverrides)
{
    FieldConfigDefaults defaults;
    defaults.unit = u"celsius"_s;
    defaults.decimals = 1;
    const QList<DataFrame> timeOnly{DataFrame({rpField(u"time"_s, FieldType::time, {1000})}, std::nullopt, std::nullopt)};
    // With a time field alone, or no frames at all, the panel defaults still apply: one decimal
    // turns 21.46 into 21.5 and 3 into 3.0.
    EXPECT_EQ(formattedValueToString(ReadingPipeline::of(timeOnly, rpPanel(defaults), rpTheme()).displayProcessor(21.46)),
              u"21.5 °C"_s);
    EXPECT_EQ(formattedValueToString(ReadingPipeline::of({}, rpPanel(defaults), rpTheme()).displayProcessor(3)),
              u"3.0 °C"_s);

    // Overrides are applied without a value field too: decimals 3 replaces the panel's 1, so 21.46
    // is written as 21.460.
    const FieldOverride emptyName{OverrideMatcher{u"byName"_s, u""_s}, {OverrideProperty{u"decimals"_s, 3}}};
    EXPECT_EQ(formattedValueToString(
                  ReadingPipeline::of(timeOnly, rpPanel(defaults, {emptyName}), rpTheme()).displayProcessor(21.46)),
              u"21.460 °C"_s);

    Panel bare;
    bare.type = u"stat"_s;
    const ReadingPipeline bareness = ReadingPipeline::of({}, bare, rpTheme());
    // Without any config the result must equal that of a nameless number field with no settings.
    EXPECT_EQ(bareness.displayProcessor(2.5),
              getDisplayProcessor(Field(QString(), FieldType::number, FieldValues()), rpTheme())(2.5));
    EXPECT_FALSE(bareness.mappedColorName);
    EXPECT_FALSE(bareness.color);
}

TEST(ReadingPipeline, AnUnreadableOverrideLeavesThePanelDefaultsInForce)
{
    FieldConfigDefaults defaults;
    defaults.unit = u"celsius"_s;
    defaults.mappings = rpValueMapping(u"5"_s, std::nullopt, u"red"_s);
    // The mapping type is not a known one, so the override cannot be read. The panel's own mapping
    // and unit have to survive that: 5 is still red and still written with °C.
    const FieldOverride broken{OverrideMatcher{u"byName"_s, u"temp"_s},
                               {OverrideProperty{u"mappings"_s, QJsonArray{QJsonObject{{u"type"_s, u"nope"_s}}}}}};
    const ReadingPipeline pipeline = ReadingPipeline::of(rpFrames(rpField(u"temp"_s, FieldType::number, {5})),
                                                         rpPanel(defaults, {broken}), rpTheme());
    EXPECT_EQ(pipeline.mappedColorName, u"red"_s);
    EXPECT_EQ(formattedValueToString(pipeline.displayProcessor(5)), u"5 °C"_s);
}

} // namespace
} // namespace korvo
