/*
 * Exercises the path from a panel's field settings to what a gauge draws: defaults are layered
 * under a field's own configuration, overrides then rewrite single settings, and readers pick the
 * value field, the reducers, the colours and the numeric series. Small builders make one-sample
 * fields, JSON objects and by-name overrides, so a test states just the setting it is about. The
 * tests share no mutable state and can run in any order. Many expectations compare whole fields or
 * configurations, so an unintended change to a neighbouring setting fails as well. Others compare
 * buffer addresses, because merging and overriding must not copy the samples.
 */
#include "grafana_compat/overrides/fieldoverrides.h"

#include "core/json/modelreaderror.h"
#include "design_system/color/csscolor.h"
#include "design_system/color/rgbacolor.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// The field holds the single sample 1.0. FieldValues is told at construction whether it holds
// times, so the flag has to follow the type. Two calls with the same arguments give equal fields,
// which the tests rely on when they compare results with a freshly built field.
Field overridesTestField(const QString &name, FieldType type, std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues values(type == FieldType::time);
    values.appendNumber(1.0);
    return Field(name, type, std::move(values), std::move(config));
}

// Malformed text, or JSON whose top level is not an object, yields an empty object and no error. A
// typo in a literal therefore shows up as missing keys in a comparison, not as a parse failure.
QJsonObject overridesJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The matcher kind can be replaced so that a test can pair a matching field name with a matcher
// that must be ignored.
FieldOverride overridesByName(const QString &name, QList<OverrideProperty> properties, const QString &matcher = u"byName"_s)
{
    return FieldOverride{OverrideMatcher{matcher, name}, std::move(properties)};
}

// The configuration after one override property on a field named "v" that has `config`.
FieldConfigDefaults overridesApplied(const FieldConfigDefaults &config, const QString &id, const QJsonValue &value)
{
    // The field is named "v" and the override targets "v", so the property reaches it whatever its
    // id is.
    const QList<Field> out =
        applyFieldOverrides({overridesTestField(u"v"_s, FieldType::number, config)}, {overridesByName(u"v"_s, {{id, value}})});
    // An empty result list or a field without configuration both come back as empty settings.
    // Tests that must tell "no configuration" from "empty configuration" call applyFieldOverrides
    // directly.
    return out.value(0).config().value_or(FieldConfigDefaults());
}

// The search runs over all frames for a number field first and only then settles for another type.
// In the last case the string sits in frame one and the number in frame two, and the number still
// wins. A time field is not accepted even when nothing else exists.
TEST(FieldOverridesTest, ValueFieldPrefersNumbersThenAnythingButTime)
{
    const Field time = overridesTestField(u"t"_s, FieldType::time);
    const Field text = overridesTestField(u"s"_s, FieldType::string);
    const Field first = overridesTestField(u"a"_s, FieldType::number);
    const Field second = overridesTestField(u"b"_s, FieldType::number);
    const struct {
        const char *label;
        QList<DataFrame> frames;
        std::optional<Field> expected;
    } cases[] = {
        {"time and string", {DataFrame({time, text}, {}, {})}, text},
        {"only time", {DataFrame({time}, {}, {}), DataFrame({time}, {}, {})}, std::nullopt},
        {"no frames", {}, std::nullopt},
        {"first frame's number wins", {DataFrame({time, first}, {}, {}), DataFrame({second}, {}, {})}, first},
        {"a later number beats an earlier string", {DataFrame({time, text}, {}, {}), DataFrame({second}, {}, {})}, second},
    };
    for (const auto &c : cases)
        EXPECT_EQ(valueField(c.frames), c.expected) << c.label;
}

