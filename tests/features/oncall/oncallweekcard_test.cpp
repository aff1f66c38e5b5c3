// The week card's words: day names and headers, what a cell shows (not
// read, nobody, people with their state and the read-end note) and how it
// is spoken, the lane's summary line and where the grid starts to fit.
#include "features/oncall/state/oncallweekcard.h"
#include "oncallweekfixture.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
namespace card = korvo::OnCallWeekCard;
using korvo::testing::PinnedZone;

namespace {

// The id is made from the label, "u-Ana" for Ana, so entries with different labels have different
// ids.
WeekEntry weekCardEntry(const QString &label, const QString &span, WeekEntryNow now, bool cover = false)
{
    return WeekEntry{.goalertUserId = u"u-"_s + label, .label = label, .span = span, .onCallNow = now, .cover = cover};
}

// A week without schedules or a read end, enough for the day names. Index 0 is Tuesday 15
// December, so index 6 is Monday the 21st. The local zone must be pinned before the call, as it
// builds a local time.
OnCallWeek tuesdayWeek()
{
    return deriveOnCallWeek(weekBoard({}, std::nullopt), localAt(2026, 12, 15, 10, 0));
}

} // namespace

TEST(OnCallWeekCard, DayNamesAndHeaders)
{
    PinnedZone zone;
    const OnCallWeek week = tuesdayWeek();
    EXPECT_EQ(card::dayName(week, 0), u"Today, Tue 15 Dec"_s);
    EXPECT_EQ(card::dayName(week, 1), u"Wed 16 Dec"_s);
    EXPECT_EQ(card::dayName(week, 6), u"Mon 21 Dec"_s);
    EXPECT_EQ(card::gridDayTitle(week, 0), u"TODAY"_s);
    EXPECT_EQ(card::gridDayTitle(week, 1), u"WED"_s);
    EXPECT_EQ(card::gridDayDate(week, 1), u"16 Dec"_s);
    // The list puts day and date into one upper-case title, while the grid splits them into a
    // title and a date.
    EXPECT_EQ(card::listDayTitle(week, 0), u"TODAY \u00b7 TUE 15 DEC"_s);
    EXPECT_EQ(card::listDayTitle(week, 2), u"THU 17 DEC"_s);
}

