// The On call section's and the coverage card's words: whether a person on
// call would be reached, the rows of a schedule card and its shift list,
// each verdict in words, the tally and the fold, and which repair a verdict
// offers to whom.
#include "features/oncall/state/coveragecard.h"
#include "features/oncall/state/oncallsectioncontent.h"
#include "oncallfixtures.h"
#include "oncallsectionfixture.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace section_words {

// Checks the words and decisions behind the On call section and the coverage card by calling plain
// functions, with no UI. Most tests take a board parsed from the shared section JSON or build a
// small one by hand, pass it on and compare whole sentences, so a change of wording has to be made
// here too. This fixed time stands in for the present wherever shifts are read, so the results do
// not depend on the day the tests run. Clock times also depend on the process's time zone, which
// the shift test pins to UTC for its own length.
const QDateTime kNow(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC);

// Parses the JSON anew on each call, so a test can change its board without affecting another.
OnCallBoard sectionBoard()
{
    return OnCallBoard::fromJson(jsonOf(kSectionBoardJson), u"nb"_s);
}

// Times read in UTC for the length of a test.
class UtcZone {
public:
    // Saves TZ, sets it to UTC and calls tzset(), since the C library may go on using the zone it
    // read earlier. The setting holds for the whole process, not just for this object's user.
    UtcZone() : m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", "UTC");
        tzset();
    }
    ~UtcZone()
    {
        // A null value means TZ was not set at all, so it is removed again; setting it to an empty
        // string would leave a different environment behind.
        if (m_saved.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_saved);
        tzset();
    }

private:
    QByteArray m_saved;
};

// Builds a person who is not reachable and has no push state, then applies the change. The change
// comes last, so it can replace the defaults too, as the case with the id "u-listed" does.
BoardPerson personWith(std::function<void(BoardPerson &)> change)
{
    BoardPerson person;
    person.goalertUserId = u"u-x"_s;
    person.label = u"Xena"_s;
    change(person);
    return person;
}

// Builds a verdict as the board would carry it. The code text defaults to the code's wire name;
// the unrecognised cases pass "x" instead, because their title quotes that text.
CoverageVerdict verdict(CoverageCode code, bool blocking, QList<CoverageSubject> subjects = {},
                        const QString &codeText = {})
{
    CoverageVerdict v;
    v.code = code;
    v.codeText = codeText.isEmpty() ? coverageCodeWire(code) : codeText;
    v.blocking = blocking;
    v.subjects = std::move(subjects);
    return v;
}


