/*
 * Checks, without a window, how a bar gauge panel's options and frames turn into bars and
 * instrument rows. Small helpers build a panel from JSON snippets and frames with a chosen number
 * of numeric fields, whose values make each expected reduction easy to work out. The tests go from
 * reading single options, through barValues and the merging of field defaults, to the static
 * BargaugePanel functions behind the instrument form. Both paths must apply the same calculation
 * order and limit, so several tests run on the same panels and frames.
 */
#include "rendering/panels/bargauge/bargaugepanel.h"
#include "rendering/panels/bargauge/bargaugevalues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;
using namespace bargauge;

// Leaving out fieldConfig altogether differs from passing empty defaults: without it the panel
// yields no bars, as a later test shows. Text that isn't valid JSON turns into an empty object
// without an error, so a typo in a snippet looks like missing options.
Panel bgvtPanel(const QString &optionsJson, const QString &defaultsJson = u"{}"_s, bool withFieldConfig = true)
{
    QJsonObject json{{u"type"_s, u"bargauge"_s}, {u"id"_s, 3}, {u"title"_s, u"Pumps"_s},
                     {u"gridPos"_s, QJsonObject{{u"h"_s, 6}, {u"w"_s, 8}, {u"x"_s, 0}, {u"y"_s, 0}}}};
    json.insert(u"options"_s, QJsonDocument::fromJson(optionsJson.toUtf8()).object());
    if (withFieldConfig) {
        json.insert(u"fieldConfig"_s,
                    QJsonObject{{u"defaults"_s, QJsonDocument::fromJson(defaultsJson.toUtf8()).object()},
                                {u"overrides"_s, QJsonArray()}});
    }
    return Panel::fromJson(json);
}

Field bgvtField(const QString &name, QList<double> values)
{
    FieldValues cells;
    for (const double v : values)
        cells.appendNumber(v);
    return Field(name, FieldType::number, cells);
}

// Number field n holds n and then 10n, so f1 is {1, 10} and f2 is {2, 20}: the minimum comes
// first, and the maximum is also the last value. The time and text columns are there to prove that
// only number fields become bars.
QList<DataFrame> bgvtFrames(int numberFields)
{
    FieldValues times(true);
    times.appendNumber(1000);
    times.appendNumber(2000);
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    FieldValues texts;
    texts.appendString(u"a"_s);
    texts.appendString(u"b"_s);
    fields.append(Field(u"state"_s, FieldType::string, texts));
    for (int i = 0; i < numberFields; ++i)
        fields.append(bgvtField(u"f%1"_s.arg(i + 1), {double(i + 1), double(10 * (i + 1))}));
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

// Initialised at namespace scope, before any test body runs, so it can't depend on a fixture. The
// tests only read it.
const KorvoGrafanaTheme bgvtTheme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);

// The issue's table: limits that are no whole number >= 1 fall back to 25.
TEST(BargaugeOptionsTest, LimitAndOrderTable)
{
    // Each limit is pasted into the JSON unquoted, so the string case brings its own quotes. A
    // fraction is cut, 2.7 giving 2, and a huge number is capped at 1000000000, which still fits
    // an int; zero, negative and non-numeric entries give the default of 25.
    const struct {
        const char *limit;
        int expected;
    } cases[] = {{"0", 25}, {"-1", 25}, {"\"x\"", 25}, {"2.7", 2}, {"1", 1}, {"null", 25}, {"true", 25},
                 {"1e300", 1000000000}};
    for (const auto &c : cases) {
        const Panel panel = bgvtPanel(u"{\"reduceOptions\": {\"limit\": %1}}"_s.arg(QString::fromUtf8(c.limit)));
        EXPECT_EQ(limitOf(panel), c.expected) << c.limit;
    }
    EXPECT_EQ(limitOf(bgvtPanel(u"{}"_s)), 25);
    // A reduceOptions that isn't an object is treated like a missing one.
    EXPECT_EQ(limitOf(bgvtPanel(u"{\"reduceOptions\": 4}"_s)), 25);
}

