/*
 * Turns a board, a schedule or a shift into finished English sentences and row structs, each
 * function returning a new value and keeping no state. Moments are worded by formatDayTime, hours
 * by describeHours and channels by describeChannels, so a change there shows up here. Rows carry
 * an attention flag next to their text, and ids where a person can be told from the row.
 * shiftWindowStart supplies the start that shiftRows hands on to shiftRow for its comparison.
 */
#include "features/oncall/state/oncallsectioncontent.h"

#include "features/oncall/state/oncallboardtexts.h"
#include "features/oncall/state/oncalltime.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace korvo {

OnCallNowReading onCallNowReading(const BoardPerson &person, const OnCallBoard &board)
{
    // Any one of the three signs is enough, and they are tested before reachability: a demo
    // account that is also reachable still reads "Demo account", without attention.
    if (person.demoAccount || person.notPaged || board.notPaged.contains(person.goalertUserId))
        return {false, u"A shared demo sign-in, so it isn\u2019t paged. Alarms reach the rest of the rota."_s,
                u"Demo account"_s};
    // The fallback words are used when describeChannels returns no text for a person who is
    // nevertheless marked reachable.
    if (person.reachable)
        return {false, u"Paged by %1"_s.arg(describeChannels(person).value_or(u"a set-up channel"_s)),
                u"Reachable"_s};
    const QString unreachable = u"Cannot be reached"_s;
    // The push state matters only once the person is known to be unreachable. Any state other than
    // the two tested here ends at the last return.
    if (person.pushState == PushState::noDevice)
        return {true, u"Push is on, but they have no device receiving it."_s, unreachable};
    if (person.pushState == PushState::muted)
        return {true, u"Push is on, but every device of theirs is muted right now."_s, unreachable};
    return {true, u"Nothing is routed to them, so a page would go nowhere."_s, unreachable};
}

QString onCallNowCaption(const QString &siteName)
{
    return u"Who an alarm at %1 is escalating to."_s.arg(siteName);
}

QString nobodyOnCallTitle()
{
    return u"Nobody is on call"_s;
}

QString nobodyOnCallSubtitle()
{
    return u"Every schedule this site\u2019s chain points at resolves to no one at this moment."_s;
}

namespace {

bool allWeek(const QStringList &weekdays)
{
    static const QSet<QString> seven{u"sun"_s, u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s};
    // Comparing sets makes order and repeats irrelevant, and the test is a superset test. The
    // match is exact, so "Mon" would not count as "mon".
    return QSet<QString>(weekdays.cbegin(), weekdays.cend()).contains(seven);
}

} // namespace

QString scheduleTargetValue(const ScheduleTarget &target)
{
    if (target.rules.isEmpty())
        return u"No hours"_s;
    const ScheduleRule &first = target.rules.first();
    // Later rules are not looked at here: a target whose second rule alone covers the whole week
    // gets an empty value, and its hours appear only in the row's subtitle.
    return first.allDay && allWeek(first.weekdays) ? u"Always"_s : QString();
}

QList<ScheduleCardRow> scheduleCardRows(const BoardSchedule &schedule)
{
    // The order matters to the wording, since the temporary block row speaks of "the hours above"
    // and so has to follow the person rows.
    QList<ScheduleCardRow> rows;
    // Fields are filled by position, and title, subtitle and value are all strings, so swapping
    // two of them would still compile. A target that never fires is flagged for attention.
    for (const ScheduleTarget &target : schedule.people())
        rows.append({ScheduleCardRow::Kind::person, target.label, describeHours(target), scheduleTargetValue(target),
                     !target.everFires(), target.id});
    for (const ScheduleTarget &target : schedule.rotations())
        rows.append({ScheduleCardRow::Kind::rotation, target.label,
                     u"Whoever holds this rotation is on call here. Taking a rotation off a schedule is done in the "
                     "GoAlert browser."_s,
                     u"Rotation"_s, false, QString()});
    // Tests all targets, not just people, so a schedule holding only a rotation does not get this
    // row.
    if (schedule.targets.isEmpty())
        rows.append({ScheduleCardRow::Kind::noTargets, u"Nobody is on this schedule"_s,
                     u"It resolves to no one, so any chain step pointing at it pages nobody."_s, QString(), true,
                     QString()});
    const int blocks = schedule.temporaryBlockCount;
    if (blocks > 0)
        rows.append({ScheduleCardRow::Kind::blocks,
                     blocks == 1 ? u"1 temporary block in force"_s : u"%1 temporary blocks in force"_s.arg(blocks),
                     u"Inside a temporary block the hours above and every cover are ignored entirely. Blocks are "
                     "authored in the GoAlert browser."_s,
                     QString(), true, QString()});
    return rows;
}

