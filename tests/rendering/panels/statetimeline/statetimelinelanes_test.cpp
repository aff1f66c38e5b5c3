/*
 * Checks how a data frame and a panel become the lanes of a state timeline. Helpers build fields
 * from JSON cells or plain doubles and panels from JSON text; lanesOf passes them to
 * buildStateTimelineLanes, and spansOf cuts a lane down to its from and to times for comparing.
 * Other tests call the sorting, colour, option, palette and defaults functions directly, and some
 * of these are then checked again through a built lane. The tests share no state that changes, so
 * their order does not matter.
 */
#include "rendering/panels/statetimeline/statetimelinelanes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// NaN compares unequal to everything, itself included, so both sorting and merging need a rule of
// their own for it.
constexpr double kLanesNaN = std::numeric_limits<double>::quiet_NaN();

// A field of the given cells: numbers, texts, flags or nulls.
Field lanesField(const QString &name, FieldType type, const QList<QJsonValue> &cells,
                 std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues values(type == FieldType::time);
    for (const QJsonValue &cell : cells) {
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

// Sends each double through appendNumber, so a NaN arrives as a number and not as a null, a
// difference the merging tests need.
Field lanesNumbers(const QString &name, FieldType type, const QList<double> &numbers)
{
    FieldValues values(type == FieldType::time);
    for (const double x : numbers)
        values.appendNumber(x);
    return Field(name, type, values);
}

// A panel of the given JSON, with the keys every panel has filled in.
Panel lanesPanel(const char *json)
{
    // Text that does not parse gives an empty object, so a slip in a test's JSON shows up as a
    // panel with just the keys below.
    QJsonObject o = QJsonDocument::fromJson(json).object();
    if (!o.contains(u"type"_s))
        o.insert(u"type"_s, u"state-timeline"_s);
    if (!o.contains(u"id"_s))
        o.insert(u"id"_s, 1);
    if (!o.contains(u"gridPos"_s))
        o.insert(u"gridPos"_s, QJsonObject{{u"h"_s, 5}, {u"w"_s, 24}, {u"x"_s, 0}, {u"y"_s, 0}});
    return Panel::fromJson(o);
}

// A panel whose states 0, 1, 2, 3 map to texts and colours.
constexpr const char *kLanesMappedPanel = R"({
  "type": "state-timeline", "id": 25, "title": "Filter state",
  "fieldConfig": {"defaults": {
    "mappings": [{"type": "value", "options": {
      "0": {"text": "Standby", "color": "#8A8A8A", "index": 0},
      "1": {"text": "Filtering", "color": "#00C000", "index": 1},
      "2": {"text": "Backwash", "color": "#FFC53D", "index": 2},
      "3": {"text": "Fault", "color": "#D63528", "index": 3},
      "9": {"text": "Unknown", "index": 4}}}],
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}]}},
    "overrides": []},
  "options": {}
})";