// A setting the field has wins, a setting it lacks comes from the panel, and custom is merged key
// by key. "Has" means the optional is engaged, so 0 and an empty list count as set.
TEST(FieldOverridesTest, WithDefaultsLayersPerSetting)
{
    FieldConfigDefaults panel;
    panel.unit = u"celsius"_s;
    panel.decimals = 2;
    panel.mappings = QList<ValueMapping>{ValueMapping::special({SpecialValueMatch::nullValue, {u"off"_s, {}, {}}})};
    panel.custom = overridesJson(R"({"a": 1, "b": 2})");

    const Field bare = overridesTestField(u"v"_s, FieldType::number);
    // With no panel defaults the field must come back without a configuration, not with an empty
    // one.
    EXPECT_EQ(withDefaults(bare, std::nullopt), bare);
    EXPECT_EQ(withDefaults(bare, panel), bare.copyWith(std::nullopt, std::nullopt, std::nullopt, panel));

    FieldConfigDefaults own;
    // Zero is the interesting value here: a merge that tested for truthiness would fall through to
    // the panel's 2.
    own.decimals = 0;
    own.mappings = QList<ValueMapping>{};
    own.custom = overridesJson(R"({"b": 3})");
    // Traced: unit is missing in the field, so "celsius" comes through; decimals stays 0; custom
    // takes a = 1 from the panel, while the field's b = 3 beats the panel's 2.
    const Field merged = withDefaults(overridesTestField(u"v"_s, FieldType::number, own), panel);
    ASSERT_TRUE(merged.config());
    EXPECT_EQ(merged.name(), u"v"_s);
    EXPECT_EQ(merged.values(), bare.values());
    EXPECT_EQ(merged.config()->unit, u"celsius"_s);
    EXPECT_EQ(merged.config()->decimals, 0);
    EXPECT_EQ(merged.config()->mappings, QList<ValueMapping>{}); // an empty list hides the panel's
    EXPECT_EQ(merged.config()->custom, overridesJson(R"({"a": 1, "b": 3})"));
    // Neither side sets thresholds, so the optional stays empty and is not filled with a default.
    EXPECT_FALSE(merged.config()->thresholds);

    // Here neither side has custom. The comparison below holds only for an engaged optional, so it
    // tells an empty map from an unset one.
    own = {};
    own.unit = u"percent"_s;
    const Field neither = withDefaults(overridesTestField(u"v"_s, FieldType::number, own), FieldConfigDefaults());
    EXPECT_EQ(neither.config()->unit, u"percent"_s);
    EXPECT_EQ(neither.config()->custom, QJsonObject()); // always a map once merged
}

TEST(FieldOverridesTest, EmptyOverrideListGivesTheSameList)
{
    const QList<Field> fields{overridesTestField(u"v"_s, FieldType::number)};
    const QList<Field> out = applyFieldOverrides(fields, {});
    // Checks for the same implicitly shared buffer, which is stronger than equality: a copied list
    // with equal fields would fail.
    EXPECT_TRUE(out.isSharedWith(fields));
}

TEST(FieldOverridesTest, MergedAndOverriddenFieldsShareTheSamples)
{
    FieldValues samples;
    for (int i = 0; i < 1000; ++i)
        samples.appendNumber(i);
    // The frame keeps the original samples alive to the end of the test, so the address taken from
    // it below stays valid for the comparisons.
    const DataFrame frame({Field(u"v"_s, FieldType::number, samples)}, std::nullopt, u"A"_s);
    FieldConfigDefaults panel;
    panel.unit = u"celsius"_s;

    const Field merged = withDefaults(frame.fields()[0], panel);
    const QList<Field> out = applyFieldOverrides({merged}, {overridesByName(u"v"_s, {{u"unit"_s, u"volt"_s}})});
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].config()->unit, u"volt"_s);
    // Addresses are compared because a deep copy would have equal values and pass an ordinary
    // equality check. Both the merged and the overridden field must still point at this buffer.
    const double *cells = frame.fields()[0].values().numbers().data();
    EXPECT_EQ(merged.values().numbers().data(), cells);
    EXPECT_EQ(out[0].values().numbers().data(), cells);
    EXPECT_EQ(out[0].values(), frame.fields()[0].values());
}

