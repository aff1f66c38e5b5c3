/*
 * Checks the short texts that go with an instrument: the legend of its ranges, the labels on its
 * scale, the tooltip with the time of update, and also the rule that makes a panel primary. Small
 * builders make bands, domains, states and formatters by hand, so the expected strings do not
 * depend on how a reading is resolved. Tables of named cases carry most of the rules, and the
 * tooltip tests pin the local time zone through a guard because the text uses local time.
 */
#include "rendering/readings/instrumenttexts.h"

#include "grafana_compat/formats/jsnumber.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

constexpr auto itInferred = DomainEndSource::inferred;
constexpr auto itAuthored = DomainEndSource::authored;
constexpr auto itNeutral = SafetyFamily::neutral;
constexpr auto itWarning = SafetyFamily::warning;
constexpr auto itAlarm = SafetyFamily::alarm;

BandSegment itSegment(double from, double to, SafetyFamily family)
{
    return BandSegment{from, to, family, u"x"_s, QColor(Qt::gray), 0};
}

BandDomain itDomain(double min, DomainEndSource minSource, double max, DomainEndSource maxSource,
                    QList<BandSegment> segments)
{
    return BandDomain{min, max, minSource, maxSource, std::move(segments)};
}

// Numbers as ECMAScript writes them, with an optional prefix and suffix.
DisplayFunction itFormat(std::optional<QString> suffix = {}, std::optional<QString> prefix = {})
{
    // Suffix and prefix are captured by value, because the function is called after the arguments
    // are gone.
    return [suffix, prefix](double value) {
        return DisplayValue{jsNumberToString(value), value, prefix, suffix, {}, {}, {}};
    };
}

// Kilowatts below 1000, megawatts from there: bounds with different units.
DisplayValue itPower(double value)
{
    // The raw value is kept beside the scaled text: 2000 is written as "2 MW" but still carries
    // 2000 as its number.
    if (value >= 1000)
        return DisplayValue{jsNumberToString(value / 1000), value, {}, u" MW"_s, {}, {}, {}};
    return DisplayValue{jsNumberToString(value), value, {}, u" kW"_s, {}, {}, {}};
}

// Negative numbers with the typographic minus sign.
DisplayValue itTypographicMinus(double value)
{
    QString text = jsNumberToString(value);
    // U+2212 is a different character from the ASCII hyphen, so code that looks for a minus sign
    // has to know both.
    text.replace(u'-', u'\u2212');
    return DisplayValue{text, value, {}, {}, {}, {}, {}};
}

ReadingState itState(std::optional<BandDomain> domain, bool mapped = false)
{
    ReadingState state;
    state.mapped = mapped;
    // The segments are copied before the domain is moved into the state; after the move they could
    // no longer be relied on.
    if (domain)
        state.segments = domain->segments;
    state.domain = std::move(domain);
    return state;
}

struct RangeCase {
    const char *name;
    ReadingState state;
    DisplayFunction format;
    QString expected;
};

