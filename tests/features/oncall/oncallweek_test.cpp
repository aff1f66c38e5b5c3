// The on-call week under a pinned zone: local days and read ends (window
// end at 18:00, at a local midnight, none), spans of overnight, whole-day,
// exact-midnight and truncated shifts, daylight-saving days, the order of
// entries, who is on call now and who is a cover.
#include "features/oncall/state/oncallweek.h"
#include "oncallweekfixture.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::PinnedZone;

namespace {

// Tuesday 15 December 2026, 10:00 local.
QDateTime weekDayAt(int day, int h, int m = 0)
{
    // Day 0 is the 15th and negative offsets reach back before the week. The offset is added
    // straight to the day of the month; those used here, -2 to 10, stay within December.
    return localAt(2026, 12, 15 + day, h, m);
}

// The spans of one lane on each day; "-" for a cell not read.
QStringList spans(const WeekLane &lane)
{
    // Flattens a lane to one string per day so that a whole week compares in a single expectation.
    // Entries keep their order in the cell and are joined by " | ".
    QStringList out;
    for (const WeekCell &cell : lane.cells) {
        // An unread cell holds no list at all, while a read cell with nobody on call holds an
        // empty one. The first gives "-" and the second an empty string, so the tests can tell
        // them apart.
        if (!cell) {
            out.append(u"-"_s);
            continue;
        }
        QStringList day;
        for (const WeekEntry &e : *cell)
            day.append(e.label + u' ' + e.span);
        out.append(day.join(u" | "_s));
    }
    return out;
}

// The reference points into the week passed in. A temporary week is fine within a single
// expression, but a caller that keeps the lane for longer has to copy it.
const WeekLane &onlyLane(const OnCallWeek &week)
{
    EXPECT_EQ(week.lanes.size(), 1);
    return week.lanes.first();
}

} // namespace

TEST(OnCallWeek, DaysAreLocalMidnightsAndWithoutAWindowEndNothingIsRead)
{
    PinnedZone zone;
    // The board does hold a shift for today, yet with no window end it must not show: nothing says
    // how far the shifts were read.
    const OnCallBoard board = weekBoard(
        {weekSchedule(u"s"_s, u"Day"_s, {}, {weekShift(u"u"_s, u"Ana"_s, weekDayAt(0, 9), weekDayAt(0, 17))})},
        std::nullopt);
    const OnCallWeek week = deriveOnCallWeek(board, weekDayAt(0, 10).toUTC());
    ASSERT_EQ(week.days.size(), 7);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(week.days[k], weekDayAt(k, 0)) << k;
    EXPECT_EQ(week.readEnds, QList<std::optional<QDateTime>>(7, std::nullopt));
    EXPECT_EQ(spans(onlyLane(week)), QStringList(7, u"-"_s));

    // Just before local midnight the day is still today, though UTC is on.
    EXPECT_EQ(deriveOnCallWeek(board, weekDayAt(0, 23, 59)).days.first(), weekDayAt(0, 0));
    // 23:30 UTC is already past midnight in the pinned zone, so the week begins on the 16th. The
    // first day follows the local date, not the date of the value passed in.
    EXPECT_EQ(deriveOnCallWeek(board, QDateTime(QDate(2026, 12, 15), QTime(23, 30), Qt::UTC)).days.first(),
              weekDayAt(1, 0));
}