// The cases follow the order of precedence: demo account, marked not paged, listed by the board as
// not paged, reachable, then the push state. Several cases satisfy two conditions at once to prove
// that the earlier one decides.
TEST(OnCallNowReading, FirstMatchWins)
{
    OnCallBoard board;
    // Only the person with this id is affected; the others carry "u-x" and fall through to their
    // own fields.
    board.notPaged = {u"u-listed"_s};
    const QString demo = u"A shared demo sign-in, so it isn\u2019t paged. Alarms reach the rest of the rota."_s;
    const QString routed = u"Nothing is routed to them, so a page would go nowhere."_s;
    // The name is printed when a case fails, since the loop reports the same source line for all
    // of them.
    struct Case {
        const char *name;
        BoardPerson person;
        OnCallNowReading reading;
    };
    // In the expected readings the first member is true only for people who cannot be reached.
    // Someone left unpaged on purpose gets false, so a demo account raises no attention. A push
    // state of receiving does not help a person who is not reachable: they get the same sentence
    // as someone with no push state.
    const QList<Case> cases{
        {"demo account, even reachable",
         personWith([](BoardPerson &p) { p.demoAccount = true; p.reachable = true; p.channels = {u"sms"_s}; }),
         {false, demo, u"Demo account"_s}},
        {"marked not paged", personWith([](BoardPerson &p) { p.notPaged = true; p.pushState = PushState::muted; }),
         {false, demo, u"Demo account"_s}},
        {"in the board's not-paged set", personWith([](BoardPerson &p) { p.goalertUserId = u"u-listed"_s; }),
         {false, demo, u"Demo account"_s}},
        {"reachable by three channels",
         personWith([](BoardPerson &p) { p.reachable = true; p.channels = {u"sms"_s, u"voice"_s, u"push"_s}; }),
         {false, u"Paged by text message, phone call and this app"_s, u"Reachable"_s}},
        {"reachable without channels", personWith([](BoardPerson &p) { p.reachable = true; }),
         {false, u"Paged by a set-up channel"_s, u"Reachable"_s}},
        {"no device", personWith([](BoardPerson &p) { p.pushState = PushState::noDevice; }),
         {true, u"Push is on, but they have no device receiving it."_s, u"Cannot be reached"_s}},
        {"all devices muted", personWith([](BoardPerson &p) { p.pushState = PushState::muted; }),
         {true, u"Push is on, but every device of theirs is muted right now."_s, u"Cannot be reached"_s}},
        {"receiving but unreachable", personWith([](BoardPerson &p) { p.pushState = PushState::receiving; }),
         {true, routed, u"Cannot be reached"_s}},
        {"no push state", personWith([](BoardPerson &) {}), {true, routed, u"Cannot be reached"_s}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(onCallNowReading(c.person, board), c.reading) << c.name;
}

TEST(ScheduleCard, RowsOfPeopleRotationsAndBlocks)
{
    // The fixture's schedules are used by position: 0 is the day shift, 1 the night one without
    // targets, 2 the weekend one whose only target has no rules.
    const OnCallBoard board = sectionBoard();
    const QList<ScheduleCardRow> day = scheduleCardRows(board.schedules.at(0));
    // Two people, one rotation and one row for the temporary blocks. The count is asserted because
    // the rows are indexed below.
    ASSERT_EQ(day.size(), 4);
    // "Always" from the first rule, though a later one exists.
    EXPECT_EQ(day[0].kind, ScheduleCardRow::Kind::person);
    EXPECT_EQ(day[0].title, u"Ben Kruger"_s);
    // Both rules appear, joined by a middle dot, though only the first one decides the value.
    EXPECT_EQ(day[0].subtitle, u"All day, every day \u00b7 9:00 AM\u20135:00 PM, Mon"_s);
    EXPECT_EQ(day[0].value, u"Always"_s);
    EXPECT_FALSE(day[0].attention);
    EXPECT_EQ(day[0].targetId, u"u-ben"_s);
    // A timed rule gives neither "Always" nor "No hours", so the value stays empty and the hours
    // stand in the subtitle.
    EXPECT_EQ(day[1].value, QString());
    EXPECT_EQ(day[1].subtitle, u"9:00 AM\u20135:00 PM, Mon, Tue"_s);
    // People first, then rotations, whatever the wire order.
    EXPECT_EQ(day[2].kind, ScheduleCardRow::Kind::rotation);
    EXPECT_EQ(day[2].value, u"Rotation"_s);
    // Only the opening sentence is compared, which leaves the rest of the subtitle free.
    EXPECT_TRUE(day[2].subtitle.startsWith(u"Whoever holds this rotation is on call here."_s));
    EXPECT_EQ(day[3].kind, ScheduleCardRow::Kind::blocks);
    EXPECT_EQ(day[3].title, u"2 temporary blocks in force"_s);
    EXPECT_TRUE(day[3].attention);

    const QList<ScheduleCardRow> night = scheduleCardRows(board.schedules.at(1));
    ASSERT_EQ(night.size(), 1);
    // A schedule without targets still gets a row, so its card says that nobody is on it instead
    // of showing nothing.
    EXPECT_EQ(night[0].kind, ScheduleCardRow::Kind::noTargets);
    EXPECT_EQ(night[0].title, u"Nobody is on this schedule"_s);
    EXPECT_EQ(night[0].subtitle, u"It resolves to no one, so any chain step pointing at it pages nobody."_s);
    EXPECT_TRUE(night[0].attention);

    // Without rules: "No hours", the never-on-call sentence and the mark.
    const QList<ScheduleCardRow> weekend = scheduleCardRows(board.schedules.at(2));
    ASSERT_EQ(weekend.size(), 1);
    EXPECT_EQ(weekend[0].value, u"No hours"_s);
    EXPECT_EQ(weekend[0].subtitle, u"On the schedule, but no hours set \u2014 never on call"_s);
    EXPECT_TRUE(weekend[0].attention);

    // A copy of the night schedule with one block, to check the singular. The blocks row comes
    // last, after the row that says nobody is on the schedule.
    BoardSchedule one = board.schedules.at(1);
    one.temporaryBlockCount = 1;
    EXPECT_EQ(scheduleCardRows(one).last().title, u"1 temporary block in force"_s);
}

TEST(ScheduleCard, TargetValueAndAttention)
{
    // A target of kind user whose label and id do not matter here; only its rules vary.
    const auto target = [](QList<ScheduleRule> rules) {
        ScheduleTarget t;
        t.kind = u"user"_s;
        t.id = u"u"_s;
        t.label = u"U"_s;
        t.rules = std::move(rules);
        return t;
    };
    // The start and end are filled in even for an all-day rule, so the allDay flag alone has to
    // decide. A rule with no weekdays is also marked as never firing.
    const auto rule = [](bool allDay, QStringList days) {
        ScheduleRule r;
        r.allDay = allDay;
        r.start = u"09:00"_s;
        r.end = u"17:00"_s;
        r.weekdays = days;
        r.neverFires = days.isEmpty();
        return r;
    };
    const QStringList week{u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s, u"sun"_s};
    EXPECT_EQ(scheduleTargetValue(target({rule(true, week)})), u"Always"_s);
    // Monday to Saturday: one missing day is enough to lose "Always".
    EXPECT_EQ(scheduleTargetValue(target({rule(true, week.mid(0, 6))})), QString()) << "six days";
    EXPECT_EQ(scheduleTargetValue(target({rule(false, week)})), QString()) << "timed";
    // The second rule alone would read "Always", but the timed one in front of it decides.
    EXPECT_EQ(scheduleTargetValue(target({rule(false, week), rule(true, week)})), QString()) << "first rule only";
    EXPECT_EQ(scheduleTargetValue(target({})), u"No hours"_s);

    BoardSchedule schedule;
    // An all-day rule with no days. The target does have a rule, so its value is empty and not "No
    // hours", yet the row still needs attention because the rule never applies.
    schedule.targets = {target({rule(true, {})})};
    const ScheduleCardRow never = scheduleCardRows(schedule).first();
    EXPECT_TRUE(never.attention) << "a rule without days never fires";
    EXPECT_EQ(never.value, QString());
    EXPECT_EQ(shiftListTitle(1), u"Next 1 days"_s);
}

TEST(ScheduleCard, ShiftRowSubtitles)
{
    // Has to be a named object that lives to the end of the test: a temporary would restore the
    // old zone at once, and the clock times below would then depend on the machine.
    const UtcZone utc;
    const OnCallBoard board = sectionBoard();
    const QDateTime start = shiftWindowStart(board, kNow);
    EXPECT_EQ(start, QDateTime(QDate(2026, 11, 4), QTime(15, 0), Qt::UTC));
    const QList<ShiftRowContent> rows = shiftRows(board.schedules.at(0), start, kNow);
    ASSERT_EQ(rows.size(), 3);
    // This shift began before the window, so its row gives only the end and never a start time.
    EXPECT_EQ(rows[0].subtitle, u"On call since before this window, until Today 5:00 PM"_s);
    EXPECT_EQ(rows[0].userId, u"u-ben"_s);
    // "Today" and "Tomorrow" are counted from kNow, so this shift falls on 5 November 2026.
    EXPECT_EQ(rows[1].subtitle, u"Tomorrow 8:00 AM \u2192 Tomorrow 4:00 PM"_s);
    EXPECT_EQ(rows[1].value, QString());
    EXPECT_EQ(rows[2].value, u"Runs on past this window"_s);

    // A shift that starts before the window reads so even without the flag.
    BoardShift early = board.schedules.at(0).shifts.at(1);
    early.start = start.addSecs(-60);
    EXPECT_TRUE(shiftRow(early, start, kNow).subtitle.startsWith(u"On call since before this window, until "_s));

    // Without a window start the window starts now.
    OnCallBoard noWindow = board;
    // With no start on the board, the time passed in is used instead.
    noWindow.windowStart.reset();
    EXPECT_EQ(shiftWindowStart(noWindow, kNow), kNow);

    // An empty shift list gives one explaining row, not an empty list. Its user id is empty, which
    // is how it differs from a row for a real shift.
    const QList<ShiftRowContent> none = shiftRows(board.schedules.at(1), start, kNow);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].title, u"Nobody is on call in this window"_s);
    EXPECT_EQ(none[0].subtitle, u"The hours above resolve to no shifts at all."_s);
    EXPECT_TRUE(none[0].attention);
    EXPECT_TRUE(none[0].userId.isEmpty()) << "nobody to cover";
}