QString shiftListTitle(int days)
{
    return u"Next %1 days"_s.arg(days);
}

QDateTime shiftWindowStart(const OnCallBoard &board, const QDateTime &now)
{
    // The UTC conversion does not move the instant. The result is only compared with shift starts,
    // and QDateTime compares across zones correctly.
    return board.windowStart.value_or(now.toUTC());
}

ShiftRowContent shiftRow(const BoardShift &shift, const QDateTime &windowStart, const QDateTime &now)
{
    // Either sign is enough. With a window from 09:00, a shift from 06:00 to 14:00 is worded as
    // running since before the window, and its 06:00 start is not shown.
    const bool before = shift.startsBeforeWindow || shift.start < windowStart;
    const QString end = formatDayTime(shift.end, now);
    return {shift.label,
            before ? u"On call since before this window, until %1"_s.arg(end)
                   : u"%1 \u2192 %2"_s.arg(formatDayTime(shift.start, now), end),
            shift.truncated ? u"Runs on past this window"_s : QString(), false, shift.goalertUserId};
}

QList<ShiftRowContent> shiftRows(const BoardSchedule &schedule, const QDateTime &windowStart, const QDateTime &now)
{
    // The placeholder row keeps the list from ever being empty, so callers tell it from a real
    // shift by its empty userId.
    if (schedule.shifts.isEmpty())
        return {{u"Nobody is on call in this window"_s, u"The hours above resolve to no shifts at all."_s, QString(),
                 true, QString()}};
    QList<ShiftRowContent> rows;
    rows.reserve(schedule.shifts.size());
    for (const BoardShift &shift : schedule.shifts)
        rows.append(shiftRow(shift, windowStart, now));
    return rows;
}

OnCallEmptyCard noSchedulesCard()
{
    return {u"SCHEDULES"_s, u"No schedules yet"_s,
            u"A schedule is the rota an alarm escalates to. Without one, the chain can only reach named people."_s};
}

OnCallEmptyCard noRotationsCard()
{
    return {u"ROTATIONS"_s, u"No rotations yet"_s,
            u"A rotation hands the pager from one person to the next on a cadence you set."_s};
}

QList<PersonActionChoice> personActionChoices()
{
    // The removal text sends the reader to a cover instead, so it relies on the cover choice being
    // offered in the same list.
    return {{u"Change their hours"_s, u"When they are on call, permanently."_s, PersonAction::hours},
            {u"Cover their shift"_s, u"A time-boxed swap that expires on its own."_s, PersonAction::cover},
            {u"Take them off this schedule"_s, u"Permanent. For a few days, book a cover instead."_s,
             PersonAction::remove}};
}

QString personActionNote(const BoardSchedule &schedule, const ScheduleTarget &target)
{
    // Passing both texts to one arg() call replaces the markers in a single pass, so a schedule
    // name that contains "%2" stays as typed. Chained calls would substitute into the name.
    return u"%1 \u00b7 %2"_s.arg(schedule.name, describeHours(target));
}

QString addToScheduleTitle(const QString &scheduleName)
{
    return u"Add to %1"_s.arg(scheduleName);
}

QString personAddedText(const QString &personLabel, const QString &scheduleName)
{
    return u"%1 added to %2"_s.arg(personLabel, scheduleName);
}

QString hoursSavedText(const QString &targetLabel)
{
    return u"%1\u2019s hours saved"_s.arg(targetLabel);
}

QString takenOffText(const QString &targetLabel, const QString &scheduleName)
{
    return u"%1 taken off %2"_s.arg(targetLabel, scheduleName);
}

QString createdText(const QString &name)
{
    return u"%1 created"_s.arg(name);
}

modal::KorvoConfirmSpec takeOffConfirm(const QString &targetLabel, const QString &scheduleName)
{
    // The target is named only in the title and the body says "they", so the two texts have to be
    // shown together.
    return {u"Take %1 off %2?"_s.arg(targetLabel, scheduleName),
            u"They stop being on call for %1 from now on \u2014 this does not expire. If they are away for a few "
            "days, book a cover instead: a cover undoes itself, and a membership change that nobody remembers to "
            "undo leaves them off call for good."_s.arg(scheduleName),
            u"Take off"_s};
}

QString deleteScheduleTitle(const QString &scheduleName)
{
    return u"Delete the %1 schedule?"_s.arg(scheduleName);
}

} // namespace korvo