TEST(FieldOverridesTest, OnlyByNameOverridesOfTheFieldApplyInOrder)
{
    const Field field = overridesTestField(u"v"_s, FieldType::number);
    const QList<Field> fields{field, overridesTestField(u"w"_s, FieldType::number)};

    // Other matchers, other names and names that are no text leave the fields as they are.
    const QList<FieldOverride> ignored{
        overridesByName(u"v"_s, {{u"unit"_s, u"volt"_s}}, u"byRegexp"_s),
        overridesByName(u"x"_s, {{u"unit"_s, u"volt"_s}}),
        FieldOverride{OverrideMatcher{u"byName"_s, QJsonValue(1)}, {{u"unit"_s, u"volt"_s}}},
        overridesByName(u"v"_s, {}),
    };
    // All four entries are skipped for different reasons: the matcher kind, a name no field has, a
    // number where a name belongs, and an empty property list.
    const QList<Field> untouched = applyFieldOverrides(fields, ignored);
    EXPECT_EQ(untouched, fields);
    // An override that does not apply must not leave an empty configuration behind either.
    EXPECT_FALSE(untouched[0].config());

    // Overrides accumulate on the field. The second one replaces unit, so "volt" becomes "ampere",
    // but decimals = 1 from the first survives because the second does not mention it.
    const QList<Field> out = applyFieldOverrides(
        fields, {overridesByName(u"v"_s, {{u"unit"_s, u"volt"_s}, {u"decimals"_s, 1}}),
                 overridesByName(u"v"_s, {{u"unit"_s, u"ampere"_s}})});
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].config()->unit, u"ampere"_s);
    EXPECT_EQ(out[0].config()->decimals, 1);
    EXPECT_EQ(out[0].values(), field.values());
    EXPECT_EQ(out[1], fields[1]);
}

// Null and a wrong kind differ for simple settings: null clears unit, while the number 5 leaves
// "celsius" in place. Decimals of 1e12 does not fit an int and also leaves the old 3. Color,
// thresholds and mappings are stricter, since a value of the wrong kind clears them.
TEST(FieldOverridesTest, PropertiesReplaceOneSettingEach)
{
    // The base fills the settings under test with values, so that clearing one is visible and
    // differs from never having set it.
    FieldConfigDefaults base;
    base.unit = u"celsius"_s;
    base.decimals = 3;
    base.min = 0;
    base.max = 100;
    base.noValue = u"-"_s;
    base.displayName = u"Temp"_s;
    base.color = ColorConfig{u"fixed"_s, u"red"_s, {}};
    base.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, {}}}};
    base.mappings = QList<ValueMapping>{ValueMapping::special({SpecialValueMatch::nan, {u"n/a"_s, {}, {}}})};
    base.custom = overridesJson(R"({"equipment": "pump", "lane": 2})");

    // The wanted result is the base with one member replaced through a member pointer, compared as
    // a whole. The value is wrapped in an array for the failure message because a QJsonDocument
    // holds only an array or object at the top.
    auto expectChanged = [&](const QString &id, const QJsonValue &value, auto member, const auto &expected) {
        FieldConfigDefaults want = base;
        want.*member = expected;
        EXPECT_EQ(overridesApplied(base, id, value), want) << id.toStdString() << " " << QJsonDocument(QJsonArray{value}).toJson().toStdString();
    };
    using D = FieldConfigDefaults;
    expectChanged(u"unit"_s, u"volt"_s, &D::unit, std::optional<QString>(u"volt"_s));
    expectChanged(u"unit"_s, QJsonValue(), &D::unit, std::optional<QString>());
    expectChanged(u"noValue"_s, QJsonValue(), &D::noValue, std::optional<QString>());
    expectChanged(u"displayName"_s, u"Pump"_s, &D::displayName, std::optional<QString>(u"Pump"_s));
    expectChanged(u"decimals"_s, 2.7, &D::decimals, std::optional<int>(2));
    // Together with 2.7 giving 2, this fixes truncation towards zero; rounding down would give -3
    // and rounding to nearest would also give -3.
    expectChanged(u"decimals"_s, -2.7, &D::decimals, std::optional<int>(-2));
    expectChanged(u"decimals"_s, QJsonValue(), &D::decimals, std::optional<int>());
    expectChanged(u"min"_s, -5.5, &D::min, std::optional<double>(-5.5));
    expectChanged(u"max"_s, QJsonValue(), &D::max, std::optional<double>());
    // Colour and thresholds: an object is read, anything else clears.
    expectChanged(u"color"_s, u"red"_s, &D::color, std::optional<ColorConfig>());
    // Keys absent from the object become empty members and are not taken from the base, so the
    // earlier "red" is gone: the colour is replaced as a whole, not merged.
    expectChanged(u"color"_s, overridesJson(R"({"mode": "continuous-GrYlRd"})"), &D::color,
                  std::optional<ColorConfig>(ColorConfig{u"continuous-GrYlRd"_s, {}, {}}));
    expectChanged(u"thresholds"_s, QJsonValue(), &D::thresholds, std::optional<ThresholdsConfig>());
    // Mappings: the object elements of a list; anything else clears.
    expectChanged(u"mappings"_s, QJsonArray{1, overridesJson(R"({"type": "special", "options": {"match": "null", "result": {"text": "off"}}})")},
                  &D::mappings,
                  std::optional<QList<ValueMapping>>(QList<ValueMapping>{ValueMapping::special({SpecialValueMatch::nullValue, {u"off"_s, {}, {}}})}));
    expectChanged(u"mappings"_s, u"none"_s, &D::mappings, std::optional<QList<ValueMapping>>());
    // custom.<key> replaces that key only; a null is stored, not removed.
    expectChanged(u"custom.equipment"_s, u"valve"_s, &D::custom, std::optional<QJsonObject>(overridesJson(R"({"equipment": "valve", "lane": 2})")));
    // The expected object still has the key "lane" with a null value, and it differs from an
    // object without that key.
    expectChanged(u"custom.lane"_s, QJsonValue(), &D::custom, std::optional<QJsonObject>(overridesJson(R"({"equipment": "pump", "lane": null})")));
    // Wrong kinds leave the setting as it was; unknown ids and case changes do nothing.
    for (const auto &[id, value] : QList<std::pair<QString, QJsonValue>>{
             {u"unit"_s, 5}, {u"displayName"_s, true}, {u"min"_s, u"3"_s}, {u"max"_s, QJsonArray{1}},
             {u"decimals"_s, u"2.5"_s}, {u"decimals"_s, 1e12}, {u"Unit"_s, u"volt"_s}, {u"links"_s, u"x"_s}})
        EXPECT_EQ(overridesApplied(base, id, value), base) << id.toStdString();

    // A field without settings starts from an empty configuration.
    FieldConfigDefaults fromNothing;
    // Only custom is set in the expected configuration, so the override must not fill in any other
    // setting on the way.
    fromNothing.custom = overridesJson(R"({"equipment": "fan"})");
    const QList<Field> fresh = applyFieldOverrides({overridesTestField(u"v"_s, FieldType::number)},
                                                   {overridesByName(u"v"_s, {{u"custom.equipment"_s, u"fan"_s}})});
    EXPECT_EQ(fresh[0].config(), fromNothing);
}