KorvoGrafanaTheme lanesTheme()
{
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

// By default the last state runs to 60, equal neighbours merge and mapped colours stay as they
// are. Theme and palette are both the dark ones, so tests can compare with
// ds::FernloColors::dark().
QList<StateTimelineLane> lanesOf(const DataFrame &frame, const Panel &panel, double windowEnd = 60,
                                 bool merge = true, bool instrument = false)
{
    return buildStateTimelineLanes(frame, panel, lanesTheme(), windowEnd, merge, ds::FernloColors::dark(),
                                   instrument);
}

QList<std::pair<double, double>> spansOf(const StateTimelineLane &lane)
{
    QList<std::pair<double, double>> spans;
    for (const StateTimelineSegment &s : lane.segments)
        spans.append({s.from, s.to});
    return spans;
}

using Spans = QList<std::pair<double, double>>;

// A state lasts from its sample to the next one, and the last state to the end of the window. With
// merging, the values 0, 0, 1, 1, 0 leave three segments that start where the value changes, at 0,
// 20 and 40; without it each of the five samples keeps its own.
TEST(StateTimelineLanes, MergesRunsOfEqualValuesUnlessTurnedOff)
{
    struct Case {
        const char *name;
        QList<QJsonValue> times;
        QList<QJsonValue> values;
        double windowEnd;
        bool merge;
        Spans spans;
    };
    // A sample whose time cannot be read goes together with its value: with "soon" dropped, state
    // 0 runs on to 20 and value 1 is not seen. Times beyond the last value are ignored, so in the
    // last case state 2 runs from 10 to 60 and does not stop at 20. When the window ends before
    // the last sample, that sample gets the empty span 20 to 20 rather than one running backwards
    // to 15.
    const QList<Case> cases{
        {"merged", {0, 10, 20, 30, 40}, {0, 0, 1, 1, 0}, 60, true, {{0, 20}, {20, 40}, {40, 60}}},
        {"unmerged", {0, 10, 20, 30, 40}, {0, 0, 1, 1, 0}, 60, false, {{0, 10}, {10, 20}, {20, 30}, {30, 40}, {40, 60}}},
        {"window ends before the last sample", {0, 10, 20}, {0, 1, 2}, 15, true, {{0, 10}, {10, 20}, {20, 20}}},
        {"time texts of digits", {u"0"_s, u"10"_s, u"20"_s}, {0, 1, 1}, 60, true, {{0, 10}, {10, 60}}},
        {"a time text that is no number drops its sample", {0, u"soon"_s, 20}, {0, 1, 2}, 60, true, {{0, 20}, {20, 60}}},
        {"a null time drops its sample", {0, QJsonValue(), 20}, {0, 1, 2}, 60, true, {{0, 20}, {20, 60}}},
        {"texts and flags merge by value", {0, 10, 20, 30}, {u"on"_s, u"on"_s, true, true}, 60, true, {{0, 20}, {20, 60}}},
        {"null merges with null only", {0, 10, 20, 30}, {QJsonValue(), QJsonValue(), 0, 0}, 60, true, {{0, 20}, {20, 60}}},
        {"more times than values", {0, 10, 20, 30}, {1, 2}, 60, true, {{0, 10}, {10, 60}}},
    };
    for (const Case &c : cases) {
        const DataFrame frame({lanesField(u"time"_s, FieldType::time, c.times),
                               lanesField(u"state"_s, FieldType::number, c.values)},
                              std::nullopt, std::nullopt);
        const QList<StateTimelineLane> lanes = lanesOf(frame, Panel(), c.windowEnd, c.merge);
        ASSERT_EQ(lanes.size(), 1) << c.name;
        EXPECT_EQ(spansOf(lanes[0]), c.spans) << c.name;
    }
}

// Plain equality would split the first two samples, as NaN is not equal to NaN. They must join
// into 0 to 20, while the NaN at 30 stays apart because the 1 lies between.
TEST(StateTimelineLanes, NaNStatesMergeWithEachOtherOnly)
{
    const DataFrame frame({lanesNumbers(u"time"_s, FieldType::time, {0, 10, 20, 30}),
                           lanesNumbers(u"state"_s, FieldType::number, {kLanesNaN, kLanesNaN, 1, kLanesNaN})},
                          std::nullopt, std::nullopt);
    EXPECT_EQ(spansOf(lanesOf(frame, Panel())[0]), (Spans{{0, 20}, {20, 30}, {30, 60}}));
}

TEST(StateTimelineLanes, SortsOutOfOrderTimesKeepingEqualTimesInSampleOrder)
{
    // The result lists sample indices. The numbers around the NaN already rise, so the order is
    // left alone and the NaN keeps its place.
    EXPECT_EQ(timeOrder({0, 10, kLanesNaN, 20}), (QList<qsizetype>{0, 1, 2, 3}));
    EXPECT_EQ(timeOrder({30, 10, 20, 10}), (QList<qsizetype>{1, 3, 2, 0}));
    // Once a sort is needed, NaN times go to the end.
    EXPECT_EQ(timeOrder({kLanesNaN, 20, 10}), (QList<qsizetype>{2, 1, 0}));
    // A NaN between two numbers that go backwards does not hide the disorder.
    EXPECT_EQ(timeOrder({50, kLanesNaN, 30}), (QList<qsizetype>{2, 0, 1}));

    // The states are numbered in the order they should come out. Both samples at 10 survive: state
    // 1 gets the empty span 10 to 10 and state 2 runs on to 20. The texts show that values move
    // along with their times.
    const DataFrame frame({lanesNumbers(u"time"_s, FieldType::time, {30, 10, 20, 10}),
                           lanesNumbers(u"state"_s, FieldType::number, {4, 1, 3, 2})},
                          std::nullopt, std::nullopt);
    const StateTimelineLane lane = lanesOf(frame, Panel())[0];
    EXPECT_EQ(spansOf(lane), (Spans{{10, 10}, {10, 20}, {20, 30}, {30, 60}}));
    QStringList texts;
    for (const StateTimelineSegment &s : lane.segments)
        texts.append(s.text);
    EXPECT_EQ(texts, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
}

TEST(StateTimelineLanes, ReadsStateColoursWithAlphaLast)
{
    struct Case {
        const char *text;
        std::optional<QColor> color;
    };
    // Surrounding spaces are ignored and rgb parts are clamped, so 300 becomes 255 and -4 becomes
    // 0. An alpha of 0.5 gives 127.5, rounded to 128, and an alpha that is no number counts as
    // opaque. A colour name, five hex digits, a bad digit, a missing part or a missing closing
    // bracket gives no colour.
    const QList<Case> cases{
        {"#0f0", QColor(0, 255, 0)},
        {"#00FF00", QColor(0, 255, 0)},
        {" #00ff00ff ", QColor(0, 255, 0)},
        // Eight digits are #RRGGBBAA here as everywhere in the app.
        {"#FF00FF00", QColor(255, 0, 255, 0)},
        {"#00FF0080", QColor(0, 255, 0, 128)},
        {"rgba(0, 255, 0, 0.5)", QColor(0, 255, 0, 128)},
        {"rgb(0,255,0)", QColor(0, 255, 0)},
        {"rgb(300, -4, 0)", QColor(255, 0, 0)},
        {"rgba(1, 2, 3, high)", QColor(1, 2, 3, 255)},
        {"green", std::nullopt},
        {"#00FF0", std::nullopt},
        {"#0g0", std::nullopt},
        {"rgb(1, 2)", std::nullopt},
        {"rgb(1, 2, 3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases) {
        // QColor's own parser would read "#FF00FF00" as #AARRGGBB, an opaque green; here it must
        // give a magenta with alpha 0.
        const std::optional<QColor> got = parseStateColor(QString::fromUtf8(c.text));
        ASSERT_EQ(got.has_value(), c.color.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->rgba(), c.color->rgba()) << c.text;
        }
    }
}

TEST(StateTimelineLanes, ReadsOptionsLeniently)
{
    struct Case {
        const char *options;
        double rowHeight;
        bool showValue;
        bool merge;
    };
    // Row heights are held to 0.1 to 1.0, so 5 becomes 1.0 and both 0 and -3 become 0.1. Only the
    // exact text "never" hides the values among these cases; "Never" leaves them shown. A
    // mergeValues of 0 or "false" is not a JSON false, so merging stays on.
    const QList<Case> cases{
        {R"({})", 0.8, true, true},
        {R"({"rowHeight": 0.5, "showValue": "never", "mergeValues": false})", 0.5, false, false},
        {R"({"rowHeight": 5, "showValue": "always"})", 1.0, true, true},
        {R"({"rowHeight": 0})", 0.1, true, true},
        {R"({"rowHeight": -3})", 0.1, true, true},
        // Wrong types count as absent.
        {R"({"rowHeight": "0.5", "showValue": false, "mergeValues": "false"})", 0.8, true, true},
        {R"({"rowHeight": null, "showValue": ["never"], "mergeValues": 0})", 0.8, true, true},
        {R"({"showValue": "Never"})", 0.8, true, true},
    };
    for (const Case &c : cases) {
        const StateTimelineOptions options =
            StateTimelineOptions::of(QJsonDocument::fromJson(c.options).object());
        EXPECT_DOUBLE_EQ(options.rowHeight, c.rowHeight) << c.options;
        EXPECT_EQ(options.showsValue(), c.showValue) << c.options;
        EXPECT_EQ(options.mergeValues, c.merge) << c.options;
    }
}

TEST(StateTimelineLanes, MapsStatesToTextsColoursAndFamilies)
{
    const DataFrame frame({lanesNumbers(u"time"_s, FieldType::time, {0, 10, 20, 30, 40}),
                           lanesNumbers(u"filter.f1.state"_s, FieldType::number, {0, 1, 2, 3, 9})},
                          std::nullopt, std::nullopt);
    const QList<StateTimelineLane> lanes = lanesOf(frame, lanesPanel(kLanesMappedPanel));
    ASSERT_EQ(lanes.size(), 1);
    EXPECT_EQ(lanes[0].name, u"filter.f1.state"_s);
    const QList<StateTimelineSegment> &s = lanes[0].segments;
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(s[0].text, u"Standby"_s);
    EXPECT_EQ(s[0].color, QColor(0x8A, 0x8A, 0x8A));
    // The mapping gives a text and a colour but no family, so the builder has to work the family
    // out: neutral for grey and green, warning for amber, alarm for red.
    EXPECT_EQ(s[0].family, SafetyFamily::neutral);
    EXPECT_EQ(s[1].text, u"Filtering"_s);
    EXPECT_EQ(s[1].family, SafetyFamily::neutral);
    EXPECT_EQ(s[2].family, SafetyFamily::warning);
    EXPECT_EQ(s[3].text, u"Fault"_s);
    EXPECT_EQ(s[3].color, QColor(0xD6, 0x35, 0x28));
    EXPECT_EQ(s[3].family, SafetyFamily::alarm);
    // Without the instrument palette no text colour is set, which leaves the painter to choose one
    // against the fill.
    EXPECT_FALSE(s[3].textColor.has_value());
    // A mapping without a colour falls to the thresholds' base colour.
    EXPECT_EQ(s[4].text, u"Unknown"_s);
    EXPECT_NE(s[4].color.alpha(), 0);
}

TEST(StateTimelineLanes, NamesLanesAndSkipsFieldsWithoutValues)
{
    FieldConfigDefaults renamed;
    renamed.displayName = u"Pump A"_s;
    // A display name that is set but blank still counts, so the lane does not fall back to the
    // field's name "b".
    FieldConfigDefaults blank;
    blank.displayName = QString();
    const DataFrame frame({lanesNumbers(u"time"_s, FieldType::time, {0, 10}),
                           lanesField(u"a"_s, FieldType::number, {1, 2}, renamed),
                           lanesField(u"b"_s, FieldType::number, {1, 2}, blank),
                           lanesField(u"empty"_s, FieldType::number, {}),
                           lanesField(u"c"_s, FieldType::string, {u"x"_s, u"y"_s})},
                          std::nullopt, std::nullopt);
    const QList<StateTimelineLane> lanes = lanesOf(frame, Panel());
    // Five fields give three lanes: the time field and the field without values give none, so "c"
    // is lane 2.
    ASSERT_EQ(lanes.size(), 3);
    EXPECT_EQ(lanes[0].name, u"Pump A"_s);
    EXPECT_EQ(lanes[1].name, QString());
    EXPECT_EQ(lanes[2].name, u"c"_s);

    // The panel's byName overrides apply to the field under the panel defaults.
    const Panel overridden = lanesPanel(R"({"type": "state-timeline", "fieldConfig": {"defaults": {},
        "overrides": [{"matcher": {"id": "byName", "options": "c"},
                       "properties": [{"id": "displayName", "value": "Valve C"}]}]}})");
    EXPECT_EQ(lanesOf(frame, overridden)[2].name, u"Valve C"_s);
}