// An inferred outer end makes its band open: with 16.25 inferred, the band from 10 is written "≥
// 10", and with -15 inferred the band up to -10 is written "≤ -10". Two exceptions are covered: an
// inferred lower end of zero stays a plain bound, as in "0–80", and a single band open on both
// sides is written in full, as in "-5–20".
TEST(InstrumentRangeTextTest, Legends)
{
    // The dash gives way to " to " when the upper bound has a minus sign, so "-30 to -20" is spelt
    // out while "-10–0" is not. Neighbours merge if they share a family and touch: 0–50 and 50–80
    // become 0–80, but 0–50 and 60–80 stay two entries. A shared suffix is written once, after the
    // first range; with kW and MW mixed, the bounds keep their own.
    const RangeCase cases[] = {
        {"inferred ends, a zero lower end is not open, a shared unit once",
         itState(itDomain(0, itInferred, 112.5, itInferred,
                          {itSegment(0, 80, itNeutral), itSegment(80, 90, itWarning), itSegment(90, 112.5, itAlarm)})),
         itFormat(u" °C"_s), u"Normal 0–80 °C · Warning 80–90 · Alarm ≥ 90"_s},
        {"open below and above around a normal band",
         itState(itDomain(-15, itInferred, 16.25, itInferred,
                          {itSegment(-15, -10, itAlarm), itSegment(-10, 10, itNeutral),
                           itSegment(10, 16.25, itAlarm)})),
         itFormat(), u"Alarm ≤ -10 · Normal -10–10 · Alarm ≥ 10"_s},
        {"an end with a minus sign is joined with ' to '",
         itState(itDomain(-30, itAuthored, 0, itAuthored,
                          {itSegment(-30, -20, itAlarm), itSegment(-20, -10, itNeutral),
                           itSegment(-10, 0, itAlarm)})),
         itFormat(), u"Alarm -30 to -20 · Normal -20 to -10 · Alarm -10–0"_s},
        {"the typographic minus sign counts as a minus sign",
         itState(itDomain(-20, itAuthored, 0, itAuthored, {itSegment(-20, -10, itNeutral)})), itTypographicMinus,
         u"Normal \u221220 to \u221210"_s},
        {"neighbours of one family merge",
         itState(itDomain(0, itAuthored, 100, itAuthored,
                          {itSegment(0, 50, itNeutral), itSegment(50, 80, itNeutral), itSegment(80, 100, itAlarm)})),
         itFormat(), u"Normal 0–80 · Alarm 80–100"_s},
        {"bands of one family with a gap stay apart",
         itState(itDomain(0, itAuthored, 100, itAuthored, {itSegment(0, 50, itNeutral), itSegment(60, 80, itNeutral)})),
         itFormat(), u"Normal 0–50 · Normal 60–80"_s},
        {"one band open at both ends reads as a plain range",
         itState(itDomain(-5, itInferred, 20, itInferred, {itSegment(-5, 20, itNeutral)})), itFormat(),
         u"Normal -5–20"_s},
        {"different suffixes stay on every bound",
         itState(itDomain(0, itAuthored, 2000, itAuthored, {itSegment(0, 500, itNeutral), itSegment(500, 2000, itAlarm)})),
         itPower, u"Normal 0 kW–500 kW · Alarm 500 kW–2 MW"_s},
        {"prefixes are written on every bound",
         itState(itDomain(0, itAuthored, 80, itInferred, {itSegment(0, 50, itNeutral), itSegment(50, 80, itWarning)})),
         itFormat({}, u"$"_s), u"Normal $0–$50 · Warning ≥ $50"_s},
        {"a mapped reading has no ranges",
         itState(itDomain(0, itAuthored, 100, itAuthored, {itSegment(0, 100, itNeutral)}), true), itFormat(),
         QString()},
        {"no domain", itState(std::nullopt), itFormat(), u"Without limits"_s},
        {"a domain without bands", itState(itDomain(0, itAuthored, 10, itAuthored, {})), itFormat(),
         u"Without limits"_s},
    };
    for (const RangeCase &c : cases)
        EXPECT_EQ(instrumentRangeText(c.state, c.format), c.expected) << c.name;
}

TEST(InstrumentRangeTextTest, FormatsEachBoundOnce)
{
    int calls = 0;
    const DisplayFunction counting = [&calls](double value) {
        ++calls;
        return DisplayValue{jsNumberToString(value), value, {}, {}, {}, {}, {}};
    };
    // Three bands have six ends but four distinct bounds: 0, 80, 90 and 112.5. Formatting the ends
    // band by band would count 6 calls, so a bound shared by neighbours has to be formatted once
    // and reused.
    const ReadingState state = itState(itDomain(
        0, itInferred, 112.5, itInferred,
        {itSegment(0, 80, itNeutral), itSegment(80, 90, itWarning), itSegment(90, 112.5, itAlarm)}));
    EXPECT_EQ(instrumentRangeText(state, counting), u"Normal 0–80 · Warning 80–90 · Alarm ≥ 90"_s);
    EXPECT_EQ(calls, 4);
}