TEST(OnCallWeek, ReadEndsWhereTheWindowEnds)
{
    PinnedZone zone;
    struct Case {
        const char *name;
        QDateTime windowEnd;
        QStringList read; // per day: "r" read, "-" not read
        int readEndDay;   // -1: none
    };
    // A day counts as read when the window ends after its midnight. The read end is set only on
    // the day the window stops inside: 18:00 on day 3 reads days 0 to 3 and marks day 3, while
    // midnight of day 4 reads the same days in full and marks none. A window that ended at 8:00
    // today still makes today a read day, although now is 10:00.
    const QList<Case> cases{
        {"18:00 on day 3", weekDayAt(3, 18), {u"r"_s, u"r"_s, u"r"_s, u"r"_s, u"-"_s, u"-"_s, u"-"_s}, 3},
        {"local midnight of day 4", weekDayAt(4, 0), {u"r"_s, u"r"_s, u"r"_s, u"r"_s, u"-"_s, u"-"_s, u"-"_s}, -1},
        {"a minute into day 4", weekDayAt(4, 0, 1), {u"r"_s, u"r"_s, u"r"_s, u"r"_s, u"r"_s, u"-"_s, u"-"_s}, 4},
        {"beyond the week", weekDayAt(9, 8), QStringList(7, u"r"_s), -1},
        {"before today", weekDayAt(-1, 8), QStringList(7, u"-"_s), -1},
        {"earlier today", weekDayAt(0, 8), {u"r"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s}, 0},
    };
    for (const Case &c : cases) {
        const OnCallWeek week =
            deriveOnCallWeek(weekBoard({weekSchedule(u"s"_s, u"Day"_s, {}, {})}, c.windowEnd), weekDayAt(0, 10));
        QStringList read;
        // The test is whether the cell holds a list, not whether the list has entries; these
        // schedules have no shifts, so each read cell is empty.
        for (const WeekCell &cell : onlyLane(week).cells)
            read.append(cell ? u"r"_s : u"-"_s);
        EXPECT_EQ(read, c.read) << c.name;
        for (int k = 0; k < 7; ++k) {
            // A read end belongs to at most one day, so the other days are checked to have none.
            // QDateTime compares instants, so the UTC form of the window end matches whatever zone
            // the week keeps it in.
            if (k == c.readEndDay)
                EXPECT_EQ(week.readEnds[k], c.windowEnd.toUTC()) << c.name;
            else
                EXPECT_FALSE(week.readEnds[k].has_value()) << c.name << " day " << k;
        }
        // A read cell of a schedule without shifts says nobody.
        for (const WeekCell &cell : onlyLane(week).cells)
            EXPECT_TRUE(!cell || cell->isEmpty());
    }
}

TEST(OnCallWeek, SpansOfShiftsOnEachDayTheyTouch)
{
    PinnedZone zone;
    struct Case {
        const char *name;
        BoardShift shift;
        QStringList spans;
    };
    // The person is the same throughout, so the cases differ only in times and in the truncated
    // flag.
    const auto s = [](const QDateTime &a, const QDateTime &b, bool truncated = false) {
        return weekShift(u"u-a"_s, u"Ana"_s, a, b, truncated);
    };
    const QString none;
    // A start at or before the day's midnight drops "from", and an end at or after the next
    // midnight drops "until"; with both dropped the span is "All day". An end exactly at midnight
    // does not touch the following day. A truncated shift has an open end: its 3:00 PM is ignored
    // and it runs on through the week. A shift that ends before it starts shows nowhere.
    const QList<Case> cases{
        {"overnight", s(weekDayAt(0, 22), weekDayAt(1, 6)),
         {u"Ana from 10:00 PM"_s, u"Ana until 6:00 AM"_s, none, none, none, none, none}},
        {"midnight to midnight", s(weekDayAt(1, 0), weekDayAt(2, 0)),
         {none, u"Ana All day"_s, none, none, none, none, none}},
        {"office hours", s(weekDayAt(2, 9), weekDayAt(2, 17)),
         {none, none, u"Ana 9:00 AM\u20135:00 PM"_s, none, none, none, none}},
        {"starts at a day's end", s(weekDayAt(1, 0), weekDayAt(1, 5)),
         {none, u"Ana until 5:00 AM"_s, none, none, none, none, none}},
        {"began before the week", s(weekDayAt(-2, 8), weekDayAt(1, 12, 30)),
         {u"Ana All day"_s, u"Ana until 12:30 PM"_s, none, none, none, none, none}},
        {"truncated", s(weekDayAt(2, 14), weekDayAt(2, 15), true),
         {none, none, u"Ana from 2:00 PM"_s, u"Ana All day"_s, u"Ana All day"_s, u"Ana All day"_s, u"Ana All day"_s}},
        {"ends before it starts", s(weekDayAt(2, 14), weekDayAt(2, 9)), QStringList(7, none)},
    };
    for (const Case &c : cases) {
        // The window ends on day 10, past the week, so every cell is read and an empty string here
        // means nobody rather than unread.
        const OnCallBoard board = weekBoard({weekSchedule(u"s"_s, u"Day"_s, {}, {c.shift})}, weekDayAt(10, 0));
        EXPECT_EQ(spans(onlyLane(deriveOnCallWeek(board, weekDayAt(0, 10)))), c.spans) << c.name;
    }
}

