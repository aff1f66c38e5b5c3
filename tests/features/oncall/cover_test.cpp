// Cover: the preset windows under pinned zones (Monday, Sunday and across
// summer-time changes), the sheet's state as a user changes it, and the
// consequence and refusal sentences by table.
#include "clock/pinnedzone.h"
#include "features/oncall/state/coversheet.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::PinnedZone;
using korvo::testing::localAt;

namespace {

// POSIX rule for one hour ahead of UTC, with summer time from the last Sunday of March to the last
// Sunday of October. Spelling out the rule means the tests need no zone database.
constexpr char kCoverCentral[] = "CET-1CEST,M3.5.0,M10.5.0/3";
// Five hours behind UTC, with summer time from the second Sunday of March to the first Sunday of
// November, which is 1 November in 2026.
constexpr char kCoverEastern[] = "EST5EDT,M3.2.0,M11.1.0";

// Reachable by default; the tests about missing contact ways pass false.
BoardPerson coverPerson(const QString &id, const QString &label, bool reachable = true)
{
    BoardPerson p;
    p.goalertUserId = id;
    p.label = label;
    p.reachable = reachable;
    return p;
}

BoardSchedule coverNightShift()
{
    BoardSchedule s;
    s.id = u"sch-night"_s;
    s.name = u"Night shift"_s;
    return s;
}

// Tests pick people by position: 0 is Ben, who usually comes off, 1 is Dev, the one who cannot be
// reached, and 2 is Cy. Reordering the list changes what they check.
const QList<BoardPerson> kCoverPeople{coverPerson(u"u-ben"_s, u"Ben Kruger"_s), coverPerson(u"u-dev"_s, u"Dev Patel"_s, false),
                                 coverPerson(u"u-cy"_s, u"Cy Lund"_s)};

// One preset expected at one moment. The index is its place in the list: 0 to 2 are the fixed
// lengths, 3 is the next morning and 4 is Monday morning.
struct CoverPresetCase {
    const char *zone;
    QDateTime now;
    int index;
    QString label;
    QString detail;
    QDateTime end;
};

} // namespace