TEST(StateTimelineLanes, FindsTheFirstFrameWithTimeAndStateFields)
{
    const DataFrame timeOnly({lanesNumbers(u"time"_s, FieldType::time, {0, 10})}, std::nullopt, std::nullopt);
    const DataFrame noTime({lanesNumbers(u"v"_s, FieldType::number, {0, 10})}, std::nullopt, std::nullopt);
    const DataFrame good({lanesNumbers(u"time"_s, FieldType::time, {0}), lanesNumbers(u"v"_s, FieldType::number, {1})},
                         std::nullopt, u"B"_s);
    EXPECT_FALSE(stateTimelineFrame({timeOnly, noTime}).has_value());
    ASSERT_TRUE(stateTimelineFrame({timeOnly, noTime, good}).has_value());
    EXPECT_EQ(stateTimelineFrame({timeOnly, noTime, good})->refId(), u"B"_s);

    TimeRange range{QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC), QDateTime::fromMSecsSinceEpoch(5000, Qt::UTC), {}};
    const StateTimelinePanel onlyTime(Panel(), {timeOnly}, lanesTheme(), range);
    EXPECT_TRUE(onlyTime.lanes(ds::FernloColors::dark(), false).isEmpty());
    EXPECT_EQ(onlyTime.noDataText(), u"No data"_s);
    // The bounds come from the time range and not from the samples at 0 and 10, so they hold even
    // with nothing to draw.
    EXPECT_DOUBLE_EQ(onlyTime.rangeStartMs(), 1000);
    EXPECT_DOUBLE_EQ(onlyTime.rangeEndMs(), 5000);
    const StateTimelinePanel withNoValue(lanesPanel(R"({"fieldConfig": {"defaults": {"noValue": "Idle"}, "overrides": []}})"),
                                         {timeOnly}, lanesTheme(), range);
    EXPECT_EQ(withNoValue.noDataText(), u"Idle"_s);
}