TEST(OnCallWeek, DaylightSavingDaysKeepTheirMidnights)
{
    PinnedZone zone;
    // Sunday 25 October 2026 has 25 hours, Sunday 29 March 23.
    const OnCallBoard autumn = weekBoard(
        {weekSchedule(u"s"_s, u"Day"_s, {},
                      {weekShift(u"u"_s, u"Ana"_s, localAt(2026, 10, 25, 0, 0), localAt(2026, 10, 26, 0, 0)),
                       weekShift(u"u"_s, u"Ben"_s, localAt(2026, 10, 26, 1, 30), localAt(2026, 10, 26, 2, 30))})},
        localAt(2026, 11, 5, 0, 0));
    const OnCallWeek fall = deriveOnCallWeek(autumn, localAt(2026, 10, 24, 12, 0));
    // The expected midnights come from the dates, not from adding 24 hours. Counted that way, the
    // day after the 25-hour Sunday would start at 23:00 on Sunday.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(fall.days[k], localAt(2026, 10, 24 + k, 0, 0)) << k;
    EXPECT_EQ(fall.days[1].secsTo(fall.days[2]), 25 * 3600);
    // Ana's shift lasts 25 hours and is still one "All day" with nothing spilling over. Ben's
    // shift on the Monday keeps its own clock times, so the extra hour does not carry into later
    // days.
    EXPECT_EQ(spans(onlyLane(fall)).mid(0, 4),
              (QStringList{QString(), u"Ana All day"_s, u"Ben 1:30 AM\u20132:30 AM"_s, QString()}));

    // Ana's shift crosses the skipped hour: 1:00 to 4:00 on the clock is two hours of real time,
    // and the span shows the clock. Ben is listed second but starts at midnight, so his entry
    // comes first.
    const OnCallBoard spring = weekBoard(
        {weekSchedule(u"s"_s, u"Day"_s, {},
                      {weekShift(u"u"_s, u"Ana"_s, localAt(2026, 3, 29, 1, 0), localAt(2026, 3, 29, 4, 0)),
                       weekShift(u"u"_s, u"Ben"_s, localAt(2026, 3, 29, 0, 0), localAt(2026, 3, 30, 0, 0))})},
        localAt(2026, 4, 10, 0, 0));
    const OnCallWeek ahead = deriveOnCallWeek(spring, localAt(2026, 3, 28, 23, 0));
    EXPECT_EQ(ahead.days[1].secsTo(ahead.days[2]), 23 * 3600);
    EXPECT_EQ(spans(onlyLane(ahead)).mid(0, 3),
              (QStringList{QString(), u"Ben All day | Ana 1:00 AM\u20134:00 AM"_s, QString()}));
}

TEST(OnCallWeek, ADayWithoutAMidnightStartsAtItsFirstInstant)
{
    // Summer time starts at 24:00 on the first Saturday of September: Sunday
    // 6 September 2026 has no 00:00.
    PinnedZone zone("<-04>4<-03>,M9.1.6/24,M4.1.6/24");
    const OnCallBoard board = weekBoard(
        {weekSchedule(u"s"_s, u"Day"_s, {},
                      {weekShift(u"u"_s, u"Ana"_s, localAt(2026, 9, 5, 20, 0), localAt(2026, 9, 6, 9, 0))})},
        localAt(2026, 9, 20, 0, 0));
    const OnCallWeek week = deriveOnCallWeek(board, localAt(2026, 9, 5, 12, 0));
    // The clock goes from the end of Saturday straight to 1:00 on Sunday, so a day start built as
    // plain 00:00 would name a time that does not exist. The overnight shift must still split
    // there into "from" and "until".
    ASSERT_TRUE(week.days[1].isValid());
    EXPECT_EQ(week.days[1].toLocalTime().date(), QDate(2026, 9, 6));
    EXPECT_EQ(week.days[1].toLocalTime().time(), QTime(1, 0));
    EXPECT_EQ(spans(onlyLane(week)).mid(0, 3),
              (QStringList{u"Ana from 8:00 PM"_s, u"Ana until 9:00 AM"_s, QString()}));
}

