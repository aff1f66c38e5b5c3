// Last-activity texts and the backend's instants: the instant pattern, zone
// offsets, the minute, hour and day boundaries, and calendar days read in
// now's kind of zone under pinned local zones.
#include "clock/pinnedzone.h"
#include "domain/entities/wireinstant.h"
#include "ui/people/lastactivity.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::PinnedZone;
using korvo::testing::localAt;
using ds::AvatarPresence;

namespace {

// The spec is always UTC, so expected values never depend on the host's zone. Seconds and
// milliseconds default to zero, which is also what a text without seconds must parse to.
QDateTime utc(int y, int m, int d, int h, int min, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), Qt::UTC);
}

} // namespace

TEST(WireInstant, PatternZonesAndCalendar)
{
    // An empty expected marks a text the parser must refuse.
    struct Case {
        const char *text;
        std::optional<QDateTime> expected;
    };
    // An offset is subtracted to reach UTC: 15:04 at -14:00 is 29:04, so 05:04 on the next day.
    // Fourteen hours is the limit either way, and -13:60 fails on its minutes although it would
    // add up to 14:00. Nine fraction digits are accepted and cut to 123 ms, while ten are refused.
    // A text without a zone counts as UTC.
    const std::vector<Case> cases{
        {"2026-10-03T15:04:05Z", utc(2026, 10, 3, 15, 4, 5)},
        {"2026-10-03 15:04", utc(2026, 10, 3, 15, 4)},
        {"  2026-10-03T15:04:05z  ", utc(2026, 10, 3, 15, 4, 5)},
        {"2026-10-03T15:04:05.123456789+02:00", utc(2026, 10, 3, 13, 4, 5, 123)},
        {"2026-10-03T15:04:05+0200", utc(2026, 10, 3, 13, 4, 5)},
        {"2026-10-03T15:04:05-05:30", utc(2026, 10, 3, 20, 34, 5)},
        {"2026-10-03T15:04+14:00", utc(2026, 10, 3, 1, 4)},
        {"2026-10-03T15:04-14:00", utc(2026, 10, 4, 5, 4)},
        {"2024-02-29T00:00Z", utc(2024, 2, 29, 0, 0)},
        {"2026-10-03T15:04+14:01", std::nullopt},
        {"2026-10-03T15:04-13:60", std::nullopt},
        {"2026-10-03T15:04+1400Z", std::nullopt},
        {"2026-10-03", std::nullopt},
        {"2026-10-03T5:04", std::nullopt},
        {"2026-10-03T15:04:60Z", std::nullopt},
        {"2026-13-03T15:04Z", std::nullopt},
        {"2026-02-29T15:04Z", std::nullopt},
        {"2026-04-31T15:04Z", std::nullopt},
        {"2026-10-03T15:04:05.1234567890Z", std::nullopt},
        {"2026-10-03t15:04Z", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<QDateTime> got = parseWireInstant(QJsonValue(QString::fromUtf8(c.text)));
        // Presence is compared before the values, so a wrong refusal or acceptance is reported by
        // its text and an empty optional is never dereferenced.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.text;
            // QDateTime equality compares instants whatever their spec, so a result left in an
            // offset or local spec would pass the check above. The spec needs its own check.
            EXPECT_EQ(got->timeSpec(), Qt::UTC) << c.text;
        }
    }
    // Only texts are instants; digits must be ASCII.
    EXPECT_FALSE(parseWireInstant(QJsonValue(1'760'000'000)));
    EXPECT_FALSE(parseWireInstant(QJsonValue()));
    // The element inside is a valid instant, so this shows that an array is not unwrapped.
    EXPECT_FALSE(parseWireInstant(QJsonValue(QJsonArray{u"2026-10-03T15:04Z"_s})));
    // The rest of the text is well formed, so the refusal can come only from the digits of the
    // year.
    EXPECT_FALSE(parseWireInstant(QJsonValue(u"٢٠٢٦-10-03T15:04Z"_s)));
}

TEST(LastActivity, RelativeBoundaries)
{
    const QDateTime now = utc(2026, 11, 4, 15, 0);
    // A negative msAgo puts the activity after now, as when the backend's clock runs ahead.
    struct Case {
        qint64 msAgo;
        const char *label;
        const char *row;
    };
    // Units are cut, not rounded: 59.9 s is still "Just now" and 59 min 59 s is still "59m ago".
    // Under 24 hours the elapsed time wins over the calendar: 86'399'000 ms ago is 15:00:01 on the
    // previous day, yet it reads "23h ago". One second later the text turns to the day.
    const std::vector<Case> cases{
        {-30'000, "Just now", "Active just now"},
        {0, "Just now", "Active just now"},
        {59'900, "Just now", "Active just now"},
        {60'000, "1m ago", "Active 1m ago"},
        {3'599'000, "59m ago", "Active 59m ago"},
        {3'600'000, "1h ago", "Active 1h ago"},
        {86'399'000, "23h ago", "Active 23h ago"},
        {86'400'000, "Yesterday 3:00 PM", "Yesterday 3:00 PM"},
    };
    for (const Case &c : cases) {
        const QDateTime at = now.addMSecs(-c.msAgo);
        EXPECT_EQ(lastActiveLabel(at, now), QString::fromUtf8(c.label)) << c.msAgo;
        EXPECT_EQ(lastActiveRowText(at, now, true), QString::fromUtf8(c.row)) << c.msAgo;
    }
    EXPECT_EQ(lastActiveSpoken(now.addSecs(-300), now, true), u"last active 5m ago"_s);
    EXPECT_EQ(lastActiveSpoken(now.addSecs(-5), now, true), u"last active just now"_s);
    // Inside the spoken sentence "yesterday" loses its capital, while "PM" keeps its own.
    EXPECT_EQ(lastActiveSpoken(now.addSecs(-86'400), now, true), u"last active yesterday 3:00 PM"_s);
}

TEST(LastActivity, WithoutAnInstant)
{
    const QDateTime now = utc(2026, 11, 4, 15, 0);
    EXPECT_EQ(lastActiveLabel(std::nullopt, now), u"Never"_s);
    // Without an instant the last argument picks the text: false gives the dated one, and leaving
    // it out gives "Never", as true does.
    EXPECT_EQ(lastActiveLabel(std::nullopt, now, false), u"Before Oct 12"_s);
    EXPECT_EQ(lastActiveRowText(std::nullopt, now, false), u"Before Oct 12"_s);
    EXPECT_EQ(lastActiveRowText(std::nullopt, now, true), u"Never"_s);
    // The absolute form adds the year that the short label leaves out.
    EXPECT_EQ(lastActiveAbsolute(std::nullopt, now, false), u"Before Oct 12, 2026"_s);
    EXPECT_EQ(lastActiveAbsolute(std::nullopt, now), u"Never"_s);
    EXPECT_EQ(lastActiveSpoken(std::nullopt, now, true), u"never active"_s);
    EXPECT_EQ(lastActiveSpoken(std::nullopt, now, false), u"not active since Oct 12"_s);
}

TEST(LastActivity, CalendarDaysInNowsZone)
{
    // An hour east of UTC in winter: local and UTC days differ near midnight.
    const PinnedZone zone;
    // Local 00:30: 25 hours earlier is the evening two days before.
    const QDateTime earlyNow = localAt(2026, 11, 4, 0, 30);
    // 25 hours back is 23:30 on Nov 2. Counting whole 24-hour spans would call that yesterday, so
    // the label has to compare calendar dates.
    EXPECT_EQ(lastActiveLabel(earlyNow.addSecs(-25 * 3600), earlyNow), u"Nov 2"_s);
    // Local 23:30: 25 hours earlier is yesterday evening.
    const QDateTime lateNow = localAt(2026, 11, 4, 23, 30);
    EXPECT_EQ(lastActiveLabel(lateNow.addSecs(-25 * 3600), lateNow), u"Yesterday 10:30 PM"_s);
    // The same instants against a UTC now are read in UTC.
    EXPECT_EQ(lastActiveLabel(lateNow.addSecs(-25 * 3600), lateNow.toUTC()), u"Yesterday 9:30 PM"_s);

    // Across the year's end.
    const QDateTime newYear = localAt(2027, 1, 1, 9, 0);
    EXPECT_EQ(lastActiveLabel(localAt(2026, 12, 31, 8, 0), newYear), u"Yesterday 8:00 AM"_s);
    // Two days back is past "Yesterday", and the year is added because it differs from now's. The
    // next check stays within 2026 and shows no year.
    EXPECT_EQ(lastActiveLabel(localAt(2026, 12, 30, 20, 0), newYear), u"Dec 30, 2026"_s);
    EXPECT_EQ(lastActiveLabel(localAt(2026, 12, 20, 20, 0), localAt(2026, 12, 31, 9, 0)), u"Dec 20"_s);

    // The absolute text: always the year, in now's zone, 12-hour clock.
    const QDateTime at = utc(2026, 10, 3, 14, 4);
    // The offset must be the one in force at the instant, not at now: lateNow is in November at
    // one hour east, which would give 3:04 PM.
    EXPECT_EQ(lastActiveAbsolute(at, lateNow), u"Oct 3, 2026 · 4:04 PM"_s);  // CEST, two hours east
    EXPECT_EQ(lastActiveAbsolute(at, lateNow.toUTC()), u"Oct 3, 2026 · 2:04 PM"_s);
    EXPECT_EQ(lastActiveAbsolute(utc(2026, 10, 3, 22, 30), lateNow), u"Oct 4, 2026 · 12:30 AM"_s);
}

TEST(LastActivity, AnotherZoneWestOfUtc)
{
    // The rule puts local time five hours behind UTC, with summer time ending on the first Sunday
    // of November. That is Nov 1 in 2026, so the dates below are in standard time.
    const PinnedZone zone("EST5EDT,M3.2.0,M11.1.0");
    const QDateTime now = localAt(2026, 11, 20, 1, 0); // 06:00 UTC
    // 20:00 local the evening before, 05:00 local two days back.
    EXPECT_EQ(lastActiveLabel(localAt(2026, 11, 19, 0, 30), now), u"Yesterday 12:30 AM"_s);
    // Only about 25 hours back, but one minute before midnight puts it two local dates away. Read
    // in UTC below, the same instant is 04:59 on Nov 19, the day before now's date.
    EXPECT_EQ(lastActiveLabel(localAt(2026, 11, 18, 23, 59), now), u"Nov 18"_s);
    EXPECT_EQ(lastActiveLabel(localAt(2026, 11, 18, 23, 59), now.toUTC()), u"Yesterday 4:59 AM"_s);
}

TEST(LastActivity, PresenceDot)
{
    const QDateTime now = utc(2026, 11, 4, 15, 0);
    struct Case {
        bool enabled;
        std::optional<QDateTime> at;
        AccountState state;
        AvatarPresence expected;
    };
    // A disabled account is inactive however recent its activity, whether the flag or the state
    // says so, and an unknown state shows nothing. Otherwise the window is ten minutes with its
    // end included: 600 s is active, 601 s is not. An instant two minutes ahead still counts as
    // active.
    const std::vector<Case> cases{
        {false, now.addSecs(-60), AccountState::active, AvatarPresence::inactive},
        {true, now.addSecs(-60), AccountState::disabled, AvatarPresence::inactive},
        {true, now.addSecs(-60), AccountState::unknown, AvatarPresence::none},
        {true, std::nullopt, AccountState::active, AvatarPresence::none},
        {true, now.addSecs(-600), AccountState::active, AvatarPresence::active},
        {true, now.addSecs(-601), AccountState::active, AvatarPresence::none},
        {true, now.addSecs(120), AccountState::resetRequired, AvatarPresence::active},
    };
    // The cases carry no text of their own, so the index names the one that failed.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(avatarPresenceFor(c.enabled, c.at, now, c.state), c.expected) << i;
    }
}