TEST(FieldOverridesTest, BadOverrideValuesReachTheCaller)
{
    const QList<Field> fields{overridesTestField(u"v"_s, FieldType::number)};
    // An element that is an object but has an unknown type raises an error, whereas an element
    // that is no object, such as the 1 in the mappings case above, is just skipped.
    const QJsonArray unknownType{overridesJson(R"({"type": "median", "options": {}})")};
    EXPECT_THROW((void)applyFieldOverrides(fields, {overridesByName(u"v"_s, {{u"mappings"_s, unknownType}})}), JsonReadError);
    // An empty object is still an object, so it goes to the colour reader and fails there; a plain
    // text would have cleared the colour without an error.
    EXPECT_THROW((void)applyFieldOverrides(fields, {overridesByName(u"v"_s, {{u"color"_s, QJsonObject()}})}), ModelReadError);
}

// Entries that are no text or no known id are dropped, and the rest keep their order: [3, "Max",
// "max", null, "last"] leaves max and last. When nothing usable remains, for whatever reason, the
// result is lastNotNull, so callers get a list that is not empty in these cases.
TEST(FieldOverridesTest, PanelReducersReadTheCalcs)
{
    const QList<ReducerID> fallback{ReducerID::lastNotNull};
    const struct {
        const char *options;
        QList<ReducerID> expected;
    } cases[] = {
        {R"({"reduceOptions": {"calcs": ["avg", "total"]}})", {ReducerID::mean, ReducerID::sum}},
        {R"({"reduceOptions": {"calcs": ["median"]}})", fallback},
        {R"({})", fallback},
        {R"({"reduceOptions": null})", fallback},
        {R"({"reduceOptions": {"calcs": "max"}})", fallback},
        {R"({"reduceOptions": {"calcs": []}})", fallback},
        {R"({"reduceOptions": {"calcs": [3, "Max", "max", null, "last"]}})", {ReducerID::max, ReducerID::last}},
    };
    for (const auto &c : cases) {
        Panel panel;
        panel.options = overridesJson(c.options);
        EXPECT_EQ(panelReducers(panel), c.expected) << c.options;
    }

    // Ids match exactly, including case. "avg" and "total" are second spellings of mean and sum.
    const std::pair<const char *, std::optional<ReducerID>> ids[] = {
        {"lastNotNull", ReducerID::lastNotNull}, {"last", ReducerID::last}, {"mean", ReducerID::mean},
        {"avg", ReducerID::mean}, {"max", ReducerID::max}, {"min", ReducerID::min}, {"sum", ReducerID::sum},
        {"total", ReducerID::sum}, {"Mean", std::nullopt}, {"median", std::nullopt}, {"", std::nullopt},
    };
    for (const auto &[id, expected] : ids)
        EXPECT_EQ(reducerFromId(QString::fromLatin1(id)), expected) << id;
}