// Most codes appear both with the subject they name and without it, because the subjects are
// optional and each sentence needs a wording for when they are missing.
TEST(CoverageCard, VerdictCopyTable)
{
    const QString site = u"North Basin"_s;
    // Subjects are looked up by kind. The unreachable-person verdict that carries only this policy
    // must therefore say "Someone" and not use "Plant" as a name.
    const CoverageSubject policy{u"policy"_s, u"Plant"_s};
    const CoverageSubject person{u"person"_s, u"Dev Patel"_s};
    struct Case {
        CoverageVerdict verdict;
        VerdictCopy copy;
    };
    // An empty body in an expected copy means that the body is not compared, not that it must be
    // empty; those cases check the title alone. For an unrecognised code the body lists the
    // subjects' labels when there are some, and otherwise gives a general sentence.
    const QList<Case> cases{
        {verdict(CoverageCode::chainEmpty, true, {policy}),
         {u"The escalation chain is empty"_s,
          u"Plant has no steps, so an alarm at North Basin would be raised and nobody would be told. The alerting "
          "system raises no warning about this on its own."_s}},
        {verdict(CoverageCode::chainEmpty, true),
         {u"The escalation chain is empty"_s,
          u"the chain has no steps, so an alarm at North Basin would be raised and nobody would be told. The "
          "alerting system raises no warning about this on its own."_s}},
        {verdict(CoverageCode::stepReachesNobody, true, {policy, {u"step"_s, u"Step 2"_s}}),
         {u"Step 2 reaches nobody"_s,
          u"This leg of Plant has no destination that resolves to a person, so the escalation stops here."_s}},
        {verdict(CoverageCode::stepReachesNobody, true),
         {u"A step reaches nobody"_s,
          u"This leg of the chain has no destination that resolves to a person, so the escalation stops here."_s}},
        {verdict(CoverageCode::scheduleEmpty, false, {{u"schedule"_s, u"Night cover"_s}}),
         {u"Night cover has nobody on it"_s,
          u"A step of the chain points at this schedule and nobody is on it, so that leg pages no one."_s}},
        {verdict(CoverageCode::scheduleEmpty, false), {u"A schedule has nobody on it"_s, {}}},
        {verdict(CoverageCode::noOneOnCall, true),
         {u"Nobody is on call"_s,
          u"An alarm at North Basin would not reach anybody right now \u2014 nobody is scheduled."_s}},
        {verdict(CoverageCode::personOnCallUnreachable, true, {person}),
         {u"Dev Patel is on call and cannot be reached"_s,
          u"They have no confirmed way to be alerted. Only they can add one: a phone number is confirmed by a code "
          "sent to that phone, so nobody here can do it for them."_s}},
        {verdict(CoverageCode::personOnCallUnreachable, true, {policy}),
         {u"Someone is on call and cannot be reached"_s, {}}},
        {verdict(CoverageCode::methodPendingNeverVerified, false, {person}),
         {u"Dev Patel never finished setting up"_s,
          u"A contact method is still waiting for its confirmation code, so nothing is routed to it yet."_s}},
        {verdict(CoverageCode::unrecognised, false, {}, u"x"_s),
         {u"Coverage warning: x"_s,
          u"The alerting system flagged something this build does not have words for yet."_s}},
        {verdict(CoverageCode::unrecognised, false, {{u"site"_s, u"A"_s}, {u"person"_s, u"B"_s}}, u"x"_s),
         {u"Coverage warning: x"_s, u"About: A, B."_s}},
    };
    for (const Case &c : cases) {
        const VerdictCopy copy = verdictCopy(c.verdict, site);
        EXPECT_EQ(copy.title, c.copy.title);
        // The title is always compared, but the body only where the table gives one.
        if (!c.copy.body.isEmpty()) {
            EXPECT_EQ(copy.body, c.copy.body) << copy.title.toStdString();
        }
    }
    // The same code gives both words, so the blocking flag alone decides between them.
    EXPECT_EQ(verdictValue(verdict(CoverageCode::noOneOnCall, true)), u"Blocking"_s);
    EXPECT_EQ(verdictValue(verdict(CoverageCode::noOneOnCall, false)), u"Warning"_s);
}