// The morning presets count elapsed hours from today's midnight and do not aim at a wall-clock
// time. The next morning is 30 hours on, so a clock change in between moves it from 6:00 to 5:00
// or 7:00, and the label follows.
TEST(CoverPresets, EndsByTheDeviceClockAcrossSummerTime)
{
    // Built and checked under the zone it names.
    const auto cases = [](const char *zone) {
        QList<CoverPresetCase> out;
        // Wrapping one side in QByteArray compares the characters. Two plain char pointers would
        // compare addresses.
        if (QByteArray(zone) == kCoverCentral) {
            // Monday 1 June: a week ahead, not today.
            out.append({zone, localAt(2026, 6, 1, 9, 0), 4, u"Until Monday morning"_s,
                        u"Today 9:00 AM until Mon 8 Jun 6:00 AM"_s, localAt(2026, 6, 8, 6, 0)});
            // Sunday 7 June: the next day.
            out.append({zone, localAt(2026, 6, 7, 22, 0), 4, u"Until Monday morning"_s,
                        u"Today 10:00 PM until Tomorrow 6:00 AM"_s, localAt(2026, 6, 8, 6, 0)});
            // Monday 23 March: the clocks go forward on the 29th, so seven
            // whole days end at 7:00 on the wall clock.
            out.append({zone, localAt(2026, 3, 23, 10, 17, 42), 4, u"Until Monday morning"_s,
                        u"Today 10:17 AM until Mon 30 Mar 7:00 AM"_s, localAt(2026, 3, 30, 7, 0)});
            // Saturday night before the clocks go back: 5:00 AM, and said so.
            out.append({zone, localAt(2026, 10, 24, 20, 0), 3, u"Until 5:00 AM"_s,
                        u"Today 8:00 PM until Tomorrow 5:00 AM"_s, localAt(2026, 10, 25, 5, 0)});
            // The other direction: 30 hours from midnight on 28 March cross the spring change and
            // end at 7:00. The late start at 23:30 has no effect on the end.
            out.append({zone, localAt(2026, 3, 28, 23, 30), 3, u"Until 7:00 AM"_s,
                        u"Today 11:30 PM until Tomorrow 7:00 AM"_s, localAt(2026, 3, 29, 7, 0)});
            // A day with no change, for comparison: 30 hours from midnight give 6:00.
            out.append({zone, localAt(2026, 6, 2, 14, 0), 3, u"Until 6:00 AM"_s,
                        u"Today 2:00 PM until Tomorrow 6:00 AM"_s, localAt(2026, 6, 3, 6, 0)});
            // Four elapsed hours over the change read as five on the clock.
            out.append({zone, localAt(2026, 3, 29, 1, 30), 0, u"For 4 hours"_s,
                        u"Today 1:30 AM until Today 6:30 AM"_s, localAt(2026, 3, 29, 6, 30)});
        } else {
            // Saturday 31 October in New York: the clocks go back on Sunday.
            out.append({zone, localAt(2026, 10, 31, 12, 0), 4, u"Until Monday morning"_s,
                        u"Today 12:00 PM until Mon 2 Nov 5:00 AM"_s, localAt(2026, 11, 2, 5, 0)});
            // Twelve hours from noon end at midnight, before the clocks go back that night, so
            // elapsed and wall-clock time still agree.
            out.append({zone, localAt(2026, 10, 31, 12, 0), 2, u"For 12 hours"_s,
                        u"Today 12:00 PM until Tomorrow 12:00 AM"_s, localAt(2026, 11, 1, 0, 0)});
        }
        return out;
    };
    for (const char *zone : {kCoverCentral, kCoverEastern}) {
        // Lives for one round of the loop. The cases are built after it, because localAt and the
        // labels depend on the zone in force.
        const PinnedZone pinned(zone);
        for (const CoverPresetCase &c : cases(zone)) {
            const QList<OnCallChoice<CoverWindow>> presets = coverPresets(c.now);
            ASSERT_EQ(presets.size(), 5);
            const OnCallChoice<CoverWindow> &p = presets.at(c.index);
            EXPECT_EQ(p.label, c.label) << c.zone << " " << c.now.toString(Qt::ISODate).toStdString();
            EXPECT_EQ(p.detail, c.detail) << c.label.toStdString();
            // One case starts at 10:17:42 and its text says 10:17, so the seconds must survive in
            // the window although the sentence drops them.
            EXPECT_EQ(p.value.start, c.now) << "starts at now exactly";
            EXPECT_EQ(p.value.end, c.end) << c.label.toStdString() << " "
                                          << p.value.end.toString(Qt::ISODate).toStdString();
            EXPECT_FALSE(p.attention);
        }
    }
}

