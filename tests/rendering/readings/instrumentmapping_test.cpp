/*
 * Checks how a resolved reading is turned into an instrument reading. Each test builds a theme, a
 * panel and data frames, lets resolveReading make a state of them, and passes that state to
 * mapInstrumentReading together with a pipeline made from the same frames, panel and theme. One
 * test follows a numeric reading through its fields, the other covers values that a mapping
 * replaces with a text.
 */
#include "rendering/readings/instrumentmapping.h"

#include "rendering/readings/resolvereading.h"
#include "rendering/theme/themecolors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

KorvoGrafanaTheme imTheme()
{
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

Panel imPanel(const QList<ThresholdStep> &steps, const std::optional<QString> &unit,
              const QList<ValueMapping> &mappings = {})
{
    FieldConfigDefaults defaults;
    defaults.thresholds = ThresholdsConfig{ThresholdsMode::absolute, steps};
    defaults.unit = unit;
    // An empty list leaves the optional unset, so the panel is one without mappings and not one
    // with an empty list of them.
    if (!mappings.isEmpty())
        defaults.mappings = mappings;
    Panel panel;
    panel.type = u"stat"_s;
    panel.title = u"Boiler"_s;
    panel.fieldConfig = FieldConfig{defaults, {}};
    return panel;
}

QList<DataFrame> imFrames(const QList<double> &cells)
{
    FieldValues times(true);
    FieldValues values;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Rows are 1000 apart in the order of the cells, so the last cell is also the newest: 85
        // for {70, 85}.
        times.appendNumber(1'700'000'000'000.0 + 1000.0 * static_cast<double>(i));
        values.appendNumber(cells[i]);
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"temp"_s, FieldType::number, values)},
                      std::nullopt, u"A"_s)};
}

TEST(MapInstrumentReadingTest, EveryFieldOfAResolvedReading)
{
    const KorvoGrafanaTheme theme = imTheme();
    const Panel panel = imPanel({{u"green"_s, std::nullopt}, {u"orange"_s, 80.0}, {u"red"_s, 90.0}}, u"celsius"_s);
    const QList<DataFrame> frames = imFrames({70, 85});
    const ReadingState state = resolveReading(themeColors(theme), frames, true, panel, theme);
    // The segments are indexed below, so the test has to stop here if there are fewer than three.
    ASSERT_TRUE(state.domain);
    ASSERT_EQ(state.segments.size(), 3);

    const ds::InstrumentReading reading =
        mapInstrumentReading(state, true, ReadingPipeline::of(frames, panel, theme));

    EXPECT_EQ(reading.label(), u"Boiler"_s);
    EXPECT_EQ(reading.text(), u"85"_s);
    EXPECT_EQ(reading.prefix(), std::nullopt);
    EXPECT_EQ(reading.suffix(), u" °C"_s);
    // The suffix keeps its leading space for joining to the number; the unit is the same text
    // without it.
    EXPECT_EQ(reading.unit(), u"°C"_s);
    EXPECT_EQ(reading.value(), 85.0);
    EXPECT_EQ(reading.family(), ds::InstrumentFamily::warning);
    EXPECT_EQ(reading.direction(), ds::InstrumentDirection::high);
    EXPECT_FALSE(reading.outer());
    EXPECT_FALSE(reading.mapped());
    EXPECT_EQ(reading.mappedText(), std::nullopt);
    EXPECT_TRUE(reading.mappedLit());
    EXPECT_EQ(reading.domainMin(), 0.0);
    EXPECT_EQ(reading.domainMax(), 112.5);
    // The family follows the colour of the step: green neutral, orange warning, red alarm. 85 lies
    // between 80 and 90, which makes index 1 the active band and 80 the limit in the text.
    const QList<ds::InstrumentSegment> segments{
        {{0, 80, state.segments[0].color}, ds::InstrumentFamily::neutral},
        {{80, 90, state.segments[1].color}, ds::InstrumentFamily::warning},
        {{90, 112.5, state.segments[2].color}, ds::InstrumentFamily::alarm},
    };
    EXPECT_EQ(reading.segments(), segments);
    // The expected bands borrow their colours from the state, so a wrong colour would pass there;
    // this ties one of them to the theme.
    EXPECT_EQ(state.segments[2].color, resolveName(themeColors(theme), theme, u"red"_s));
    EXPECT_EQ(reading.activeSegment(), 1);
    EXPECT_FALSE(reading.pegged());
    EXPECT_TRUE(reading.stale());
    EXPECT_FALSE(reading.noData());
    EXPECT_EQ(reading.limitText(), u"80 °C"_s);
    EXPECT_TRUE(reading.isPrimary());
    // Both ends are inferred: only the inner band starts, the shared unit left out.
    const QList<ds::InstrumentMarkLabel> marks{{80, u"80"_s}, {90, u"90"_s}};
    EXPECT_EQ(reading.markLabels(), marks);

    // The same state with the flag turned and a label given: the label replaces the panel title,
    // and isPrimary follows the flag.
    const ds::InstrumentReading bar =
        mapInstrumentReading(state, false, ReadingPipeline::of(frames, panel, theme), u"Burner 2"_s);
    EXPECT_EQ(bar.label(), u"Burner 2"_s);
    EXPECT_FALSE(bar.isPrimary());
}

TEST(MapInstrumentReadingTest, MappedStatesAreLitByTheirColour)
{
    const KorvoGrafanaTheme theme = imTheme();
    const QList<ValueMapping> mappings{ValueMapping::valueToText({
        {u"1"_s, MappingResult{u"RUN"_s, u"green"_s, {}}},
        {u"0"_s, MappingResult{u"OFF"_s, u"semi-dark-gray"_s, {}}},
    })};
    const Panel panel = imPanel({{u"green"_s, std::nullopt}, {u"red"_s, 90.0}}, u"celsius"_s, mappings);

    struct Case {
        double value;
        QString text;
        bool lit;
    };
    // Both values are mapped, but green counts as lit and semi-dark-gray does not.
    for (const Case &c : {Case{1, u"RUN"_s, true}, Case{0, u"OFF"_s, false}}) {
        const QList<DataFrame> frames = imFrames({c.value});
        const ReadingState state = resolveReading(themeColors(theme), frames, false, panel, theme);
        const ds::InstrumentReading reading =
            mapInstrumentReading(state, false, ReadingPipeline::of(frames, panel, theme));
        EXPECT_TRUE(reading.mapped()) << c.text.toStdString();
        EXPECT_EQ(reading.mappedText(), c.text);
        EXPECT_EQ(reading.mappedLit(), c.lit) << c.text.toStdString();
        // The panel has a step at 90, yet a mapped reading carries no scale: ends, bands, marks
        // and active band stay empty.
        EXPECT_EQ(reading.domainMin(), std::nullopt);
        EXPECT_EQ(reading.domainMax(), std::nullopt);
        EXPECT_TRUE(reading.segments().isEmpty());
        EXPECT_TRUE(reading.markLabels().isEmpty());
        EXPECT_EQ(reading.activeSegment(), std::nullopt);
    }
}

} // namespace
} // namespace korvo