TEST(CoverageCard, TallyFoldAndAllClear)
{
    // Turns a list of flags into verdicts, true meaning blocking. The code is the same throughout,
    // since the tally and the fold are checked on the flags.
    const auto make = [](QList<bool> blocking) {
        QList<CoverageVerdict> out;
        for (bool b : blocking)
            out.append(verdict(CoverageCode::scheduleEmpty, b));
        return out;
    };
    // The blocking count comes first, a group with no verdicts is left out, and "warning" takes
    // its plural from its own count. With no verdicts at all the text is empty.
    EXPECT_EQ(coverageTally(make({true, false, false})), u"1 blocking \u00b7 2 warnings"_s);
    EXPECT_EQ(coverageTally(make({false})), u"1 warning"_s);
    EXPECT_EQ(coverageTally(make({true})), u"1 blocking"_s);
    EXPECT_EQ(coverageTally({}), QString());

    // Up to three verdicts are shown in full. With four only two are, so the fold never stands in
    // for a single row.
    EXPECT_EQ(coverageShownCount(3), 3);
    EXPECT_EQ(coverageShownCount(4), 2);
    // The fold's title is made from the hidden verdicts alone: of four, the first two are shown
    // and the other two give "2 more warnings".
    const QList<CoverageVerdict> four = make({false, false, false, false});
    EXPECT_EQ(coverageFoldTitle(four.mid(coverageShownCount(four.size()))), u"2 more warnings"_s);
    // Two of the five are shown, leaving positions 2 to 4 hidden. One of those is blocking, so the
    // title has to name it instead of calling all three warnings.
    const QList<CoverageVerdict> five = make({false, false, false, true, false});
    EXPECT_EQ(coverageFoldTitle(five.mid(coverageShownCount(five.size()))), u"3 more \u00b7 1 blocking"_s);

    OnCallBoard board;
    board.siteReachable = true;
    // The expected value is in parentheses because the macro would otherwise split its braces at
    // the commas into separate arguments.
    EXPECT_EQ(coverageAllClear(board, u"North Basin"_s),
              (VerdictCopy{u"Everything is covered"_s,
                           u"An alarm at North Basin reaches somebody who can be contacted."_s}));
    // False and unknown give the same, weaker wording: only a definite true lets the card say that
    // an alarm reaches somebody.
    for (const std::optional<bool> reachable : {std::optional<bool>(false), std::optional<bool>()}) {
        board.siteReachable = reachable;
        EXPECT_EQ(coverageAllClear(board, u"North Basin"_s),
                  (VerdictCopy{u"No coverage problems found"_s, u"Nothing on this site\u2019s setup is flagged."_s}));
    }
    EXPECT_FALSE(coverageCaption().isEmpty());
}