TEST(BargaugeOptionsTest, CalcIdsKeepKnownOnesInOrder)
{
    // The unknown name avg and the number 3 are dropped one by one, and the rest keep their order.
    EXPECT_EQ(calcIds(bgvtPanel(u"{\"reduceOptions\": {\"calcs\": [\"max\", \"avg\", 3, \"min\"]}}"_s)),
              (QStringList{u"max"_s, u"min"_s}));
    // When no entry is left, or calcs isn't an array as in the next check, the result is
    // lastNotNull alone, so there is at least one calculation to run.
    EXPECT_EQ(calcIds(bgvtPanel(u"{\"reduceOptions\": {\"calcs\": [\"avg\", \"total\"]}}"_s)),
              QStringList{u"lastNotNull"_s});
    EXPECT_EQ(calcIds(bgvtPanel(u"{\"reduceOptions\": {\"calcs\": \"max\"}}"_s)), QStringList{u"lastNotNull"_s});
    // There is no automatic choice by shape here: auto means horizontal.
    EXPECT_EQ(orientationOf(bgvtPanel(u"{\"orientation\": \"auto\"}"_s)), BarOrientation::horizontal);
    EXPECT_EQ(orientationOf(bgvtPanel(u"{\"orientation\": \"vertical\"}"_s)), BarOrientation::vertical);
    EXPECT_EQ(gapOf(bgvtPanel(u"{\"displayMode\": \"lcd\"}"_s)), 2.0);
    EXPECT_EQ(gapOf(bgvtPanel(u"{\"displayMode\": \"gradient\"}"_s)), 10.0);
}

// All calculations of one field come before the next field. The limit counts finished bars, not
// fields, so it can cut a field's set short.
TEST(BargaugeValuesTest, FieldMajorOrderUpToTheLimit)
{
    const Panel panel = bgvtPanel(u"{\"reduceOptions\": {\"calcs\": [\"max\", \"min\"]}}"_s);
    const QList<BarValue> values = barValues(panel, bgvtFrames(2), bgvtTheme);
    ASSERT_EQ(values.size(), 4);
    const QList<double> numbers{values[0].value.numeric, values[1].value.numeric, values[2].value.numeric,
                                values[3].value.numeric};
    // f1 is {1, 10} and f2 is {2, 20}, so max then min for each gives 10, 1, 20, 2.
    EXPECT_EQ(numbers, (QList<double>{10, 1, 20, 2}));
    EXPECT_EQ(values[0].title, u"f1"_s);
    EXPECT_EQ(values[2].title, u"f2"_s);

    const Panel limited = bgvtPanel(u"{\"reduceOptions\": {\"calcs\": [\"max\", \"min\"], \"limit\": 3}}"_s);
    // Two fields times two calculations make four bars; a limit of 3 drops the last, the minimum
    // of f2.
    EXPECT_EQ(barValues(limited, bgvtFrames(2), bgvtTheme).size(), 3);

    // The instrument side counts the same pairs.
    const auto bars = BargaugePanel::instrumentBars(limited, bgvtFrames(2));
    ASSERT_EQ(bars.size(), 3);
    // With the same cut the pairs are max of f1, min of f1 and max of f2, so index 1 is still f1
    // and index 2 starts f2.
    EXPECT_EQ(bars[1].first, u"min"_s);
    EXPECT_EQ(bars[2].second.name(), u"f2"_s);
}

TEST(BargaugeValuesTest, UnknownCalcsReduceWithLastNotNull)
{
    const Panel panel = bgvtPanel(u"{\"reduceOptions\": {\"calcs\": [\"avg\"]}}"_s);
    const QList<BarValue> values = barValues(panel, bgvtFrames(2), bgvtTheme);
    ASSERT_EQ(values.size(), 2);
    // The last values 10 and 20 show that the fallback calculation really ran and that the fields
    // weren't skipped.
    EXPECT_EQ(values[0].value.numeric, 10);
    EXPECT_EQ(values[1].value.numeric, 20);
}