struct MarkCase {
    const char *name;
    std::optional<BandDomain> domain;
    DisplayFunction format;
    QList<ds::InstrumentMarkLabel> expected;
};

TEST(InstrumentMarkLabelsTest, Labels)
{
    const QList<BandSegment> at0_50_80{itSegment(0, 50, itNeutral), itSegment(50, 80, itWarning),
                                       itSegment(80, 100, itAlarm)};
    // Labels come from ends that are authored or given by the unit, plus the starts of the inner
    // bands. Inferred ends get none, so an inferred 0 to 100 with starts at 50 and 80 leaves two
    // labels. A band starting on the lower end would repeat it, so 10 appears once. A shared
    // suffix is dropped, while a prefix such as "~" stays.
    const MarkCase cases[] = {
        {"authored ends and inner band starts, a shared suffix left out",
         itDomain(0, itAuthored, 100, itAuthored, at0_50_80), itFormat(u"%"_s),
         {{0, u"0"_s}, {50, u"50"_s}, {80, u"80"_s}, {100, u"100"_s}}},
        {"inferred ends are left out", itDomain(0, itInferred, 100, itInferred, at0_50_80), itFormat(u"%"_s),
         {{50, u"50"_s}, {80, u"80"_s}}},
        {"ends from the unit count as known",
         itDomain(0, DomainEndSource::unit, 100, DomainEndSource::unit, {itSegment(0, 90, itNeutral)}),
         itFormat(), {{0, u"0"_s}, {100, u"100"_s}}},
        {"a band starting at the lower end adds no second label",
         itDomain(10, itAuthored, 60, itInferred, {itSegment(10, 30, itNeutral), itSegment(30, 60, itAlarm)}),
         itFormat(u" bar"_s, u"~"_s), {{10, u"~10"_s}, {30, u"~30"_s}}},
        {"different suffixes stay on every label",
         itDomain(0, itAuthored, 2000, itAuthored, {itSegment(0, 500, itNeutral), itSegment(500, 2000, itAlarm)}),
         itPower, {{0, u"0 kW"_s}, {500, u"500 kW"_s}, {2000, u"2 MW"_s}}},
        {"nothing known to label", itDomain(0, itInferred, 10, itInferred, {itSegment(0, 10, itNeutral)}),
         itFormat(), {}},
        {"no domain", std::nullopt, itFormat(), {}},
    };
    for (const MarkCase &c : cases)
        EXPECT_EQ(instrumentMarkLabels(c.domain, c.format), c.expected) << c.name;
}

// Runs with the C library's local zone set to `zone`, then restores it.
class ItZoneGuard {
public:
    // The old state is read before the body overwrites the variable. m_had keeps an unset variable
    // apart from one set to nothing, which the saved bytes alone could not show.
    explicit ItZoneGuard(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library may go on using the zone it read earlier; tzset makes it read the changed
        // variable.
        tzset();
    }
    // Runs when the scope ends, also on an early return, so later tests in this process see the
    // old zone again.
    ~ItZoneGuard()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }
    ItZoneGuard(const ItZoneGuard &) = delete;
    ItZoneGuard &operator=(const ItZoneGuard &) = delete;

private:
    bool m_had;
    QByteArray m_old;
};

QDateTime itUtc(int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 3, 2), QTime(hour, minute, second), Qt::UTC);
}