TEST(CoverPresets, LabelsInOrderAndMatchingByInstant)
{
    const PinnedZone pinned(kCoverCentral);
    // The odd seconds and milliseconds are there for the matching checks below, which would not
    // notice rounding with a round time.
    const QDateTime now = localAt(2026, 6, 2, 14, 0, 7).addMSecs(250);
    const QList<OnCallChoice<CoverWindow>> presets = coverPresets(now);
    QStringList labels;
    for (const auto &p : presets)
        labels.append(p.label);
    EXPECT_EQ(labels, (QStringList{u"For 4 hours"_s, u"For 8 hours"_s, u"For 12 hours"_s, u"Until 6:00 AM"_s,
                                   u"Until Monday morning"_s}));
    // 28,800 seconds are 8 hours of elapsed time.
    EXPECT_EQ(presets.at(1).value.end, now.addSecs(28'800));
    // The same instants written in UTC still match; a second off does not.
    EXPECT_TRUE(coverPresetMatches(presets.at(0).value, now.toUTC(), now.addSecs(14'400).toUTC()));
    EXPECT_FALSE(coverPresetMatches(presets.at(0).value, now, now.addSecs(14'401)));
    // Moving the start back by 250 ms to the whole second is enough to lose the match, so starts
    // are compared down to the millisecond.
    EXPECT_FALSE(coverPresetMatches(presets.at(0).value, now.addMSecs(-250), now.addSecs(14'400)));
}

// Without a person to start from, the sheet assumes someone is added. It already has a window, the
// first preset, so choosing a person is all that is needed to make it valid.
TEST(CoverSheetState, FromCoverAShiftNobodyIsChosenAndFourHoursAreSelected)
{
    const PinnedZone pinned(kCoverCentral);
    const QDateTime now = localAt(2026, 6, 2, 14, 0);
    CoverSheet sheet(coverNightShift(), kCoverPeople, now, std::nullopt);
    EXPECT_EQ(sheet.intent(), CoverIntent::add);
    EXPECT_FALSE(sheet.person(CoverRole::taking));
    EXPECT_TRUE(sheet.matches(sheet.windows().at(0).value));
    EXPECT_FALSE(sheet.custom());
    EXPECT_FALSE(sheet.valid()) << "nobody takes the pages yet";
    EXPECT_EQ(sheet.preview(), u"Today 2:00 PM until Today 6:00 PM, pages for Night shift also go to the person you pick."_s);
    // Dev is listed although he cannot be reached: the sheet does not filter people by that.
    EXPECT_EQ(sheet.candidates(CoverRole::taking), kCoverPeople);
    sheet.choose(CoverRole::taking, kCoverPeople.at(2));
    EXPECT_TRUE(sheet.valid());
    const CoverSheetResult r = sheet.result();
    EXPECT_EQ(r.intent, CoverIntent::add);
    EXPECT_EQ(r.addLabel, u"Cy Lund"_s);
    EXPECT_EQ(r.addUserId, u"u-cy"_s);
    EXPECT_EQ(r.removeLabel, QString());
    // No one comes off in this intent, so the id is empty rather than an empty string.
    EXPECT_EQ(r.removeUserId, std::nullopt);
    EXPECT_EQ(r.start, now);
    EXPECT_EQ(r.end, now.addSecs(14'400));
}

// Opening from a person's shift fills in who comes off and starts with a replacement. Each role's
// candidates leave out whoever holds the other role, so nobody can replace themselves.
TEST(CoverSheetState, FromAShiftRowTheSwapKeepsBothPeopleApart)
{
    const PinnedZone pinned(kCoverCentral);
    const QDateTime now = localAt(2026, 6, 2, 14, 0);
    CoverSheet sheet(coverNightShift(), kCoverPeople, now, kCoverPeople.at(0));
    EXPECT_EQ(sheet.intent(), CoverIntent::replace);
    EXPECT_EQ(sheet.person(CoverRole::comingOff), kCoverPeople.at(0));
    EXPECT_EQ(sheet.candidates(CoverRole::taking), (QList<BoardPerson>{kCoverPeople.at(1), kCoverPeople.at(2)}));
    EXPECT_EQ(sheet.preview(),
              u"Today 2:00 PM until Today 6:00 PM, pages for Night shift go to the person you pick instead of Ben Kruger."_s);
    // Choosing Dev, who cannot be reached, still leaves the sheet valid.
    sheet.choose(CoverRole::taking, kCoverPeople.at(1));
    EXPECT_EQ(sheet.candidates(CoverRole::comingOff), (QList<BoardPerson>{kCoverPeople.at(0), kCoverPeople.at(2)}));
    EXPECT_TRUE(sheet.valid());

    // Switching to "add" keeps who was coming off as a label only.
    sheet.setIntent(CoverIntent::add);
    // The id decides who is affected and the label is for display. An intent that does not use a
    // role drops its id but keeps its label, so switching back and forth loses no choice.
    CoverSheetResult r = sheet.result();
    EXPECT_EQ(r.removeLabel, u"Ben Kruger"_s);
    EXPECT_EQ(r.removeUserId, std::nullopt);
    EXPECT_EQ(r.addUserId, u"u-dev"_s);
    // And "off" keeps the one taking the pages as a label only.
    sheet.setIntent(CoverIntent::off);
    r = sheet.result();
    EXPECT_EQ(r.addLabel, u"Dev Patel"_s);
    EXPECT_EQ(r.addUserId, std::nullopt);
    EXPECT_EQ(r.removeUserId, u"u-ben"_s);
    EXPECT_EQ(sheet.preview(),
              u"Today 2:00 PM until Today 6:00 PM, Ben Kruger gets no pages for Night shift. Nobody replaces them."_s);
}

// The steps build on each other: each custom time is judged against the window the previous step
// left, so their order matters.
TEST(CoverSheetState, CustomTimes)
{
    const PinnedZone pinned(kCoverCentral);
    const QDateTime now = localAt(2026, 6, 2, 14, 0);
    CoverSheet sheet(coverNightShift(), kCoverPeople, now, kCoverPeople.at(0));
    sheet.choose(CoverRole::taking, kCoverPeople.at(2));

    // A start after the current end moves the end four hours past it.
    sheet.setCustomStart(localAt(2026, 6, 3, 9, 0));
    EXPECT_EQ(sheet.end(), localAt(2026, 6, 3, 13, 0));
    EXPECT_TRUE(sheet.custom());
    EXPECT_TRUE(sheet.valid());
    // A start before the end leaves the end alone.
    sheet.setCustomStart(localAt(2026, 6, 3, 8, 0));
    EXPECT_EQ(sheet.end(), localAt(2026, 6, 3, 13, 0));

    // An end before the start is marked and cannot be booked.
    sheet.setCustomEnd(localAt(2026, 6, 3, 7, 0));
    EXPECT_TRUE(sheet.endBeforeStart());
    EXPECT_FALSE(sheet.valid());
    sheet.setCustomEnd(localAt(2026, 6, 3, 8, 0));
    EXPECT_TRUE(sheet.endBeforeStart()) << "an end equal to the start is not after it";

    // A window wholly in the past (ends before now) cannot be booked either.
    sheet.setCustomStart(localAt(2026, 6, 2, 9, 0));
    // The end at 13:00 is after the start at 9:00 but an hour before now, so the order check
    // passes and the sheet is still invalid.
    sheet.setCustomEnd(localAt(2026, 6, 2, 13, 0));
    EXPECT_FALSE(sheet.endBeforeStart());
    EXPECT_FALSE(sheet.valid());

    // Choosing a preset again leaves the custom window.
    sheet.setWindow(sheet.windows().at(2).value);
    EXPECT_FALSE(sheet.custom());
    EXPECT_TRUE(sheet.valid());

    // The pickers offer the day before now up to 180 days after it.
    EXPECT_EQ(sheet.firstPickable(), localAt(2026, 6, 1, 14, 0));
    EXPECT_EQ(sheet.firstPickable().date(), QDate(2026, 6, 1));
    // 180 days from 2 June: 28 to the end of June, 123 through July to October, and 29 in
    // November. Only the date is compared, as the clocks have changed in between.
    EXPECT_EQ(sheet.lastPickable().date(), QDate(2026, 11, 29));
}

// Either flag, demoAccount or notPaged, gives the demo sentence, and it goes before the general
// one, since both people are also unreachable. A reachable person and no person at all give no
// subtitle.
TEST(CoverSheetState, UnreachablePeopleSayWhy)
{
    BoardPerson demo = coverPerson(u"u-demo"_s, u"Demo"_s, false);
    demo.demoAccount = true;
    BoardPerson quiet = coverPerson(u"u-q"_s, u"Quinn"_s, false);
    quiet.notPaged = true;
    EXPECT_EQ(coverPersonSubtitle(std::nullopt), QString());
    EXPECT_EQ(coverPersonSubtitle(kCoverPeople.at(0)), QString());
    EXPECT_EQ(coverPersonSubtitle(demo), u"Demo account — not paged by design"_s);
    EXPECT_EQ(coverPersonSubtitle(quiet), u"Demo account — not paged by design"_s);
    EXPECT_EQ(coverPersonSubtitle(kCoverPeople.at(1)), u"They have no working way to be reached right now."_s);
}

TEST(CoverTexts, ConsequenceByIntent)
{
    const PinnedZone pinned(kCoverCentral);
    const QDateTime now = localAt(2026, 6, 2, 14, 0);
    const auto result = [&](CoverIntent intent) {
        // Both people are filled in for each intent, so the intent alone decides the sentence and
        // which names appear in it.
        return CoverSheetResult{.addLabel = u"Cy Lund"_s,
                                .addUserId = u"u-cy"_s,
                                .end = localAt(2026, 6, 3, 6, 0),
                                .intent = intent,
                                .removeLabel = u"Ben Kruger"_s,
                                .removeUserId = u"u-ben"_s,
                                .start = now};
    };
    const QList<std::pair<CoverIntent, QString>> cases{
        {CoverIntent::add,
         u"Today 2:00 PM until Tomorrow 6:00 AM, pages for Night shift also go to Cy Lund. Nobody comes off."_s},
        {CoverIntent::off,
         u"Today 2:00 PM until Tomorrow 6:00 AM, Ben Kruger gets no pages for Night shift, and nobody replaces them."_s},
        {CoverIntent::replace,
         u"Today 2:00 PM until Tomorrow 6:00 AM, pages for Night shift go to Cy Lund instead of Ben Kruger."_s},
    };
    for (const auto &[intent, text] : cases)
        EXPECT_EQ(coverConsequence(result(intent), coverNightShift(), now), text) << int(intent);
}

// The detailed sentence needs the cover_conflict code and both ends of the clash. With one end
// missing, or another code such as plan_stale, the refusal's own message is shown unchanged.
TEST(CoverTexts, RefusalsByTable)
{
    const PinnedZone pinned(kCoverCentral);
    const QDateTime now = localAt(2026, 6, 2, 14, 0);
    const auto refusal = [&](const QString &code, QStringList subjects, bool start, bool end) {
        OnCallRefusal r;
        r.code = code;
        r.message = u"That overlaps cover already booked."_s;
        r.subjects = std::move(subjects);
        if (start)
            r.conflictingStart = localAt(2026, 6, 2, 18, 0).toUTC();
        if (end)
            r.conflictingEnd = localAt(2026, 6, 3, 6, 0).toUTC();
        return r;
    };
    const QString window = u"Today 6:00 PM until Tomorrow 6:00 AM"_s;
    // Two names are joined with "and", and an empty list becomes "That person", so the sentence
    // has a subject either way.
    const QList<std::pair<OnCallRefusal, QString>> cases{
        {refusal(u"cover_conflict"_s, {u"Ana Ortiz"_s, u"Ben Kruger"_s}, true, true),
         u"Ana Ortiz and Ben Kruger already has cover booked "_s + window
             + u". Change that one, or pick a different window."_s},
        {refusal(u"cover_conflict"_s, {}, true, true),
         u"That person already has cover booked "_s + window + u". Change that one, or pick a different window."_s},
        {refusal(u"cover_conflict"_s, {u"Ana Ortiz"_s}, true, false), u"That overlaps cover already booked."_s},
        {refusal(u"cover_conflict"_s, {u"Ana Ortiz"_s}, false, true), u"That overlaps cover already booked."_s},
        {refusal(u"plan_stale"_s, {u"Ana Ortiz"_s}, true, true), u"That overlaps cover already booked."_s},
    };
    for (const auto &[r, text] : cases)
        EXPECT_EQ(coverRefusalText(r, now), text) << r.code.toStdString();
}