// A single bar has no title of its own, since a field name would add nothing to the panel title; a
// configured displayName still wins.
TEST(BargaugeValuesTest, ALoneBarIsUntitledUnlessThePanelNamesIt)
{
    const QList<BarValue> lone = barValues(bgvtPanel(u"{}"_s), bgvtFrames(1), bgvtTheme);
    ASSERT_EQ(lone.size(), 1);
    EXPECT_FALSE(lone[0].title.has_value());

    const QList<BarValue> named =
        barValues(bgvtPanel(u"{}"_s, u"{\"displayName\": \"Flow\"}"_s), bgvtFrames(1), bgvtTheme);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].title, u"Flow"_s);

    // Two empty results with different causes: a panel without fieldConfig, even with two number
    // fields, and frames that hold only time and text.
    EXPECT_TRUE(barValues(bgvtPanel(u"{}"_s, u"{}"_s, false), bgvtFrames(2), bgvtTheme).isEmpty());
    EXPECT_TRUE(barValues(bgvtPanel(u"{}"_s), bgvtFrames(0), bgvtTheme).isEmpty());
}

// Settings merge one at a time: a value set on the field replaces the panel's, and an unset one
// lets the panel's through.
TEST(BargaugeValuesTest, MergeTakesTheFieldsSettingsOverThePanels)
{
    FieldConfigDefaults panel;
    panel.unit = u"bar"_s;
    panel.min = 0;
    panel.max = 10;
    panel.custom = QJsonObject{{u"a"_s, 1}, {u"b"_s, 2}};
    FieldConfigDefaults field;
    field.max = 5;
    field.custom = QJsonObject{{u"b"_s, 3}};
    const FieldConfigDefaults merged = mergeDefaults(field, panel);
    EXPECT_EQ(merged.unit, u"bar"_s);
    EXPECT_EQ(merged.min, 0.0);
    EXPECT_EQ(merged.max, 5.0);
    // Custom settings merge key by key and not as a whole, so a survives from the panel while the
    // field's 3 replaces the panel's 2 for b.
    EXPECT_EQ(merged.custom, (QJsonObject{{u"a"_s, 1}, {u"b"_s, 3}}));
    EXPECT_EQ(mergeDefaults(std::nullopt, panel), panel);
    // With nothing set on either side custom stays unset and doesn't become an empty object, which
    // would make the result unequal to untouched defaults.
    EXPECT_FALSE(mergeDefaults(FieldConfigDefaults{}, FieldConfigDefaults{}).custom.has_value());
}

// The instrument form reserves one row even where barValues returns nothing, so a panel without
// config or data still has something to show. Forty fields stop at the default limit of 25.
TEST(BargaugeInstrumentTest, RowCountIsAtLeastOneAndAtMostTheLimit)
{
    EXPECT_EQ(BargaugePanel::instrumentRowCount(bgvtPanel(u"{}"_s, u"{}"_s, false), bgvtFrames(3)), 1);
    EXPECT_EQ(BargaugePanel::instrumentRowCount(bgvtPanel(u"{}"_s), bgvtFrames(0)), 1);
    EXPECT_EQ(BargaugePanel::instrumentRowCount(bgvtPanel(u"{}"_s), bgvtFrames(40)), 25);
    EXPECT_EQ(BargaugePanel::instrumentRowCount(bgvtPanel(u"{}"_s), bgvtFrames(3)), 3);
}