TEST(InstrumentTooltipTextTest, UpdatedTimeInLocalTwelveHourClock)
{
    const ItZoneGuard zone("KVT-2"); // two hours east of UTC, no summer time
    // 22:05:09 UTC is 00:05:09 local, and hour 0 is written as 12 AM; 10:30 UTC below is 12:30
    // local and stays 12 with PM. Minutes and seconds keep two digits, the hour has no leading
    // zero.
    EXPECT_EQ(instrumentUpdatedText(itUtc(22, 5, 9)), u"Updated 12:05:09 AM"_s);
    EXPECT_EQ(instrumentUpdatedText(itUtc(11, 0, 0)), u"Updated 1:00:00 PM"_s);
    EXPECT_EQ(instrumentUpdatedText(itUtc(10, 30, 0)), u"Updated 12:30:00 PM"_s);
    EXPECT_EQ(instrumentUpdatedText(itUtc(21, 59, 59)), u"Updated 11:59:59 PM"_s);
    EXPECT_EQ(instrumentUpdatedText(itUtc(7, 1, 2)), u"Updated 9:01:02 AM"_s);
}

TEST(InstrumentTooltipTextTest, RangeThenTime)
{
    const ItZoneGuard zone("UTC0");
    const QString range = u"Normal 0–80 °C · Alarm ≥ 80"_s;
    // The line break belongs to the join: with one part missing the other stands alone, and with
    // both missing the text is empty.
    EXPECT_EQ(instrumentTooltipText(itUtc(13, 0, 0), range), range + u"\nUpdated 1:00:00 PM"_s);
    EXPECT_EQ(instrumentTooltipText(std::nullopt, range), range);
    EXPECT_EQ(instrumentTooltipText(itUtc(13, 0, 0), QString()), u"Updated 1:00:00 PM"_s);
    EXPECT_EQ(instrumentTooltipText(std::nullopt, QString()), QString());
}

struct PrimaryCase {
    const char *name;
    QJsonObject options;
    std::optional<QJsonObject> custom;
    bool expected;
};

QJsonObject itEquipment(const QJsonValue &id, const QJsonValue &role)
{
    QJsonObject equipment{{u"id"_s, id}};
    // An undefined role leaves the key out, which gives the case of equipment without a role.
    if (!role.isUndefined())
        equipment.insert(u"role"_s, role);
    return QJsonObject{{u"equipment"_s, equipment}};
}

TEST(IsPrimaryPanelTest, Cases)
{
    const QJsonValue none = QJsonValue::Undefined;
    // Two places can name the equipment, the panel options and the custom field defaults, and one
    // that qualifies is enough: a secondary role in the options does not stop a custom primary.
    // The id must be a text, so the number 7 fails, and the role must match in case, so "Primary"
    // fails.
    const PrimaryCase cases[] = {
        {"options: an id and role primary", itEquipment(u"B1"_s, u"primary"_s), std::nullopt, true},
        {"options id empty, custom id and role primary", itEquipment(u""_s, u"primary"_s),
         itEquipment(u"B1"_s, u"primary"_s), true},
        {"options: another role and no custom equipment", itEquipment(u"B1"_s, u"secondary"_s), std::nullopt,
         false},
        {"options: another role, custom primary", itEquipment(u"B1"_s, u"secondary"_s),
         itEquipment(u"B2"_s, u"primary"_s), true},
        {"custom equipment decides by its role", {}, itEquipment(u"B1"_s, u"secondary"_s), false},
        {"custom equipment without a role", {}, itEquipment(u"B1"_s, none), false},
        {"custom equipment with an empty id", {}, itEquipment(u""_s, u"primary"_s), false},
        {"an id that is not a text", itEquipment(7, u"primary"_s), std::nullopt, false},
        {"equipment that is not an object", QJsonObject{{u"equipment"_s, u"B1"_s}}, std::nullopt, false},
        {"role compared exactly", itEquipment(u"B1"_s, u"Primary"_s), std::nullopt, false},
        {"no equipment", {}, std::nullopt, false},
    };
    for (const PrimaryCase &c : cases) {
        Panel panel;
        panel.options = c.options;
        if (c.custom) {
            FieldConfigDefaults defaults;
            defaults.custom = c.custom;
            panel.fieldConfig = FieldConfig{defaults, {}};
        }
        EXPECT_EQ(isPrimaryPanel(panel), c.expected) << c.name;
    }
}

} // namespace
} // namespace korvo