TEST(FieldOverridesTest, ParsesDisplayColours)
{
    const struct {
        const char *text;
        std::optional<QRgb> expected; // ARGB
    } cases[] = {
        {"#FF0000", 0xFFFF0000},
        {"#FF000080", 0x80FF0000}, // alpha last, as CSS reads it
        {"#80FF0000", 0x0080FF00},
        {"  #00ff00\t", 0xFF00FF00},
        {"#F00", std::nullopt},
        {"#12345", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF0000FF00", std::nullopt},
        {"rgba(255, 0, 0, 0.5)", 0x80FF0000},
        {"rgb(300, -5, 10)", 0xFFFF000A},
        {"rgb(1, 2, 3, x)", 0xFF010203},
        {"rgba(1, 2, 3, 0)", 0x00010203},
        {"rgba(1, 2, 3, 7)", 0xFF010203},
        {"rgba(1, 2, 3, -1)", 0x00010203},
        {"rgba(1, 2, 3, nan)", 0xFF010203},
        {"rgba(1, 2, 3, 1e400)", 0xFF010203},
        {"rgba(1, 2, 3, -inf)", 0x00010203},
        {"rgb(+1,2 ,3)", 0xFF010203},
        {"rgb(10.5, 0, 0)", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
        {"rgb(1, 2, 3", std::nullopt},
        {"rgb)1, 2, 3(", std::nullopt},
        {"RGB(1, 2, 3)", std::nullopt},
        {"red", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<ds::Rgba> color = parseDisplayColor(QString::fromLatin1(c.text));
        // Both sides must agree on having a colour before the expected value is dereferenced, and
        // ASSERT ends the test at the first mismatch.
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.text;
        if (color) {
            EXPECT_EQ(color->argb(), *c.expected) << c.text;
        }
    }
    // Alpha 128 is exactly 128/255.
    EXPECT_FLOAT_EQ(ds::toQColor(*parseDisplayColor(u"#FF000080"_s)).alphaF(), 128.0f / 255.0f);
    // The shared reader takes the text as it is.
    EXPECT_FALSE(ds::parseCssHexColor(u" #FF0000"));
    // Hex digits may mix upper and lower case, and six digits without alpha read as opaque.
    // Trimming, as in the "  #00ff00\t" case, is therefore done by parseDisplayColor and not here.
    EXPECT_EQ(ds::parseCssHexColor(u"#0a0B0c")->rgba(), 0xFF0A0B0Cu);
}

// The kind of each cell decides, not the field's declared type: the mixed field is a string field
// and still gives a series. Null, text, boolean and NaN cells are dropped, while infinities stay.
TEST(FieldOverridesTest, NumericSeriesKeepsRealNumbers)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    FieldValues mixed;
    mixed.appendNumber(1);
    mixed.appendNull();
    mixed.appendString(u"a"_s);
    mixed.appendNumber(nan);
    mixed.appendBoolean(true);
    mixed.appendNumber(-inf);
    mixed.appendNumber(2.5);
    EXPECT_EQ(numericSeries(Field(u"v"_s, FieldType::string, mixed)), (QList<double>{1, -inf, 2.5}));

    FieldValues single;
    single.appendNumber(5);
    single.appendNull();
    // One number left after filtering is no series; the two-number time field below is enough.
    EXPECT_EQ(numericSeries(Field(u"v"_s, FieldType::number, single)), std::nullopt);

    FieldValues times(true);
    times.appendNumber(1000);
    times.appendNumber(1500.5);
    EXPECT_EQ(numericSeries(Field(u"t"_s, FieldType::time, times)), (QList<double>{1000, 1500.5}));
}

} // namespace
} // namespace korvo