// Narrows a panel to one calculation by replacing only calcs. The limit, options outside
// reduceOptions and the title must survive the copy.
TEST(BargaugeInstrumentTest, PerCalcPanelKeepsOtherReduceOptions)
{
    const Panel panel = bgvtPanel(u"{\"reduceOptions\": {\"calcs\": [\"max\", \"min\"], \"limit\": 3}, \"x\": 1}"_s);
    const Panel copy = BargaugePanel::perCalcPanel(panel, u"min"_s);
    const QJsonObject reduce = copy.options.value(u"reduceOptions"_s).toObject();
    EXPECT_EQ(reduce.value(u"calcs"_s).toArray(), QJsonArray{u"min"_s});
    EXPECT_EQ(reduce.value(u"limit"_s).toInt(), 3);
    EXPECT_EQ(copy.options.value(u"x"_s).toInt(), 1);
    EXPECT_EQ(copy.title, panel.title);
    // A reduceOptions of the wrong type is replaced by a fresh object that holds just the
    // calculation.
    const Panel odd = BargaugePanel::perCalcPanel(bgvtPanel(u"{\"reduceOptions\": 7}"_s), u"sum"_s);
    EXPECT_EQ(odd.options.value(u"reduceOptions"_s).toObject(),
              (QJsonObject{{u"calcs"_s, QJsonArray{u"sum"_s}}}));
}

TEST(BargaugeInstrumentTest, TooltipSharesACommonRangeOrListsEachField)
{
    const QString thresholds =
        uR"({"min": 0, "max": 100, "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 80}]}})"_s;
    const Panel same = bgvtPanel(u"{}"_s, thresholds);
    const auto colors = ds::FernloColors::dark();
    const QList<BargaugeInstrumentRow> rows =
        BargaugePanel::instrumentRows(colors, same, bgvtFrames(2), false, bgvtTheme);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].reading.label(), u"f1"_s);
    EXPECT_EQ(rows[1].reading.label(), u"f2"_s);
    ASSERT_FALSE(rows[0].rangeText.isEmpty());
    // Both fields share the panel's thresholds, so their range texts are equal and the tooltip
    // gives that text once, without field names.
    EXPECT_EQ(BargaugePanel::instrumentTooltip(rows, std::nullopt), rows[0].rangeText);

    // Field 2 gets its own thresholds through an override.
    QJsonObject json = same.toJson();
    // Inserting fieldConfig replaces the whole object, so the defaults have to be supplied again
    // next to the new override.
    json.insert(u"fieldConfig"_s,
                QJsonObject{{u"defaults"_s, QJsonDocument::fromJson(thresholds.toUtf8()).object()},
                            {u"overrides"_s,
                             QJsonDocument::fromJson(uR"([{"matcher": {"id": "byName", "options": "f2"}, "properties": [{"id": "thresholds", "value": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 50}]}}, {"id": "displayName", "value": "Pump 2"}]}])"_s.toUtf8())
                                 .array()}});
    const Panel differs = Panel::fromJson(json);
    const QList<BargaugeInstrumentRow> mixed =
        BargaugePanel::instrumentRows(colors, differs, bgvtFrames(2), false, bgvtTheme);
    ASSERT_EQ(mixed.size(), 2);
    EXPECT_EQ(mixed[1].reading.label(), u"Pump 2"_s);
    // Guards the next check: with equal texts the tooltip would take the shared form and the
    // per-field lines would not be tested.
    ASSERT_NE(mixed[0].rangeText, mixed[1].rangeText);
    EXPECT_EQ(BargaugePanel::instrumentTooltip(mixed, std::nullopt),
              u"f1: "_s + mixed[0].rangeText + u"\nPump 2: "_s + mixed[1].rangeText);

    // One bar keeps the panel title; no bars give one neutral row.
    const QList<BargaugeInstrumentRow> one = BargaugePanel::instrumentRows(colors, same, bgvtFrames(1), false, bgvtTheme);
    ASSERT_EQ(one.size(), 1);
    // With one bar the label is the panel's title Pumps and not the field name f1, unlike the
    // two-row case above.
    EXPECT_EQ(one[0].reading.label(), u"Pumps"_s);
    EXPECT_EQ(BargaugePanel::instrumentRows(colors, same, {}, false, bgvtTheme).size(), 1);
}

} // namespace
} // namespace korvo
