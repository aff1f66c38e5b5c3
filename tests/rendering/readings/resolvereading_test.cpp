/*
 * Runs resolveReading end to end on small hand-built panels and checks the ReadingState that comes
 * back. A case describes the field configuration and the cells; rrPanel and rrFrames turn it into
 * the two inputs, rrResolve joins them with the dark theme, and the scenario loop compares the
 * result with the case's expected text. The later tests cover what that text leaves out, how
 * states compare and hash, and the helpers for direction, limit and colour called directly.
 * Nothing is shared between tests except these builders, so cases can be added or reordered
 * freely.
 */
#include "rendering/readings/resolvereading.h"

#include "grafana_compat/theme/korvografanatheme.h"
#include "rendering/theme/themecolors.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The base step has no lower bound. Writing it as 0 would make it an ordinary boundary, with
// values below 0 outside it.
constexpr std::nullopt_t rrBase = std::nullopt;

KorvoGrafanaTheme rrTheme()
{
    // The appearance is fixed to dark so that colour names resolve against the same token set in
    // every test here.
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

// The panel's single field configuration and the cells of its value field.
struct RrCase {
    const char *name = "";
    // One cell becomes one row, in order. The first scenario has 70 and then 85 and expects 85, so
    // the order of the cells matters.
    QList<QJsonValue> cells{};
    // Listed in ascending order with the base step first, because the active index in the expected
    // text counts positions in this list.
    QList<ThresholdStep> steps{};
    FieldType type = FieldType::number;
    ThresholdsMode mode = ThresholdsMode::absolute;
    std::optional<double> min{};
    std::optional<double> max{};
    std::optional<QString> unit{};
    std::optional<ColorConfig> color{};
    QList<ValueMapping> mappings{};
    std::optional<QString> noValue{};
    QList<FieldOverride> overrides{};
    // Leaves the frame with its time field alone. This differs from a value field full of nulls,
    // and when it is set the cells are not used.
    bool noValueField = false;
    // The complete toString() form, so a change to that format breaks the whole table at once.
    QString expected{};
    // Checked apart from expected because the text form does not print it. Left unset, the case
    // demands that there is no limit text.
    std::optional<QString> limitText{};
    std::optional<QString> mappedText{};
};

Panel rrPanel(const RrCase &c)
{
    FieldConfigDefaults defaults;
    // An empty list leaves thresholds untouched instead of storing a configuration without steps.
    // The mappings below are handled the same way.
    if (!c.steps.isEmpty())
        defaults.thresholds = ThresholdsConfig{c.mode, c.steps};
    defaults.min = c.min;
    defaults.max = c.max;
    defaults.unit = c.unit;
    defaults.color = c.color;
    if (!c.mappings.isEmpty())
        defaults.mappings = c.mappings;
    defaults.noValue = c.noValue;
    Panel panel;
    panel.type = u"stat"_s;
    // The title opens the text form, so each expected string in the scenario table starts with
    // this word.
    panel.title = u"Boiler"_s;
    panel.fieldConfig = FieldConfig{defaults, c.overrides};
    return panel;
}

// Builds a single frame from the case: a time column with one row per cell and, unless the case
// drops it, a value field called temp. That name matters to the override scenario, which finds its
// field by it.
QList<DataFrame> rrFrames(const RrCase &c)
{
    FieldValues times(true);
    FieldValues values;
    for (qsizetype i = 0; i < c.cells.size(); ++i) {
        // Rows lie one second apart, in milliseconds, and rise with the index, so the last cell is
        // also the latest sample.
        times.appendNumber(1'700'000'000'000.0 + 1000.0 * static_cast<double>(i));
        const QJsonValue &cell = c.cells[i];
        // The JSON type picks the append call, independently of the field type the case declares.
        // Whatever is not a number, string or boolean becomes a null, and each branch appends
        // exactly once, which keeps both columns equally long.
        if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else if (cell.isString())
            values.appendString(cell.toString());
        else if (cell.isBool())
            values.appendBoolean(cell.toBool());
        else
            values.appendNull();
    }
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    if (!c.noValueField)
        fields.append(Field(u"temp"_s, c.type, values));
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

// Panel and frames come from the same case, so configuration and data cannot drift apart.
// Staleness is passed in by the caller and not worked out from the sample times.
ReadingState rrResolve(const RrCase &c, bool isStale = false)
{
    const KorvoGrafanaTheme theme = rrTheme();
    return resolveReading(themeColors(theme), rrFrames(c), isStale, rrPanel(c), theme);
}

// Spells the domain part of the expected text. The caller writes out both ends with their sources,
// since an end can be authored while the other is inferred.
QString rrDomain(const char *ends, int segments)
{
    return u"BandDomain(["_s + QString::fromUtf8(ends) + u"] "_s + QString::number(segments) + u" segments)"_s;
}

TEST(ResolveReadingTest, Scenarios)
{
    // Three shapes of scale: trouble at the top, trouble at the bottom, and alarm on both sides of
    // one normal band. The last has no warning band between normal and alarm, so its alarms are
    // not expected to be outer.
    const QList<ThresholdStep> greenOrangeRed{{u"green"_s, rrBase}, {u"orange"_s, 80.0}, {u"red"_s, 90.0}};
    const QList<ThresholdStep> redOrangeGreen{{u"red"_s, rrBase}, {u"orange"_s, 10.0}, {u"green"_s, 20.0}};
    const QList<ThresholdStep> redGreenRed{{u"red"_s, rrBase}, {u"green"_s, 10.0}, {u"red"_s, 90.0}};
    // With no authored min or max, the expected scale runs from 0 to 1.25 times the highest step:
    // 90 gives 112.5 and 20 gives 25. The cases further down follow the same ratio, with 80 giving
    // 100 and 50 giving 62.5.
    const QString inferred112 = rrDomain("0 (DomainEndSource.inferred), 112.5 (DomainEndSource.inferred)", 3);
    const QString inferred25 = rrDomain("0 (DomainEndSource.inferred), 25 (DomainEndSource.inferred)", 3);
    const QString authored100 = rrDomain("0 (DomainEndSource.authored), 100 (DomainEndSource.authored)", 2);
    // The key is the text 1 while the cell is the number 1, so the scenario also checks that a
    // number matches its textual key.
    const ValueMapping onMapping =
        ValueMapping::valueToText({{u"1"_s, MappingResult{u"ON"_s, u"red"_s, {}}}});
    // Matches null cells. In its scenario the mapping wins over the no-data state: the reading is
    // mapped, takes its family from orange and loses its domain.
    const ValueMapping offlineMapping = ValueMapping::special(
        SpecialOptions{SpecialValueMatch::nullValue, MappingResult{u"Offline"_s, u"orange"_s, {}}});
    // Targets the field by name and sets only the max, so that scenario expects an authored upper
    // end of 200 beside a lower end that is still inferred.
    const FieldOverride maxOverride{OverrideMatcher{u"byName"_s, u"temp"_s}, {OverrideProperty{u"max"_s, 200}}};

    // A value equal to a step belongs to that step: with percentage steps on 0 to 200, 75 percent
    // lies at 150, and the value 150 is already in alarm. A value beyond the scale is pegged and
    // does not stretch it, as 120 on a scale ending at 112.5 shows. Mapped and text readings have
    // neither active step nor domain, while a reading without data keeps the panel's domain.
    const RrCase cases[] = {
        {.name = "high side, warning band",
         .cells = {70, 85},
         .steps = greenOrangeRed,
         .unit = u"celsius"_s,
         .expected = u"ReadingState(Boiler: \"85 °C\" SafetyFamily.warning ReadingDirection.high active=1 domain="_s
             + inferred112 + u')',
         .limitText = u"80 °C"_s},
        {.name = "high side past the warning band",
         .cells = {95},
         .steps = greenOrangeRed,
         .expected = u"ReadingState(Boiler: \"95\" SafetyFamily.alarm ReadingDirection.high outer active=2 domain="_s
             + inferred112 + u')',
         .limitText = u"90"_s},
        {.name = "high side above the scale",
         .cells = {120},
         .steps = greenOrangeRed,
         .expected =
             u"ReadingState(Boiler: \"120\" SafetyFamily.alarm ReadingDirection.high outer pegged active=2 domain="_s
             + inferred112 + u')',
         .limitText = u"90"_s},
        {.name = "low side past the warning band",
         .cells = {5},
         .steps = redOrangeGreen,
         .expected = u"ReadingState(Boiler: \"5\" SafetyFamily.alarm ReadingDirection.low outer active=0 domain="_s
             + inferred25 + u')',
         .limitText = u"10"_s},
        {.name = "low side, warning band",
         .cells = {15},
         .steps = redOrangeGreen,
         .expected = u"ReadingState(Boiler: \"15\" SafetyFamily.warning ReadingDirection.low active=1 domain="_s
             + inferred25 + u')',
         .limitText = u"20"_s},
        {.name = "alarm above a normal band",
         .cells = {95},
         .steps = redGreenRed,
         .expected = u"ReadingState(Boiler: \"95\" SafetyFamily.alarm ReadingDirection.high active=2 domain="_s
             + inferred112 + u')',
         .limitText = u"90"_s},
        {.name = "alarm below a normal band",
         .cells = {5},
         .steps = redGreenRed,
         .expected = u"ReadingState(Boiler: \"5\" SafetyFamily.alarm ReadingDirection.low active=0 domain="_s
             + inferred112 + u')',
         .limitText = u"10"_s},
        {.name = "percentage thresholds",
         .cells = {150},
         .steps = {{u"green"_s, rrBase}, {u"orange"_s, 50.0}, {u"red"_s, 75.0}},
         .mode = ThresholdsMode::percentage,
         .min = 0.0,
         .max = 200.0,
         .expected = u"ReadingState(Boiler: \"150\" SafetyFamily.alarm ReadingDirection.high outer active=2 domain="_s
             + rrDomain("0 (DomainEndSource.authored), 200 (DomainEndSource.authored)", 3) + u')',
         .limitText = u"150"_s},
        {.name = "fixed colour over normal steps",
         .cells = {60},
         .steps = {{u"green"_s, rrBase}, {u"green"_s, 50.0}},
         .color = ColorConfig{u"fixed"_s, u"red"_s, {}},
         .expected = u"ReadingState(Boiler: \"60\" SafetyFamily.alarm ReadingDirection.none active=1 domain="_s
             + rrDomain("0 (DomainEndSource.inferred), 62.5 (DomainEndSource.inferred)", 2) + u')'},
        {.name = "continuous colour at the red end",
         .cells = {100},
         .steps = {{u"green"_s, rrBase}, {u"green"_s, 90.0}},
         .min = 0.0,
         .max = 100.0,
         .color = ColorConfig{u"continuous-GrYlRd"_s, {}, {}},
         .expected = u"ReadingState(Boiler: \"100\" SafetyFamily.alarm ReadingDirection.none active=1 domain="_s
             + authored100 + u')'},
        {.name = "continuous colour in the yellow middle",
         .cells = {50},
         .steps = {{u"green"_s, rrBase}, {u"green"_s, 90.0}},
         .min = 0.0,
         .max = 100.0,
         .color = ColorConfig{u"continuous-GrYlRd"_s, {}, {}},
         .expected = u"ReadingState(Boiler: \"50\" SafetyFamily.warning ReadingDirection.none active=0 domain="_s
             + authored100 + u')'},
        {.name = "mapped state with a colour",
         .cells = {1},
         .steps = {{u"green"_s, rrBase}, {u"red"_s, 80.0}},
         .mappings = {onMapping},
         .expected = u"ReadingState(Boiler: \"ON\" SafetyFamily.alarm ReadingDirection.none mapped active=null domain=null)"_s,
         .mappedText = u"ON"_s},
        {.name = "text value, base step only",
         .cells = {u"Running"_s},
         .steps = {{u"green"_s, rrBase}},
         .type = FieldType::string,
         .expected =
             u"ReadingState(Boiler: \"Running\" SafetyFamily.neutral ReadingDirection.none mapped active=null domain=null)"_s,
         .mappedText = u"Running"_s},
        {.name = "text value sits in the base step",
         .cells = {u"Fault"_s},
         .steps = {{u"red"_s, rrBase}, {u"green"_s, 50.0}},
         .type = FieldType::string,
         .expected =
             u"ReadingState(Boiler: \"Fault\" SafetyFamily.alarm ReadingDirection.low mapped active=null domain=null)"_s,
         .limitText = u"50"_s,
         .mappedText = u"Fault"_s},
        {.name = "no value field keeps the panel's scale",
         .steps = {{u"green"_s, rrBase}, {u"red"_s, 80.0}},
         .noValue = u"N/A"_s,
         .noValueField = true,
         .expected = u"ReadingState(Boiler: \"N/A\" SafetyFamily.neutral ReadingDirection.none noData active=null domain="_s
             + rrDomain("0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)", 2) + u')'},
        {.name = "all cells null",
         .cells = {QJsonValue::Null, QJsonValue::Null},
         .steps = {{u"green"_s, rrBase}, {u"red"_s, 80.0}},
         .expected = u"ReadingState(Boiler: \"\" SafetyFamily.neutral ReadingDirection.none noData active=null domain="_s
             + rrDomain("0 (DomainEndSource.inferred), 100 (DomainEndSource.inferred)", 2) + u')'},
        {.name = "all cells null, a null mapping matches",
         .cells = {QJsonValue::Null},
         .steps = {{u"green"_s, rrBase}, {u"red"_s, 80.0}},
         .mappings = {offlineMapping},
         .expected =
             u"ReadingState(Boiler: \"Offline\" SafetyFamily.warning ReadingDirection.none mapped active=null domain=null)"_s,
         .mappedText = u"Offline"_s},
        {.name = "base step only between authored ends",
         .cells = {42},
         .steps = {{u"green"_s, rrBase}},
         .min = 0.0,
         .max = 100.0,
         .expected = u"ReadingState(Boiler: \"42\" SafetyFamily.neutral ReadingDirection.none active=0 domain="_s
             + rrDomain("0 (DomainEndSource.authored), 100 (DomainEndSource.authored)", 1) + u')'},
        {.name = "an override sets the max",
         .cells = {85},
         .steps = {{u"green"_s, rrBase}, {u"red"_s, 80.0}},
         .overrides = {maxOverride},
         .expected = u"ReadingState(Boiler: \"85\" SafetyFamily.alarm ReadingDirection.high active=1 domain="_s
             + rrDomain("0 (DomainEndSource.inferred), 200 (DomainEndSource.authored)", 2) + u')',
         .limitText = u"80"_s},
    };
    for (const RrCase &c : cases) {
        const ReadingState state = rrResolve(c);
        EXPECT_EQ(state.toString().toStdString(), c.expected.toStdString()) << c.name;
        EXPECT_EQ(state.limitText, c.limitText) << c.name;
        EXPECT_EQ(state.mappedText, c.mappedText) << c.name;
        // The state carries its segments a second time beside the domain. They have to agree, and
        // without a domain the list must be empty.
        EXPECT_EQ(state.segments, state.domain ? state.domain->segments : QList<BandSegment>{}) << c.name;
    }
}

TEST(ResolveReadingTest, FieldsBesideTheTextForm)
{
    // Not const, because the second half of the test switches off the value field and resolves the
    // same case again.
    RrCase c{.name = "celsius", .cells = {85}, .steps = {{u"green"_s, rrBase}, {u"red"_s, 80.0}}, .unit = u"celsius"_s};
    const ReadingState state = rrResolve(c, true);
    EXPECT_EQ(state.displayText, u"85"_s);
    // The space belongs to the suffix, so displayText and suffix joined directly give the 85 °C of
    // the first scenario.
    EXPECT_EQ(state.suffix, u" °C"_s);
    EXPECT_EQ(state.prefix, std::nullopt);
    EXPECT_EQ(state.value, 85.0);
    EXPECT_TRUE(state.isStale);
    EXPECT_FALSE(state.noData);

    // The unit is still configured, yet no suffix is expected without a value. The text is empty
    // because the case sets no noValue string.
    c.noValueField = true;
    const ReadingState none = rrResolve(c);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(none.value));
    EXPECT_EQ(none.text, u""_s);
    EXPECT_EQ(none.suffix, std::nullopt);
}

TEST(ResolveReadingTest, EqualityTreatsNaNAsEqual)
{
    // Without a value field both states hold NaN as their value. A plain comparison of doubles
    // would call them different, and equal states must also hash alike.
    const RrCase c{.name = "no value", .noValueField = true};
    const ReadingState a = rrResolve(c);
    const ReadingState b = rrResolve(c);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    ReadingState other = b;
    other.value = 1.0;
    EXPECT_FALSE(a == other);
    // The copy is restored before each change, so every inequality below is caused by one field
    // alone.
    other = b;
    other.segments.append(BandSegment{0, 1, SafetyFamily::neutral, u"green"_s, QColor(Qt::green), 0});
    EXPECT_FALSE(a == other);
    EXPECT_EQ(qHash(a), qHash(other));  // segments are not hashed
    other = b;
    other.limitText = u"10"_s;
    EXPECT_FALSE(a == other);
}

TEST(ResolveReadingTest, DirectionAndLimit)
{
    const auto n = SafetyFamily::neutral;
    const auto w = SafetyFamily::warning;
    const auto a = SafetyFamily::alarm;
    // Each row gives the band families from low to high, the index of the band to judge, and the
    // side expected. The side points away from the one normal band: in alarm, warning, normal,
    // index 0 is low. The flag is true only for an alarm with a warning band between it and
    // normal, so index 1 of the five-band row is low but not outer.
    const struct {
        QList<SafetyFamily> families;
        qsizetype t;
        ReadingSide expected;
    } sides[] = {
        {{n, w, a}, 1, {ReadingDirection::high, false}},
        {{n, w, a}, 2, {ReadingDirection::high, true}},
        {{a, w, n}, 0, {ReadingDirection::low, true}},
        {{a, w, n, w, a}, 1, {ReadingDirection::low, false}},
        {{a, n, w, n, a}, 2, {ReadingDirection::none, false}},  // between two normal bands
        {{w, a}, 1, {ReadingDirection::none, false}},           // no normal band at all
    };
    for (const auto &s : sides)
        EXPECT_EQ(directionOf(s.families, s.t), s.expected) << s.t;

    const QList<ThresholdStep> sorted{{u"red"_s, rrBase}, {u"green"_s, 10.0}, {u"red"_s, 90.0}};
    const BandDomain domain{0, 200, DomainEndSource::authored, DomainEndSource::authored, {}};
    // On the high side the limit is the start of the step itself, here 90 for index 2.
    EXPECT_EQ(detail::limitFor(sorted, 2, ReadingDirection::high, {}, false), 90.0);
    // On the low side it is the start of the next step up, because that is where the value would
    // leave the band: index 0 gives 10.
    EXPECT_EQ(detail::limitFor(sorted, 0, ReadingDirection::low, {}, false), 10.0);
    EXPECT_EQ(detail::limitFor(sorted, 2, ReadingDirection::low, {}, false), std::nullopt);  // no step above
    EXPECT_EQ(detail::limitFor(sorted, 0, ReadingDirection::high, {}, false), std::nullopt);  // base step
    EXPECT_EQ(detail::limitFor(sorted, 1, ReadingDirection::none, {}, false), std::nullopt);
    // With the last argument true, steps are percentages of the domain: 90 percent of 0 to 200 is
    // 180.
    EXPECT_EQ(detail::limitFor(sorted, 2, ReadingDirection::high, domain, true), 180.0);
    // A percentage cannot be turned into a value without a domain, so no limit results.
    EXPECT_EQ(detail::limitFor(sorted, 2, ReadingDirection::high, {}, true), std::nullopt);
}

TEST(ResolveReadingTest, ColourResolution)
{
    const KorvoGrafanaTheme theme = rrTheme();
    const ds::FernloColors &colors = themeColors(theme);
    // Comparing rgba() checks the 8-bit channels only. QColor's own equality also looks at the
    // colour spec and the 16-bit components.
    EXPECT_EQ(resolveName(colors, theme, u"red"_s).rgba(), colors.critical.rgba());
    // An unknown name falls back to the secondary text colour and does not yield an invalid
    // colour.
    EXPECT_EQ(resolveName(colors, theme, u"not a colour"_s).rgba(), colors.textSecondary.rgba());
    EXPECT_EQ(familyOfName(colors, theme, u"red"_s), SafetyFamily::alarm);
    EXPECT_EQ(familyOfName(colors, theme, u"semi-dark-orange"_s), SafetyFamily::warning);
    // A literal has no name to judge, so its hue of about 113 degrees, a green, decides.
    EXPECT_EQ(familyOfName(colors, theme, u"#73BF69"_s), SafetyFamily::neutral);
    EXPECT_EQ(toString(ReadingDirection::low), u"ReadingDirection.low"_s);
}

} // namespace
} // namespace korvo