TEST(CoverageCard, RepairNeedsTheRightAndATargetOnTheBoard)
{
    const OnCallBoard board = sectionBoard();
    // Every verdict made here has the same code, so the offered repair can depend only on the
    // intent and the target id.
    const auto fix = [](const QString &intent, const QString &target) {
        CoverageVerdict v = verdict(CoverageCode::scheduleEmpty, false);
        v.fixIntent = intent;
        v.fixTarget = target;
        return v;
    };
    using Kind = CoverageRepair::Kind;
    const CoverageVerdict addPerson = fix(u"schedule.addPerson"_s, u"sch-night"_s);
    // The first flag is the right to change the chain, the second the right to manage schedules.
    // Each accepted case grants only the one it needs, which shows that the other is not required.
    const std::optional<CoverageRepair> person = coverageRepair(board, false, true, addPerson, false);
    ASSERT_TRUE(person);
    EXPECT_EQ(person->kind, Kind::addPerson);
    EXPECT_EQ(person->schedule.id, u"sch-night"_s);
    EXPECT_FALSE(coverageRepair(board, true, false, addPerson, false)) << "without the manage right";
    EXPECT_FALSE(coverageRepair(board, true, true, addPerson, true)) << "while busy";
    // Both rights are granted and nothing is busy, so only the id missing from the board can
    // withhold the repair.
    EXPECT_FALSE(coverageRepair(board, true, true, fix(u"schedule.addPerson"_s, u"sch-gone"_s), false));

    // The target is a step's id. The repair has to find the policy that holds the step and return
    // both.
    const CoverageVerdict addTarget = fix(u"escalation.addTarget"_s, u"s2"_s);
    const std::optional<CoverageRepair> target = coverageRepair(board, true, false, addTarget, false);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->kind, Kind::addStepTarget);
    EXPECT_EQ(target->policy.id, u"p1"_s);
    EXPECT_EQ(target->step.id, u"s2"_s);
    EXPECT_FALSE(coverageRepair(board, false, true, addTarget, false)) << "without the chain right";

    // Adding a step takes a policy's id instead, because the new step does not exist yet. The step
    // id "s2" is on the board but must be refused for this intent.
    const std::optional<CoverageRepair> step =
        coverageRepair(board, true, false, fix(u"escalation.addStep"_s, u"p1"_s), false);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->kind, Kind::addStep);
    EXPECT_FALSE(coverageRepair(board, true, false, fix(u"escalation.addStep"_s, u"s2"_s), false))
        << "a step id is no policy";
    // An intent with no known repair offers nothing, even with both rights and a schedule that
    // exists.
    EXPECT_FALSE(coverageRepair(board, true, true, fix(u"schedule.remove"_s, u"sch-night"_s), false));
    EXPECT_FALSE(coverageRepair(board, true, true, fix(QString(), QString()), false));
}