TEST(OnCallWeek, EntriesOrderedByStartThenLabelThenId)
{
    PinnedZone zone;
    // The shifts are listed out of order on purpose: the two Anas share start and label, so only
    // the id can separate them.
    const OnCallBoard board = weekBoard(
        {weekSchedule(u"s"_s, u"Day"_s, {},
                      {weekShift(u"u-z"_s, u"Zoe"_s, weekDayAt(0, 8), weekDayAt(0, 12)),
                       weekShift(u"u-b"_s, u"Ben"_s, weekDayAt(0, 9), weekDayAt(0, 12)),
                       weekShift(u"u-a2"_s, u"Ana"_s, weekDayAt(0, 9), weekDayAt(0, 12)),
                       weekShift(u"u-a1"_s, u"Ana"_s, weekDayAt(0, 9), weekDayAt(0, 12)),
                       weekShift(u"u-l"_s, u"ana"_s, weekDayAt(0, 9), weekDayAt(0, 12))})},
        weekDayAt(7, 0));
    const OnCallWeek week = deriveOnCallWeek(board, weekDayAt(0, 10));
    const WeekCell &today = onlyLane(week).cells.first();
    ASSERT_TRUE(today);
    QStringList ids;
    for (const WeekEntry &e : *today)
        ids.append(e.goalertUserId);
    // Upper-case letters sort before lower-case ones (code units).
    EXPECT_EQ(ids, (QStringList{u"u-z"_s, u"u-a1"_s, u"u-a2"_s, u"u-b"_s, u"u-l"_s}));
}

TEST(OnCallWeek, WhoIsOnCallNow)
{
    PinnedZone zone;
    struct Case {
        const char *name;
        QList<BoardPerson> people;
        QDateTime start;
        QDateTime end;
        bool truncated;
        WeekEntryNow state;
    };
    const QDateTime now = weekDayAt(0, 10);
    // Being on call includes the start and excludes the end, so a shift that ends at 10:00 is over
    // at 10:00. For a current shift reachable wins over demo, then demo or not paged gives
    // notPaged, and what remains is unreachable. Someone missing from the people list is
    // reachUnknown, not unreachable. A truncated shift counts as running even after its listed
    // end.
    const QList<Case> cases{
        {"reachable", {weekPerson(u"u"_s, u"Ana"_s, true)}, weekDayAt(0, 8), weekDayAt(0, 12), false,
         WeekEntryNow::reachable},
        {"demo but reachable", {weekPerson(u"u"_s, u"Ana"_s, true, true)}, weekDayAt(0, 8), weekDayAt(0, 12), false,
         WeekEntryNow::reachable},
        {"demo", {weekPerson(u"u"_s, u"Ana"_s, false, true)}, weekDayAt(0, 8), weekDayAt(0, 12), false,
         WeekEntryNow::notPaged},
        {"not paged", {weekPerson(u"u"_s, u"Ana"_s, false, false, true)}, weekDayAt(0, 8), weekDayAt(0, 12), false,
         WeekEntryNow::notPaged},
        {"unreachable", {weekPerson(u"u"_s, u"Ana"_s, false)}, weekDayAt(0, 8), weekDayAt(0, 12), false,
         WeekEntryNow::unreachable},
        {"not among the people", {}, weekDayAt(0, 8), weekDayAt(0, 12), false, WeekEntryNow::reachUnknown},
        {"starts at now", {weekPerson(u"u"_s, u"Ana"_s, true)}, now, weekDayAt(0, 12), false,
         WeekEntryNow::reachable},
        {"ends at now", {weekPerson(u"u"_s, u"Ana"_s, true)}, weekDayAt(0, 8), now, false, WeekEntryNow::notNow},
        {"later", {weekPerson(u"u"_s, u"Ana"_s, true)}, weekDayAt(0, 11), weekDayAt(0, 12), false,
         WeekEntryNow::notNow},
        {"truncated, its end passed", {weekPerson(u"u"_s, u"Ana"_s, false)}, weekDayAt(0, 8), weekDayAt(0, 9), true,
         WeekEntryNow::unreachable},
    };
    for (const Case &c : cases) {
        const OnCallBoard board = weekBoard(
            {weekSchedule(u"s"_s, u"Day"_s, {}, {weekShift(u"u"_s, u"Ana"_s, c.start, c.end, c.truncated)})},
            weekDayAt(7, 0), c.people);
        const OnCallWeek week = deriveOnCallWeek(board, now);
        const WeekCell &today = onlyLane(week).cells.first();
        // Each case's shift touches today, also the one that is over and the one still to come, so
        // exactly one entry is expected. Checking that first keeps the access below valid.
        ASSERT_TRUE(today && today->size() == 1) << c.name;
        EXPECT_EQ(today->first().onCallNow, c.state) << c.name;
    }

    // A shift over several days carries its state onto each of them.
    const OnCallBoard long_ = weekBoard(
        {weekSchedule(u"s"_s, u"Day"_s, {}, {weekShift(u"u"_s, u"Ana"_s, weekDayAt(-1, 8), weekDayAt(2, 8))})},
        weekDayAt(7, 0), {weekPerson(u"u"_s, u"Ana"_s, false)});
    // Copies the lane, because the derived week is a temporary that is gone after this statement.
    const WeekLane lane = onlyLane(deriveOnCallWeek(long_, now));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(lane.cells[k]->first().onCallNow, WeekEntryNow::unreachable) << k;
}