TEST(StateTimelineLanes, InstrumentPaletteAlternatesNeutralsAndTakesStatusFills)
{
    const ds::FernloColors &dark = ds::FernloColors::dark();
    const auto seg = [](QColor color, SafetyFamily family) {
        StateTimelineSegment s;
        s.color = color;
        s.family = family;
        return s;
    };
    // The visible neutrals at 0, 2 and 4 come out as raised surface, dark rung and raised surface.
    // The transparent segment and the alarm do not shift that pattern: had the alarm counted,
    // segment 4 would have taken the dark rung.
    const QList<StateTimelineSegment> painted = instrumentSegments(
        {seg(QColor(0, 200, 0), SafetyFamily::neutral), seg(QColor(Qt::transparent), SafetyFamily::neutral),
         seg(QColor(0, 0, 200), SafetyFamily::neutral), seg(QColor(255, 0, 0), SafetyFamily::alarm),
         seg(QColor(0, 200, 0), SafetyFamily::neutral), seg(QColor(255, 200, 0), SafetyFamily::warning)},
        dark);
    ASSERT_EQ(painted.size(), 6);
    EXPECT_EQ(painted[0].color, dark.surfaceRaised);
    EXPECT_EQ(painted[0].textColor, dark.textPrimary);
    EXPECT_EQ(painted[1].color.alpha(), 0); // unchanged, and not counted
    EXPECT_FALSE(painted[1].textColor.has_value());
    EXPECT_EQ(painted[2].color, neutralRampDarkRung(dark));
    EXPECT_EQ(painted[3].color, dark.critical);
    EXPECT_FALSE(painted[3].textColor.has_value());
    EXPECT_EQ(painted[4].color, dark.surfaceRaised);
    EXPECT_EQ(painted[5].color, dark.warning);

    // Primary text reaches 4.5:1 on the dark set's strong rung, not on the light set's.
    EXPECT_EQ(neutralRampDarkRung(dark), QColor(0x5E, 0x6C, 0x76));
    EXPECT_EQ(neutralRampDarkRung(ds::FernloColors::light()), QColor(0xD5, 0xDC, 0xD9));

    // Built under a scope, the mapped lane takes the palette.
    const DataFrame frame({lanesNumbers(u"time"_s, FieldType::time, {0, 10, 20, 30}),
                           lanesNumbers(u"s"_s, FieldType::number, {0, 1, 0, 3})},
                          std::nullopt, std::nullopt);
    // The last argument turns the palette on. States 0, 1, 0 are neutral and alternate; state 3
    // maps to Fault, an alarm, and takes the critical fill.
    const StateTimelineLane lane = lanesOf(frame, lanesPanel(kLanesMappedPanel), 60, true, true)[0];
    EXPECT_EQ(lane.segments[0].color, dark.surfaceRaised);
    EXPECT_EQ(lane.segments[1].color, neutralRampDarkRung(dark));
    EXPECT_EQ(lane.segments[2].color, dark.surfaceRaised);
    EXPECT_EQ(lane.segments[3].color, dark.critical);
}