TEST(OnCallWeekCard, CellsShownAndSpoken)
{
    PinnedZone zone;
    // The read end is handed over in UTC, as 17:00, yet the texts below say 6:00 PM, so the
    // conversion to local time is tested as well.
    const std::optional<QDateTime> readEnd = localAt(2026, 12, 18, 18, 0).toUTC();
    const std::optional<QDateTime> none;
    const QString lane = u"Night shift"_s;
    const QString day = u"Fri 18 Dec"_s;

    // A cell without a value was not read at all, while an empty list was read and has nobody in
    // it. The two must stay apart, or a gap in the data would look like a gap in the rota.
    EXPECT_EQ(card::entries(std::nullopt, none), (card::CellLook{u"Not read yet"_s, {}, {}}));
    EXPECT_EQ(card::spokenCell(lane, day, std::nullopt, none), u"Night shift, Fri 18 Dec: not read yet"_s);

    const WeekCell empty = QList<WeekEntry>{};
    EXPECT_EQ(card::entries(empty, none).note, u"Nobody"_s);
    EXPECT_EQ(card::spokenCell(lane, day, empty, none), u"Night shift, Fri 18 Dec: nobody"_s);
    // With a read end, "nobody" holds up to that time and no further, so the note carries both
    // halves.
    EXPECT_EQ(card::entries(empty, readEnd).note, u"Nobody until 6:00 PM \u00b7 not read after"_s);
    EXPECT_EQ(card::spokenCell(lane, day, empty, readEnd),
              u"Night shift, Fri 18 Dec: nobody until 6:00 PM, not read after"_s);

    // One entry for each state of reach that the card tells apart, with the cover flag set on Ben
    // and Dee.
    const WeekCell filled = QList<WeekEntry>{
        weekCardEntry(u"Ana"_s, u"until 6:00 AM"_s, WeekEntryNow::reachable),
        weekCardEntry(u"Ben"_s, u"All day"_s, WeekEntryNow::unreachable, true),
        weekCardEntry(u"Demo"_s, u"from 10:00 PM"_s, WeekEntryNow::notPaged),
        weekCardEntry(u"Cy"_s, u"9:00 AM\u20135:00 PM"_s, WeekEntryNow::reachUnknown),
        weekCardEntry(u"Dee"_s, u"All day"_s, WeekEntryNow::notNow, true),
    };
    const card::CellLook look = card::entries(filled, readEnd);
    EXPECT_TRUE(look.note.isEmpty());
    EXPECT_EQ(look.readEndNote, u"Not read after 6:00 PM"_s);
    // Just two of the states have a marker. An unknown reach gets neither marker nor words, so the
    // card does not guess. The cover flag passes through whatever the state is.
    EXPECT_EQ(look.entries,
              (QList<card::EntryLook>{
                  {u"Ana"_s, u"until 6:00 AM"_s, card::EntryMarker::reachable, false, false},
                  {u"Ben"_s, u"All day \u00b7 can\u2019t be reached"_s, card::EntryMarker::unreachable, true, true},
                  {u"Demo"_s, u"from 10:00 PM \u00b7 demo account, not paged"_s, card::EntryMarker::none, false,
                   false},
                  {u"Cy"_s, u"9:00 AM\u20135:00 PM"_s, card::EntryMarker::none, false, false},
                  {u"Dee"_s, u"All day"_s, card::EntryMarker::none, false, true},
              }));
    // Cy's reach is unknown, so he is spoken with his span alone, like someone who is not on call
    // now. Within an entry "cover" comes last, and the read-end note closes the sentence after the
    // last person.
    EXPECT_EQ(card::spokenCell(lane, day, filled, readEnd),
              u"Night shift, Fri 18 Dec: Ana, until 6:00 AM, on call now, can be reached; "
              u"Ben, All day, on call now, can\u2019t be reached, cover; "
              u"Demo, from 10:00 PM, on call now, demo account, not paged by design; "
              u"Cy, 9:00 AM\u20135:00 PM; Dee, All day, cover; Not read after 6:00 PM"_s);
    // One person and no read end: no separator may be left at the end.
    EXPECT_EQ(card::spokenCell(lane, day, QList<WeekEntry>{filled->first()}, none),
              u"Night shift, Fri 18 Dec: Ana, until 6:00 AM, on call now, can be reached"_s);
    EXPECT_TRUE(card::entries(filled, none).readEndNote.isEmpty());
}

TEST(OnCallWeekCard, ReadEndClockIsLocal)
{
    // 17:00 UTC is 6:00 PM an hour east.
    PinnedZone zone;
    EXPECT_EQ(card::notReadAfter(QDateTime(QDate(2026, 12, 18), QTime(17, 0), Qt::UTC)),
              u"Not read after 6:00 PM"_s);
}

TEST(OnCallWeekCard, SummaryAndGridWidth)
{
    // A lane starts with an empty summary, which stands for a schedule without targets.
    WeekLane lane;
    EXPECT_EQ(card::laneSummary(lane), u"Nobody on it"_s);
    lane.targetSummary = u"Ana + Weekly pager"_s;
    EXPECT_EQ(card::laneSummary(lane), u"Ana + Weekly pager"_s);
    // The limit grows with the second argument: 840 for 4 is 210 per unit, and 5 units make 1050,
    // which fits while 1000 does not. The limit itself counts as fitting, and half a pixel less
    // does not.
    EXPECT_TRUE(card::fitsGrid(840, 4));
    EXPECT_FALSE(card::fitsGrid(839.5, 4));
    EXPECT_TRUE(card::fitsGrid(1050, 5));
    EXPECT_FALSE(card::fitsGrid(1000, 5));
    EXPECT_EQ(card::texts().caption,
              u"Who is on call each day, per schedule. Times are in this device\u2019s time zone."_s);
    EXPECT_EQ(card::texts().legendUnreachable, u"On call now, can\u2019t be reached"_s);
}
