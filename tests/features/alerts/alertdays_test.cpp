// Local days of alert times and the actor names the alert screens show.
#include "features/alerts/state/alertdays.h"

#include "clock/pinnedzone.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// A fixed now at noon leaves room on both sides, so the tables can hold times earlier and later on
// the same local day.
class AlertDays : public ::testing::Test {
protected:
    // Declared before now because now is built in local time and members are initialised in order.
    PinnedZone zone;
    // Wednesday 4 March 2026, noon local.
    const QDateTime now = localAt(2026, 3, 4, 12, 0);
};

} // namespace

// The epoch, times before it and invalid times all count as unknown, in UTC and in local time
// alike. One millisecond after the epoch is the earliest known time.
TEST_F(AlertDays, KnownTimesAreAfterTheEpoch)
{
    EXPECT_FALSE(isKnownTime(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC)));
    EXPECT_FALSE(isKnownTime(QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime)));
    EXPECT_FALSE(isKnownTime(QDateTime::fromMSecsSinceEpoch(-1000, Qt::UTC)));
    EXPECT_FALSE(isKnownTime(QDateTime()));
    EXPECT_TRUE(isKnownTime(QDateTime::fromMSecsSinceEpoch(1, Qt::UTC)));
    EXPECT_TRUE(isKnownTime(now));
}

TEST_F(AlertDays, DividersByDay)
{
    struct Case {
        QDateTime t;
        // nullopt means that no divider is drawn, which is the result for today's alerts.
        std::optional<QString> divider;
    };
    // The whole local day counts as today, including 23:59, which is still ahead of now. Other
    // days get their name, with "Yesterday · " in front for the 3rd alone; a future day such as
    // the 8th is named in the same way, and a date a year back shows no year.
    const Case cases[] = {
        {localAt(2026, 3, 4, 0, 0), std::nullopt},
        {localAt(2026, 3, 4, 23, 59), std::nullopt},
        {localAt(2026, 3, 3, 23, 59), u"Yesterday · Tue Mar 3"_s},
        {localAt(2026, 3, 3, 0, 0), u"Yesterday · Tue Mar 3"_s},
        {localAt(2026, 3, 2, 23, 59), u"Mon Mar 2"_s},
        {localAt(2025, 3, 4, 12, 0), u"Tue Mar 4"_s},
        {localAt(2026, 3, 8, 9, 0), u"Sun Mar 8"_s},
        // 23:30 UTC on the 3rd is half past midnight on the 4th here.
        {QDateTime(QDate(2026, 3, 3), QTime(23, 30), Qt::UTC), std::nullopt},
        {QDateTime(QDate(2026, 3, 3), QTime(22, 30), Qt::UTC), u"Yesterday · Tue Mar 3"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(alertDayDivider(c.t, now), c.divider) << c.t.toString(Qt::ISODate).toStdString();
}

TEST_F(AlertDays, YesterdayRollsOverMonthsAndYears)
{
    EXPECT_TRUE(isYesterday(localAt(2026, 2, 28, 8, 0), localAt(2026, 3, 1, 8, 0)));
    EXPECT_TRUE(isYesterday(localAt(2025, 12, 31, 23, 0), localAt(2026, 1, 1, 1, 0)));
    // 2024 is a leap year, so the day before 1 March is the 29th of February and not the 28th.
    EXPECT_TRUE(isYesterday(localAt(2024, 2, 29, 12, 0), localAt(2024, 3, 1, 0, 0)));
    EXPECT_FALSE(isYesterday(localAt(2026, 3, 1, 8, 0), localAt(2026, 3, 1, 9, 0)));
    // One year and one day before now: the year has to match as well as the day and month.
    EXPECT_FALSE(isYesterday(localAt(2025, 3, 3, 8, 0), now));
    // The day summer time starts has 23 hours; the day before still counts.
    EXPECT_TRUE(isYesterday(localAt(2026, 3, 28, 23, 30), localAt(2026, 3, 29, 23, 30)));
    EXPECT_EQ(alertDayName(localAt(2026, 1, 1, 0, 0)), u"Thu Jan 1"_s);
    EXPECT_EQ(alertDayName(localAt(2026, 12, 28, 0, 0)), u"Mon Dec 28"_s);
    EXPECT_TRUE(isSameLocalDay(localAt(2026, 3, 29, 0, 0), localAt(2026, 3, 29, 23, 59)));
}

TEST(AlertActorName, TrimsTheDomainOnlyWhenANameIsLeft)
{
    const std::pair<QString, QString> cases[] = {
        {u"ana.ruiz@plant.example"_s, u"ana.ruiz"_s},
        {u" Ana Ruiz @plant.example"_s, u"Ana Ruiz"_s},
        {u"ops@team@plant.example"_s, u"ops@team"_s},
        {u"@x"_s, u"@x"_s},
        {u" @x"_s, u" @x"_s},
        {u"Ana"_s, u"Ana"_s},
        {u""_s, u""_s},
    };
    for (const auto &[text, name] : cases)
        EXPECT_EQ(actorName(text), name) << text.toStdString();
}