TEST(StateTimelineLanes, MergeDefaultsLayTheFieldOverThePanel)
{
    FieldConfigDefaults own;
    own.unit = u"celsius"_s;
    FieldConfigDefaults panel;
    panel.unit = u"percent"_s;
    panel.decimals = 2;
    EXPECT_EQ(mergeDefaults(std::nullopt, panel), panel);
    EXPECT_EQ(mergeDefaults(own, std::nullopt), own);
    const std::optional<FieldConfigDefaults> merged = mergeDefaults(own, panel);
    ASSERT_TRUE(merged);
    // A value the field sets itself wins; the decimals it leaves unset are filled from the panel.
    EXPECT_EQ(merged->unit, u"celsius"_s);
    EXPECT_EQ(merged->decimals, 2);
    EXPECT_FALSE(merged->custom.has_value());
    panel.custom = QJsonObject{{u"a"_s, 1}, {u"b"_s, 1}};
    own.custom = QJsonObject{{u"b"_s, 2}};
    // Custom settings merge key by key and are not replaced as a whole: b is 2 from the field,
    // while a keeps the panel's 1.
    EXPECT_EQ(mergeDefaults(own, panel)->custom, (QJsonObject{{u"a"_s, 1}, {u"b"_s, 2}}));
}

} // namespace
} // namespace korvo