TEST(OnCallWeek, CoversAreThoseOffTheUsualRota)
{
    PinnedZone zone;
    // The shifts follow one another without overlap, so the entries come out as Ana, Ben, Cy and
    // the expected flags can be listed in that order.
    const QList<BoardShift> shifts{weekShift(u"u-ana"_s, u"Ana"_s, weekDayAt(0, 8), weekDayAt(0, 9)),
                                   weekShift(u"u-ben"_s, u"Ben"_s, weekDayAt(0, 9), weekDayAt(0, 10)),
                                   weekShift(u"u-cy"_s, u"Cy"_s, weekDayAt(0, 10), weekDayAt(0, 11))};
    // Ana is a target herself and Ben comes in through the members of the rotation. Cy is in
    // neither, which makes him the only possible cover under the full rota.
    const QList<ScheduleTarget> targets{weekTarget(u"user"_s, u"u-ana"_s, u"Ana"_s),
                                        weekTarget(u"rotation"_s, u"rot-w"_s, u"Weekly pager"_s)};
    const QList<BoardRotation> rotations{weekRotation(u"rot-w"_s, {u"u-ben"_s})};
    struct Case {
        const char *name;
        BoardSchedule schedule;
        QList<BoardRotation> rotations;
        QList<bool> covers;
    };
    // A cover is marked only when the usual rota is fully known. A target rotation that is not on
    // the board could have anyone as a member, so even Cy stays unmarked, and a temporary block
    // also turns the marks off. With no targets at all nobody is usual, so all three are covers.
    const QList<Case> cases{
        {"the usual rota", weekSchedule(u"s"_s, u"Day"_s, targets, shifts), rotations, {false, false, true}},
        {"a temporary block", weekSchedule(u"s"_s, u"Day"_s, targets, shifts, 1), rotations, {false, false, false}},
        {"a rotation not on the board", weekSchedule(u"s"_s, u"Day"_s, targets, shifts), {}, {false, false, false}},
        {"no targets", weekSchedule(u"s"_s, u"Day"_s, {}, shifts), {}, {true, true, true}},
    };
    for (const Case &c : cases) {
        const OnCallWeek week = deriveOnCallWeek(weekBoard({c.schedule}, weekDayAt(7, 0), {}, c.rotations),
                                                 weekDayAt(0, 7));
        QList<bool> covers;
        for (const WeekEntry &e : *onlyLane(week).cells.first())
            covers.append(e.cover);
        EXPECT_EQ(covers, c.covers) << c.name;
    }
}

TEST(OnCallWeek, LanesFollowTheBoardsSchedulesWithTheirTargetSummary)
{
    PinnedZone zone;
    // Night stands before Day on the board, so sorting the lanes by name would fail the checks
    // below.
    const OnCallBoard board = weekBoard(
        {weekSchedule(u"s1"_s, u"Night"_s,
                      {weekTarget(u"user"_s, u"u-ana"_s, u"Ana Ortiz"_s),
                       weekTarget(u"rotation"_s, u"rot-w"_s, u"Weekly pager"_s)},
                      {}),
         weekSchedule(u"s2"_s, u"Day"_s, {}, {})},
        weekDayAt(7, 0));
    const OnCallWeek week = deriveOnCallWeek(board, weekDayAt(0, 10));
    ASSERT_EQ(week.lanes.size(), 2);
    EXPECT_EQ(week.lanes[0].schedule.id, u"s1"_s);
    // The target names are joined with " + " in the order of the targets, with people and
    // rotations alike.
    EXPECT_EQ(week.lanes[0].targetSummary, u"Ana Ortiz + Weekly pager"_s);
    EXPECT_EQ(week.lanes[1].targetSummary, QString());
    // A schedule with neither targets nor shifts still gets a lane with a cell for each day.
    EXPECT_EQ(week.lanes[1].cells.size(), 7);
    // With no schedules there are no lanes, even though the window covers the week.
    EXPECT_TRUE(deriveOnCallWeek(weekBoard({}, weekDayAt(7, 0)), weekDayAt(0, 10)).lanes.isEmpty());
}