TEST(OnCallSectionTexts, WritesAndConfirmations)
{
    const modal::KorvoConfirmSpec takeOff = takeOffConfirm(u"Dev Patel"_s, u"Day shift"_s);
    EXPECT_EQ(takeOff.title, u"Take Dev Patel off Day shift?"_s);
    // Only the start of the message is fixed here; the text after that sentence is not checked.
    EXPECT_TRUE(takeOff.message.startsWith(u"They stop being on call for Day shift from now on \u2014 this does not "
                                           "expire."_s));
    EXPECT_EQ(takeOff.confirmLabel, u"Take off"_s);
    EXPECT_EQ(hoursSavedText(u"Dev Patel"_s), u"Dev Patel\u2019s hours saved"_s);
    // Names are free text, so a percent sign or "%1" in one must come through unchanged and not be
    // filled in as a place marker.
    EXPECT_EQ(personAddedText(u"Ana 100%"_s, u"Day %1"_s), u"Ana 100% added to Day %1"_s) << "labels taken as text";
    const OnCallBoard board = sectionBoard();
    // Target 1 is the second person on the day schedule; the note joins the schedule's name and
    // that person's hours.
    EXPECT_EQ(personActionNote(board.schedules.at(0), board.schedules.at(0).targets.at(1)),
              u"Day shift \u00b7 9:00 AM\u20135:00 PM, Mon, Tue"_s);
    const QList<PersonActionChoice> choices = personActionChoices();
    // Asserted because index 2 is read next. The label and value are checked together, so the
    // removing choice cannot end up tied to another action.
    ASSERT_EQ(choices.size(), 3);
    EXPECT_EQ(choices[2].label, u"Take them off this schedule"_s);
    EXPECT_EQ(choices[2].value, PersonAction::remove);
}

} // namespace section_words
