/*
 * Keeps a small on-call world per site slug in memory and answers reads and edits of it as JSON.
 * Who is on call is not stored: it is worked out for a given instant, from a rotation's turn to
 * its active participant, then through schedule rules and covers, and last through the targets of
 * an escalation step. The board runs that chain for the current time and adds findings about gaps.
 * An edit of an existing schedule, rotation or policy mostly goes lookup, fingerprint comparison,
 * validation, change, version bump, and the fingerprint follows from that version. Edits that
 * would take someone off call or silence alarms are refused until the caller confirms.
 */
#include "demooncall.h"

#include "demopeople.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Site = DemoOnCall::Site;

namespace {

// Monday comes first because ocRuleFires indexes this list with dayOfWeek() - 1. Reordering it
// would shift each rule to another day.
const QStringList kOcWeekdayKeys{u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s, u"sun"_s};
const QStringList kOcWeekdays{u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s};
const QStringList kOcWeekend{u"sat"_s, u"sun"_s};
const QStringList kOcEveryDay = kOcWeekdayKeys;
// Length of the shift window on the board, counted from the current quarter hour.
constexpr int kOcDays = 14;
// Sampling step of ocShifts in seconds, 900. The board rounds its window start down to the same
// step so that the samples fall on quarter hours.
constexpr qint64 kOcSample = 15 * 60;

QString ocIso(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODate);
}

// The edit token of one schedule, rotation or policy. It depends on slug, id and version alone, so
// a change is noticed by other editors when the version is bumped along with it.
QString ocFingerprint(const QString &slug, const QString &id, int version)
{
    // The 20-byte digest gives 28 Base64 characters. The first 16 carry 96 bits and leave out the
    // padding at the end.
    return QString::fromLatin1(
        QCryptographicHash::hash((slug + u':' + id + u':' + QString::number(version)).toUtf8(), QCryptographicHash::Sha1)
            .toBase64()
            .left(16));
}

// Builds the error body, with everything under "detail". Code and message are inserted after the
// extras, so an extra with one of those two keys would be overwritten.
OnCallAnswer ocRefuse(int status, const QString &code, const QString &message, QJsonObject extra = {})
{
    extra.insert(u"code"_s, code);
    extra.insert(u"message"_s, message);
    return {status, QJsonObject{{u"detail"_s, extra}}};
}

OnCallAnswer ocNotFound(const QString &what)
{
    return ocRefuse(404, u"not_found"_s, u"No such %1."_s.arg(what));
}

OnCallAnswer ocBad(const QString &message)
{
    return ocRefuse(400, u"invalid"_s, message);
}

// The 409 for an edit based on an outdated version. It carries the fingerprint of the current
// version, which the next attempt has to present.
OnCallAnswer ocStale(const QString &slug, const QString &id, int version, const QString &what)
{
    return ocRefuse(409, u"plan_stale"_s,
                    u"Someone changed this %1 since you opened it. The latest version is showing now."_s.arg(what),
                    {{u"fingerprint"_s, ocFingerprint(slug, id, version)}});
}

// Returns a pointer into site.people, or null for an unknown id. The pointer is good as long as
// that list is not changed.
const DemoOnCall::Person *ocPerson(const Site &site, const QString &id)
{
    for (const DemoOnCall::Person &p : site.people) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

// Falls back to the raw id, so an unknown person still shows up as something readable.
QString ocLabel(const Site &site, const QString &id)
{
    const DemoOnCall::Person *p = ocPerson(site, id);
    return p ? p->label : id;
}

// Gives write access to the element with this id, or null. The pointer leads into the list itself,
// so appending to or removing from that list invalidates it.
template<typename T>
T *ocFind(QList<T> &items, const QString &id)
{
    for (T &item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// The read-only overload lets the functions that take a const Site search its lists without
// forcing a deep copy of shared list data.
template<typename T>
const T *ocFind(const QList<T> &items, const QString &id)
{
    for (const T &item : items) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// An unknown zone name is treated as UTC, so the date arithmetic below has a valid zone to work
// in.
QTimeZone ocZone(const QString &name)
{
    const QTimeZone zone(name.toUtf8());
    return zone.isValid() ? zone : QTimeZone::utc();
}

// The k-th hand-over of a rotation (k may be negative).
QDateTime ocHandoff(const DemoOnCall::Rotation &r, qint64 k)
{
    // The steps are counted in the rotation's own zone. A hand-over at 08:00 therefore stays at
    // 08:00 local time when the clocks change, although the UTC time moves by an hour.
    const QDateTime first = r.firstHandoff.toTimeZone(ocZone(r.timeZone));
    // A shift length below 1 counts as 1, which keeps successive hand-overs apart and lets the
    // loops in ocTurn end. With a weekly cadence, length 2 and k = 3, n is 6 and the hand-over
    // lies 42 days after the first.
    const qint64 n = qint64(std::max(1, r.shiftLength)) * k;
    // Months are added to the first hand-over, not to the previous one, so a short month leaves no
    // drift: a start on 31 January gives the last day of February and then 31 March again.
    if (r.cadence == u"monthly"_s)
        return first.addMonths(int(n));
    if (r.cadence == u"weekly"_s)
        return first.addDays(7 * n);
    if (r.cadence == u"daily"_s)
        return first.addDays(n);
    // Hourly, and also the fallback for a cadence not named above. It counts elapsed seconds, so a
    // clock change does not stretch or shorten a turn.
    return first.addSecs(3600 * n);
}

// How many hand-overs lie at or before t (0 before the first one... -1).
qint64 ocTurn(const DemoOnCall::Rotation &r, const QDateTime &t)
{
    // Rough length of one cadence unit in seconds, with a month taken as 30 days. It only has to
    // land near the answer, because the two loops below correct it.
    const qint64 approx = r.cadence == u"monthly"_s  ? 30 * 86400
                          : r.cadence == u"weekly"_s ? 7 * 86400
                          : r.cadence == u"daily"_s  ? 86400
                                                     : 3600;
    // The division truncates towards zero, so the guess can be too high. One day before the first
    // weekly hand-over it gives 0, and the first loop lowers that to -1.
    qint64 k = r.firstHandoff.secsTo(t) / (approx * std::max(1, r.shiftLength));
    // Steps back while the guessed hand-over is still ahead of t. For a monthly rotation 360 days
    // in, the guess is 12, but the twelfth hand-over comes after about 365 days, so k becomes 11.
    while (ocHandoff(r, k) > t)
        --k;
    // Afterwards hand-over k is at or before t and hand-over k + 1 is after it. An instant exactly
    // on a hand-over belongs to the new turn.
    while (ocHandoff(r, k + 1) <= t)
        ++k;
    return k;
}

// Treats the participants as a ring and picks the one the turn number, shifted by activeOffset,
// points at. An empty rotation has nobody active, and callers have to handle that.
std::optional<QString> ocActive(const DemoOnCall::Rotation &r, const QDateTime &t)
{
    if (r.participants.isEmpty())
        return std::nullopt;
    const qint64 n = r.participants.size();
    // The remainder of a negative number is negative in C++, hence the second modulo. With three
    // participants, turn -1 and offset 0, it goes from -1 to 2, the last participant.
    const qint64 index = (((ocTurn(r, t) + r.activeOffset) % n) + n) % n;
    return r.participants.at(index);
}

// Expects the time already converted to the schedule's zone, since weekdays and clock times are
// compared as they stand.
bool ocRuleFires(const DemoOnCall::Rule &rule, const QDateTime &local)
{
    // Qt numbers Monday as 1 and Sunday as 7, so subtracting one gives the index into the key
    // list. Yesterday is needed for windows that run past midnight.
    const QString today = kOcWeekdayKeys.at(local.date().dayOfWeek() - 1);
    const QString yesterday = kOcWeekdayKeys.at(local.date().addDays(-1).dayOfWeek() - 1);
    if (rule.allDay)
        return rule.weekdays.contains(today);
    const QTime start = QTime::fromString(rule.start, u"HH:mm"_s);
    const QTime end = QTime::fromString(rule.end, u"HH:mm"_s);
    // A start or end that does not parse makes the rule silent instead of letting it match at a
    // wrong time.
    if (!start.isValid() || !end.isValid())
        return false;
    const QTime time = local.time();
    // The end is exclusive: 07:00 to 19:00 fires at 07:00 and no longer at 19:00, so adjoining
    // windows do not overlap. Equal times fall through to the overnight case and cover a full day:
    // 08:00 to 08:00 on Monday runs until Tuesday 08:00.
    if (start < end)
        return rule.weekdays.contains(today) && time >= start && time < end;
    // Overnight: from start on the rule's day until end the next morning.
    return (rule.weekdays.contains(today) && time >= start) || (rule.weekdays.contains(yesterday) && time < end);
}

// Who a schedule puts on call at t, cover included.
QStringList ocScheduleOnCall(const Site &site, const DemoOnCall::Schedule &s, const QDateTime &t)
{
    // The rules are judged in local time, while covers and rotations are compared with the instant
    // t itself.
    const QDateTime local = t.toTimeZone(ocZone(s.timeZone));
    QStringList out;
    for (const DemoOnCall::ScheduleTarget &target : s.targets) {
        // One firing rule is enough. A target without rules does not fire.
        const bool fires = std::any_of(target.rules.cbegin(), target.rules.cend(),
                                       [&](const DemoOnCall::Rule &rule) { return ocRuleFires(rule, local); });
        if (!fires)
            continue;
        if (target.kind == u"user"_s) {
            // Any kind other than "user" is looked up as a rotation. If the id is unknown or the
            // rotation is empty, the target adds nobody.
            out.append(target.id);
        } else if (const DemoOnCall::Rotation *r = ocFind(site.rotations, target.id)) {
            if (const std::optional<QString> who = ocActive(*r, t))
                out.append(*who);
        }
    }
    // Covers come after the targets so that they override the weekly plan. They apply in list
    // order, so a later cover works on the result of the earlier ones.
    for (const DemoOnCall::Cover &c : s.covers) {
        if (t < c.start || t >= c.end)
            continue;
        // "off" just removes, "add" just adds and "replace" does both. A replace puts its person
        // on call even when the one it removes was not on call at that moment.
        if (c.intent != u"add"_s)
            out.removeAll(c.remove);
        if (c.intent != u"off"_s && !c.add.isEmpty())
            out.append(c.add);
    }
    // The same person can come from a rule, a rotation and a cover at once. The first mention
    // keeps its place.
    out.removeDuplicates();
    return out;
}

// Resolves a step's targets to person ids at t. Schedules go through ocScheduleOnCall and so
// respect covers, while a rotation named directly gives its active participant whatever the
// schedules' hours are.
QStringList ocStepPeople(const Site &site, const DemoOnCall::Step &step, const QDateTime &t)
{
    QStringList out;
    for (const DemoOnCall::StepTarget &target : step.targets) {
        if (target.kind == u"user"_s) {
            out.append(target.id);
        } else if (target.kind == u"schedule"_s) {
            if (const DemoOnCall::Schedule *s = ocFind(site.schedules, target.id))
                out += ocScheduleOnCall(site, *s, t);
        } else if (const DemoOnCall::Rotation *r = ocFind(site.rotations, target.id)) {
            if (const std::optional<QString> who = ocActive(*r, t))
                out.append(*who);
        }
    }
    out.removeDuplicates();
    return out;
}

// The labels of the reachable people a step pages now.
QStringList ocStepReaches(const Site &site, const DemoOnCall::Step &step, const QDateTime &t)
{
    QStringList out;
    for (const QString &id : ocStepPeople(site, step, t)) {
        const DemoOnCall::Person *p = ocPerson(site, id);
        // Demo accounts and people without a working channel are dropped here, though ocStepPeople
        // still lists them. A step that pages nobody but such people counts as reaching nobody.
        if (p && p->reachable && !p->demo)
            out.append(p->label);
    }
    return out;
}

// Collects everybody on a schedule at t, plus the active participant of each rotation that a step
// pages directly. People named directly as step targets are not counted as on call.
QSet<QString> ocOnCallNow(const Site &site, const QDateTime &t)
{
    QSet<QString> out;
    for (const DemoOnCall::Schedule &s : site.schedules) {
        for (const QString &id : ocScheduleOnCall(site, s, t))
            out.insert(id);
    }
    // This catches rotations that appear on no schedule, such as rot-relief in the North Basin
    // data. The policy's live flag plays no part here.
    for (const DemoOnCall::Policy &p : site.policies) {
        for (const DemoOnCall::Step &step : p.steps) {
            for (const DemoOnCall::StepTarget &target : step.targets) {
                if (target.kind == u"rotation"_s) {
                    if (const DemoOnCall::Rotation *r = ocFind(site.rotations, target.id)) {
                        if (const std::optional<QString> who = ocActive(*r, t))
                            out.insert(*who);
                    }
                }
            }
        }
    }
    return out;
}

QJsonArray ocTexts(const QStringList &texts)
{
    return QJsonArray::fromStringList(texts);
}

// Lists what still refers to a schedule or rotation. The board shows the list and the delete
// methods refuse on it, so both judge by the same rule.
QJsonArray ocBlockers(const Site &site, const QString &kind, const QString &id)
{
    QJsonArray out;
    for (const DemoOnCall::Policy &p : site.policies) {
        for (qsizetype i = 0; i < p.steps.size(); ++i) {
            for (const DemoOnCall::StepTarget &target : p.steps[i].targets) {
                // Each matching target gives one entry. The step number in the text starts at 1,
                // as on the board.
                if (target.kind == kind && target.id == id)
                    out.append(QJsonObject{{u"kind"_s, u"policy"_s}, {u"id"_s, p.id}, {u"name"_s, p.name},
                                           {u"detail"_s, u"step %1"_s.arg(i + 1)}});
            }
        }
    }
    // Schedules can contain rotations but not other schedules, so the second search is of use for
    // rotations alone.
    if (kind == u"rotation"_s) {
        for (const DemoOnCall::Schedule &s : site.schedules) {
            for (const DemoOnCall::ScheduleTarget &target : s.targets) {
                // A target that is not a user counts as a rotation, the same reading as in
                // ocScheduleOnCall.
                if (target.kind != u"user"_s && target.id == id)
                    out.append(QJsonObject{{u"kind"_s, u"schedule"_s}, {u"id"_s, s.id}, {u"name"_s, s.name},
                                           {u"detail"_s, QString()}});
            }
        }
    }
    return out;
}

QJsonObject ocDeletable(const QJsonArray &blockers)
{
    return {{u"ok"_s, blockers.isEmpty()}, {u"blockedBy"_s, blockers}};
}

// One finding for the board's coverage block. The "fix" key is present just when an intent is
// given, so a finding without a suggested remedy lacks it altogether.
QJsonObject ocVerdict(const QString &code, const QString &severity, const QJsonArray &subjects,
                      const QString &intent = {}, const QString &target = {})
{
    QJsonObject v{{u"code"_s, code}, {u"severity"_s, severity}, {u"subjects"_s, subjects}};
    if (!intent.isEmpty())
        v.insert(u"fix"_s, QJsonObject{{u"intent"_s, intent}, {u"target"_s, target}});
    return v;
}

QJsonObject ocSubject(const QString &kind, const QString &label, const QString &id = {})
{
    return {{u"kind"_s, kind}, {u"label"_s, label}, {u"id"_s, id}};
}

// Contiguous on-call spans of each person of a schedule, sampled every 15
// minutes from two days before the window to its end.
QJsonArray ocShifts(const Site &site, const DemoOnCall::Schedule &s, const QDateTime &from, const QDateTime &to)
{
    struct Open {
        QDateTime start;
    };
    // Maps each person who is on call at the current sample to the moment their span began.
    QHash<QString, Open> open;
    QList<std::pair<QString, std::pair<QDateTime, QDateTime>>> spans;
    // The two days of lead-in give a shift that is already running at the window's start its real
    // beginning. A shift running for longer than that appears to begin at the start of the scan.
    const QDateTime scanFrom = from.addDays(-2);
    // A change between two samples shows up at the next one, so a hand-over at 08:05 is reported
    // at 08:15. Sixteen days at 96 samples a day make 1536 evaluations of the schedule, which is
    // the main cost of a board.
    for (QDateTime t = scanFrom; t < to; t = t.addSecs(kOcSample)) {
        const QStringList now = ocScheduleOnCall(site, s, t);
        // Closes the spans of people who dropped out at this sample. The entry is copied before
        // the erase, and the iterator moves on by itself only when nothing was erased.
        for (auto it = open.begin(); it != open.end();) {
            if (!now.contains(it.key())) {
                spans.append({it.key(), {it->start, t}});
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        // Someone already open keeps the original start, which is what joins neighbouring samples
        // into one span.
        for (const QString &id : now) {
            if (!open.contains(id))
                open.insert(id, Open{t});
        }
    }
    QJsonArray out;
    const auto add = [&](const QString &id, const QDateTime &start, const QDateTime &end, bool truncated) {
        // Drops spans that lie wholly in the lead-in and so ended before the window opens.
        if (end <= from)
            return;
        out.append(QJsonObject{{u"goalertUserId"_s, id}, {u"label"_s, ocLabel(site, id)}, {u"start"_s, ocIso(start)},
                               {u"end"_s, ocIso(end)}, {u"truncated"_s, truncated},
                               {u"startsBeforeWindow"_s, start < from}});
    };
    // Finished spans come out in the order they ended, followed by the running ones in hash order.
    // The result is therefore not sorted by start.
    for (const auto &[id, span] : spans)
        add(id, span.first, span.second, false);
    // These people are still on call at the last sample, so the end is just the edge of the window
    // and is marked as truncated.
    for (auto it = open.cbegin(); it != open.cend(); ++it)
        add(it.key(), it->start, to, true);
    return out;
}

// An empty weekday list can never match in ocRuleFires, and neverFires tells the reader so. Start
// and end are left out for an all-day rule, where they have no meaning.
QJsonObject ocRuleJson(const DemoOnCall::Rule &rule)
{
    QJsonObject json{{u"weekdays"_s, ocTexts(rule.weekdays)}, {u"allDay"_s, rule.allDay},
                     {u"neverFires"_s, rule.weekdays.isEmpty()}};
    if (!rule.allDay) {
        json.insert(u"start"_s, rule.start);
        json.insert(u"end"_s, rule.end);
    }
    return json;
}

// A kind other than user or schedule is taken as a rotation. When the target no longer exists, its
// id serves as the label.
QString ocTargetLabel(const Site &site, const QString &kind, const QString &id)
{
    if (kind == u"user"_s)
        return ocLabel(site, id);
    if (kind == u"schedule"_s) {
        const DemoOnCall::Schedule *s = ocFind(site.schedules, id);
        return s ? s->name : id;
    }
    const DemoOnCall::Rotation *r = ocFind(site.rotations, id);
    return r ? r->name : id;
}

DemoOnCall::Rule ocRule(QStringList days, QString start, QString end)
{
    return DemoOnCall::Rule{std::move(days), std::move(start), std::move(end), false};
}

DemoOnCall::Rule ocAllDay(QStringList days)
{
    return DemoOnCall::Rule{std::move(days), QString(), QString(), true};
}

// The Monday 08:00 (Berlin) before `now`, four weeks back.
QDateTime ocPastMonday(const QDateTime &now)
{
    // Going back 28 days keeps the weekday, and the loop then walks back to Monday. If today is a
    // Wednesday in Berlin, the result is the Monday 30 days ago. A rotation anchored there has
    // several turns behind it.
    const QTimeZone berlin("Europe/Berlin");
    QDate day = now.toTimeZone(berlin).date().addDays(-28);
    while (day.dayOfWeek() != 1)
        day = day.addDays(-1);
    return QDateTime(day, QTime(8, 0), berlin).toUTC();
}

// Seeds a site with a variety of states to look at: a demo account, different push states, a
// person without a channel, overnight rules, a booked cover and a step that reaches nobody. Dates
// are taken relative to now, so the data is current whenever it is built.
Site ocNorthBasin(const QDateTime &now)
{
    Site site;
    site.slug = QLatin1String(northBasin);
    site.people = {
        {u"gu-demo"_s, u"Fernlo demo"_s, u"demo@demo.fernlo.example"_s, {u"push"_s}, u"demo_account"_s, true, true},
        {u"gu-ada"_s, u"Ada Brandt"_s, u"ada@north-basin.example"_s, {u"sms"_s, u"voice"_s, u"push"_s}, u"receiving"_s},
        {u"gu-otto"_s, u"Otto Kern"_s, u"otto@north-basin.example"_s, {u"sms"_s}, u"no_device"_s},
        {u"gu-ingrid"_s, u"Ingrid Holm"_s, u"ingrid@north-basin.example"_s, {u"email"_s, u"push"_s}, u"muted"_s},
        {u"gu-marek"_s, u"Marek Nowak"_s, u"marek@north-basin.example"_s, {}, u"no_device"_s, false},
        {u"gu-priya"_s, u"Priya Raman"_s, u"priya@north-basin.example"_s, {u"voice"_s, u"push"_s}, u"receiving"_s},
    };
    const QDateTime monday = ocPastMonday(now);
    // The relief rotation is anchored two hours after the night pager, so it hands over at 10:00
    // Berlin time instead of 08:00.
    site.rotations = {
        {u"rot-night"_s, u"Night pager"_s, u"Europe/Berlin"_s, u"weekly"_s, 1, 1,
         {u"gu-otto"_s, u"gu-ingrid"_s, u"gu-ada"_s}, monday, 0},
        {u"rot-relief"_s, u"Weekend relief"_s, u"Europe/Berlin"_s, u"daily"_s, 2, 1, {u"gu-priya"_s, u"gu-marek"_s},
         monday.addSecs(2 * 3600), 0},
    };
    // Tomorrow evening Ingrid covers Otto's night.
    const QTimeZone berlin("Europe/Berlin");
    // Tomorrow is taken from the Berlin date, which can differ from the UTC date around midnight.
    // The cover below runs from 19:00 that day to 07:00 the next.
    const QDate tomorrow = now.toTimeZone(berlin).date().addDays(1);
    site.schedules = {
        {u"sch-day"_s, u"Day operators"_s, u"Europe/Berlin"_s, 1,
         {{u"user"_s, u"gu-ada"_s, {ocRule(kOcWeekdays, u"07:00"_s, u"19:00"_s)}},
          {u"user"_s, u"gu-priya"_s, {ocRule(kOcWeekend, u"07:00"_s, u"19:00"_s)}},
          {u"user"_s, u"gu-otto"_s, {ocRule({u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s}, u"19:00"_s, u"07:00"_s)}}},
         {{u"cov-1"_s, u"replace"_s, QDateTime(tomorrow, QTime(19, 0), berlin).toUTC(),
           QDateTime(tomorrow.addDays(1), QTime(7, 0), berlin).toUTC(), u"gu-ingrid"_s, u"gu-otto"_s}}},
        {u"sch-night"_s, u"Night standby"_s, u"Europe/Berlin"_s, 1,
         {{u"rotation"_s, u"rot-night"_s, {ocRule(kOcEveryDay, u"19:00"_s, u"07:00"_s)}}},
         {}},
    };
    // Delays are in minutes. The two policies use all three kinds of step target: schedules,
    // rotations and single people.
    site.policies = {
        {u"pol-plant"_s, u"Plant alarms"_s, 2, true, 1,
         {{u"st-1"_s, 0, {{u"schedule"_s, u"sch-day"_s}}},
          {u"st-2"_s, 15, {{u"schedule"_s, u"sch-night"_s}, {u"user"_s, u"gu-ada"_s}}},
          {u"st-3"_s, 30, {{u"rotation"_s, u"rot-night"_s}}}}},
        // Its second step pages only Marek, who has no working channel: a gap.
        {u"pol-dosing"_s, u"Chemical dosing"_s, 0, true, 1,
         {{u"st-4"_s, 0, {{u"rotation"_s, u"rot-relief"_s}}}, {u"st-5"_s, 10, {{u"user"_s, u"gu-marek"_s}}}}},
    };
    // New ids start at 10, clear of the numbers used in the seeded ids such as st-5 and cov-1.
    site.nextId = 10;
    return site;
}

// A simpler site: one weekly rotation covers every day around the clock through a single schedule,
// and after 20 minutes the policy goes on to page a fixed person.
Site ocSouthWorks(const QDateTime &now)
{
    Site site;
    site.slug = QLatin1String(southWorks);
    site.people = {
        {u"gu-nora"_s, u"Nora Quinn"_s, u"nora@south-works.example"_s, {u"sms"_s, u"push"_s}, u"receiving"_s},
        {u"gu-ben"_s, u"Ben Adler"_s, u"ben@south-works.example"_s, {u"voice"_s}, u"no_device"_s},
        {u"gu-kai"_s, u"kai@south-works.example"_s, u"kai@south-works.example"_s, {u"email"_s}, u"unknown"_s},
    };
    site.rotations = {{u"rot-sw"_s, u"Operators"_s, u"Europe/Berlin"_s, u"weekly"_s, 1, 1,
                       {u"gu-ben"_s, u"gu-kai"_s}, ocPastMonday(now), 0}};
    site.schedules = {{u"sch-sw"_s, u"Plant cover"_s, u"Europe/Berlin"_s, 1,
                       {{u"rotation"_s, u"rot-sw"_s, {ocAllDay(kOcEveryDay)}}},
                       {}}};
    site.policies = {{u"pol-sw"_s, u"Treatment alarms"_s, 1, true, 1,
                      {{u"st-1"_s, 0, {{u"schedule"_s, u"sch-sw"_s}}}, {u"st-2"_s, 20, {{u"user"_s, u"gu-nora"_s}}}}}};
    site.nextId = 10;
    return site;
}

// One counter serves all prefixes of a site, so sch-10 may be followed by rot-11. It only counts
// up, so the id of a deleted item is not handed out again.
QString ocNewId(Site &site, const QString &prefix)
{
    return prefix + u'-' + QString::number(site.nextId++);
}

// Gives nothing for a missing or unreadable time, which callers turn into a refusal. An ISO text
// without an offset is read in the server's local time before the conversion to UTC.
std::optional<QDateTime> ocTime(const QJsonValue &value)
{
    const QDateTime t = QDateTime::fromString(value.toString(), Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    return t.toUTC();
}

// Checks names before they are stored, because ocZone would otherwise quietly replace an unknown
// one with UTC.
bool ocValidZone(const QString &zone)
{
    return zone == u"UTC"_s || QTimeZone(zone.toUtf8()).isValid();
}

// These names must match the branches in ocHandoff and ocTurn. An unknown cadence let through here
// would run as hourly.
bool ocValidCadence(const QString &cadence)
{
    return QStringList{u"hourly"_s, u"daily"_s, u"weekly"_s, u"monthly"_s}.contains(cadence);
}

// Reads the windows of one person. One bad entry rejects the whole list, while an empty array is
// valid and gives a list with no rules, so the two results must be told apart.
std::optional<QList<DemoOnCall::Rule>> ocWindows(const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    // Asks for two-digit 24-hour times: "07:00" passes, while "7:00" and "24:00" do not. This is
    // the form that ocRuleFires parses later.
    static const QRegularExpression clock(u"^([01][0-9]|2[0-3]):[0-5][0-9]$"_s);
    QList<DemoOnCall::Rule> rules;
    for (const QJsonValue &entry : value.toArray()) {
        const QJsonObject w = entry.toObject();
        DemoOnCall::Rule rule;
        rule.allDay = w.value(u"allDay"_s).toBool();
        for (const QJsonValue &day : w.value(u"weekdays"_s).toArray()) {
            if (!kOcWeekdayKeys.contains(day.toString()))
                return std::nullopt;
            rule.weekdays.append(day.toString());
        }
        // Times sent along with an all-day window are neither checked nor kept.
        if (!rule.allDay) {
            rule.start = w.value(u"startTime"_s).toString();
            rule.end = w.value(u"endTime"_s).toString();
            if (!clock.match(rule.start).hasMatch() || !clock.match(rule.end).hasMatch())
                return std::nullopt;
        }
        rules.append(rule);
    }
    return rules;
}

} // namespace

// Both sites are seeded from the same instant. Their covers and first hand-overs stay where they
// are as time moves on, so a booked cover eventually expires.
DemoOnCall::DemoOnCall(Clock &clock)
    : m_clock(clock)
{
    const QDateTime t = now();
    m_sites.insert(QLatin1String(northBasin), ocNorthBasin(t));
    m_sites.insert(QLatin1String(southWorks), ocSouthWorks(t));
}

// Tries schedules, then rotations, then policies, and gives an empty string for an id that none of
// them has. The ids carry a prefix for their kind, which keeps the three lists from clashing.
QString DemoOnCall::fingerprintOf(const QString &slug, const QString &id) const
{
    const Site &site = m_sites[slug];
    if (const Schedule *s = ocFind(site.schedules, id))
        return ocFingerprint(slug, id, s->version);
    if (const Rotation *r = ocFind(site.rotations, id))
        return ocFingerprint(slug, id, r->version);
    if (const Policy *p = ocFind(site.policies, id))
        return ocFingerprint(slug, id, p->version);
    return QString();
}

// Builds the whole picture of a site for one instant t, including its verdicts. Nothing is cached,
// so an edit or the passing of time shows in the next call.
QJsonObject DemoOnCall::board(const QString &slug) const
{
    const Site &site = m_sites[slug];
    const QDateTime t = now();
    // The integer division rounds down to a quarter hour: 10:07:30 becomes 10:00. Shift samples
    // thus fall on usual hand-over times, and repeated calls within the same quarter hour get the
    // same window.
    const QDateTime from = QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() / kOcSample * kOcSample, Qt::UTC);
    const QDateTime to = from.addDays(kOcDays);
    // Uses the exact time and not the rounded window start, so a change within the quarter hour
    // already counts here.
    const QSet<QString> onCall = ocOnCallNow(site, t);

    QJsonArray people;
    QStringList notPaged;
    for (const Person &p : site.people) {
        people.append(QJsonObject{{u"goalertUserId"_s, p.id}, {u"label"_s, p.label}, {u"email"_s, p.email},
                                  {u"reachable"_s, p.reachable}, {u"onCall"_s, onCall.contains(p.id)},
                                  {u"channels"_s, ocTexts(p.channels)}, {u"pushState"_s, p.pushState},
                                  {u"demoAccount"_s, p.demo}});
        if (p.demo)
            notPaged.append(p.id);
    }

    QJsonArray verdicts;
    QJsonArray schedules;
    for (const Schedule &s : site.schedules) {
        QJsonArray targets;
        for (const ScheduleTarget &target : s.targets) {
            QJsonArray rules;
            for (const Rule &rule : target.rules)
                rules.append(ocRuleJson(rule));
            targets.append(QJsonObject{{u"kind"_s, target.kind}, {u"id"_s, target.id},
                                       {u"label"_s, ocTargetLabel(site, target.kind, target.id)}, {u"rules"_s, rules}});
        }
        schedules.append(QJsonObject{{u"id"_s, s.id}, {u"name"_s, s.name}, {u"timeZone"_s, s.timeZone},
                                     {u"fingerprint"_s, ocFingerprint(slug, s.id, s.version)},
                                     {u"targets"_s, targets}, {u"temporaryBlockCount"_s, 0},
                                     {u"shifts"_s, ocShifts(site, s, from, to)},
                                     {u"deletable"_s, ocDeletable(ocBlockers(site, u"schedule"_s, s.id))}});
        // A schedule without targets gets a warning with the edit that would fill it. This is the
        // state right after createSchedule.
        if (s.targets.isEmpty())
            verdicts.append(ocVerdict(u"schedule_empty"_s, u"warning"_s, {ocSubject(u"schedule"_s, s.name, s.id)},
                                      u"schedule.addPerson"_s, s.id));
    }

    QJsonArray rotations;
    for (const Rotation &r : site.rotations) {
        QJsonArray participants;
        for (qsizetype i = 0; i < r.participants.size(); ++i)
            participants.append(QJsonObject{{u"goalertUserId"_s, r.participants[i]},
                                            {u"label"_s, ocLabel(site, r.participants[i])}, {u"position"_s, i}});
        QJsonObject rotation{{u"id"_s, r.id}, {u"name"_s, r.name}, {u"timeZone"_s, r.timeZone},
                             {u"cadence"_s, r.cadence}, {u"shiftLength"_s, r.shiftLength},
                             {u"fingerprint"_s, ocFingerprint(slug, r.id, r.version)},
                             {u"participants"_s, participants},
                             {u"deletable"_s, ocDeletable(ocBlockers(site, u"rotation"_s, r.id))}};
        // An empty rotation has no active participant. It then gets no "activeParticipant" key and
        // an empty list of hand-over times.
        if (const std::optional<QString> active = ocActive(r, t)) {
            rotation.insert(u"activeParticipant"_s,
                            QJsonObject{{u"goalertUserId"_s, *active}, {u"label"_s, ocLabel(site, *active)},
                                        {u"position"_s, r.participants.indexOf(*active)}});
            QJsonArray next;
            const qint64 turn = ocTurn(r, t);
            // The turn is the index of the latest hand-over already passed, so adding 1, 2 and 3
            // gives the next three.
            for (qint64 k = 1; k <= 3; ++k)
                next.append(ocIso(ocHandoff(r, turn + k)));
            rotation.insert(u"nextHandoffTimes"_s, next);
        } else {
            rotation.insert(u"nextHandoffTimes"_s, QJsonArray());
        }
        rotations.append(rotation);
    }

    QJsonArray policies;
    // Becomes true as soon as one step of one live policy reaches somebody at t.
    bool siteReachable = false;
    for (const Policy &p : site.policies) {
        QJsonArray steps;
        for (qsizetype i = 0; i < p.steps.size(); ++i) {
            const Step &step = p.steps[i];
            const QStringList reaches = ocStepReaches(site, step, t);
            siteReachable = siteReachable || (p.live && !reaches.isEmpty());
            QJsonArray targets;
            for (const StepTarget &target : step.targets) {
                const Person *person = target.kind == u"user"_s ? ocPerson(site, target.id) : nullptr;
                QJsonObject json{{u"kind"_s, target.kind}, {u"id"_s, target.id},
                                 {u"label"_s, ocTargetLabel(site, target.kind, target.id)}, {u"opaque"_s, false}};
                // Set for a known person alone, so a missing key means the target is a schedule, a
                // rotation or an unknown id.
                if (person)
                    json.insert(u"notPaged"_s, person->demo);
                targets.append(json);
            }
            // Step numbers start at 1 here, while moveStep takes positions that start at 0.
            steps.append(QJsonObject{{u"id"_s, step.id}, {u"stepNumber"_s, i + 1},
                                     {u"delayMinutes"_s, step.delayMinutes}, {u"targets"_s, targets},
                                     {u"reaches"_s, ocTexts(reaches)}, {u"reachesNobody"_s, reaches.isEmpty()},
                                     {u"pagesNobody"_s, reaches.isEmpty()}});
            // A policy that is not live still carries the flags on its steps but raises no error,
            // since no alarm depends on it.
            if (p.live && reaches.isEmpty())
                verdicts.append(ocVerdict(u"step_reaches_nobody"_s, u"error"_s,
                                          {ocSubject(u"policy"_s, p.name, p.id),
                                           ocSubject(u"step"_s, u"Step %1"_s.arg(i + 1), step.id)},
                                          u"escalation.addTarget"_s, step.id));
        }
        // The loop above says nothing about a policy without steps, so that case needs its own
        // verdict.
        if (p.live && p.steps.isEmpty())
            verdicts.append(ocVerdict(u"chain_empty"_s, u"error"_s, {ocSubject(u"policy"_s, p.name, p.id)},
                                      u"escalation.addStep"_s, p.id));
        QJsonArray blockers;
        // A live policy is shown as held by the alarm service, which matches the refusal in
        // deletePolicy.
        if (p.live)
            blockers.append(QJsonObject{{u"kind"_s, u"service"_s}, {u"id"_s, u"svc-"_s + slug},
                                        {u"name"_s, u"Plant alarm service"_s}, {u"detail"_s, QString()}});
        policies.append(QJsonObject{{u"id"_s, p.id}, {u"name"_s, p.name}, {u"repeat"_s, p.repeat},
                                    {u"live"_s, p.live}, {u"fixture"_s, false},
                                    {u"fingerprint"_s, ocFingerprint(slug, p.id, p.version)}, {u"steps"_s, steps},
                                    {u"deletable"_s, ocDeletable(blockers)}});
    }
    if (onCall.isEmpty())
        verdicts.append(ocVerdict(u"no_one_on_call"_s, u"error"_s, {}));
    // Demo accounts are passed over, as ocStepReaches leaves them out whether or not they are
    // reachable.
    for (const Person &p : site.people) {
        if (onCall.contains(p.id) && !p.reachable && !p.demo)
            verdicts.append(ocVerdict(u"person_on_call_unreachable"_s, u"error"_s, {ocSubject(u"person"_s, p.label)}));
    }

    return QJsonObject{
        {u"clientId"_s, slug},
        {u"unknown"_s, false},
        {u"asOf"_s, t.toSecsSinceEpoch()},
        {u"days"_s, kOcDays},
        {u"windowStart"_s, ocIso(from)},
        {u"windowEnd"_s, ocIso(to)},
        {u"siteReachable"_s, siteReachable},
        {u"coverage"_s, QJsonObject{{u"verdicts"_s, verdicts}, {u"notPaged"_s, ocTexts(notPaged)}}},
        {u"schedules"_s, schedules},
        {u"rotations"_s, rotations},
        {u"chain"_s, QJsonObject{{u"policies"_s, policies}}},
        {u"people"_s, people},
    };
}

// Takes its values from the full board, so the two cannot disagree about who is on call. The price
// is that the shift scan runs for a summary too.
QJsonObject DemoOnCall::summary(const QString &slug) const
{
    const QJsonObject full = board(slug);
    QJsonArray people;
    int count = 0;
    for (const QJsonValue &entry : full.value(u"people"_s).toArray()) {
        const QJsonObject p = entry.toObject();
        count += p.value(u"onCall"_s).toBool() ? 1 : 0;
        people.append(QJsonObject{{u"email"_s, p.value(u"email"_s)}, {u"onCall"_s, p.value(u"onCall"_s)},
                                  {u"reachable"_s, p.value(u"reachable"_s)}, {u"channels"_s, p.value(u"channels"_s)},
                                  {u"pushState"_s, p.value(u"pushState"_s)},
                                  {u"demoAccount"_s, p.value(u"demoAccount"_s)}});
    }
    return QJsonObject{{u"clientId"_s, slug},
                       {u"unknown"_s, false},
                       {u"asOf"_s, full.value(u"asOf"_s)},
                       {u"onCallCount"_s, count},
                       {u"siteReachable"_s, full.value(u"siteReachable"_s)},
                       {u"people"_s, people}};
}

// The new schedule starts without targets, so the board warns about it until a person is added. A
// name of blanks alone is refused because it is trimmed first.
OnCallAnswer DemoOnCall::createSchedule(const QString &slug, const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const QString name = body.value(u"name"_s).toString().trimmed();
    const QString zone = body.value(u"timeZone"_s).toString();
    if (name.isEmpty() || !ocValidZone(zone))
        return ocBad(u"A schedule needs a name and a time zone."_s);
    Schedule s;
    s.id = ocNewId(site, u"sch"_s);
    s.name = name;
    s.timeZone = zone;
    site.schedules.append(s);
    return {201, {{u"id"_s, s.id}}};
}

// Refuses while an escalation step still names the schedule, so that no step is left pointing at
// an id that is gone. The answer lists those steps.
OnCallAnswer DemoOnCall::deleteSchedule(const QString &slug, const QString &id)
{
    Site &site = m_sites[slug];
    if (!ocFind(site.schedules, id))
        return ocNotFound(u"schedule"_s);
    const QJsonArray blockers = ocBlockers(site, u"schedule"_s, id);
    if (!blockers.isEmpty())
        return ocRefuse(409, u"has_dependents"_s, u"Escalation steps still page this schedule."_s,
                        {{u"dependents"_s, blockers}});
    site.schedules.removeIf([&](const Schedule &s) { return s.id == id; });
    return {204, {}};
}

// Puts a person on a schedule or replaces all of their windows at once; there is no merging with
// the earlier ones. The schedule is touched after every check has passed, so a refusal leaves it
// as it was.
OnCallAnswer DemoOnCall::setSchedulePerson(const QString &slug, const QString &id, const QString &user,
                                           const QJsonObject &body)
{
    Site &site = m_sites[slug];
    Schedule *s = ocFind(site.schedules, id);
    if (!s)
        return ocNotFound(u"schedule"_s);
    if (body.value(u"expectedFingerprint"_s).toString() != ocFingerprint(slug, id, s->version))
        return ocStale(slug, id, s->version, u"schedule"_s);
    if (!ocPerson(site, user))
        return ocNotFound(u"person"_s);
    const std::optional<QList<Rule>> rules = ocWindows(body.value(u"windows"_s));
    if (!rules)
        return ocBad(u"Each window needs weekdays and, unless it is all day, a start and an end time."_s);
    // Compares the kind as well as the id, since the same list also holds rotations.
    auto it = std::find_if(s->targets.begin(), s->targets.end(),
                           [&](const ScheduleTarget &t) { return t.kind == u"user"_s && t.id == user; });
    if (it == s->targets.end())
        s->targets.append(ScheduleTarget{u"user"_s, user, *rules});
    else
        it->rules = *rules;
    ++s->version;
    return {200, {}};
}

// Removes the person's own entry from the schedule. Rotations and covers are left alone, so the
// person can remain on call through one of those.
OnCallAnswer DemoOnCall::removeSchedulePerson(const QString &slug, const QString &id, const QString &user,
                                              bool confirm, const QString &fingerprint)
{
    Site &site = m_sites[slug];
    Schedule *s = ocFind(site.schedules, id);
    if (!s)
        return ocNotFound(u"schedule"_s);
    if (fingerprint != ocFingerprint(slug, id, s->version))
        return ocStale(slug, id, s->version, u"schedule"_s);
    // Asks about the schedule as a whole, with rotations and covers included. The question can
    // therefore also come up for someone who is on call by one of those routes.
    const bool onNow = ocScheduleOnCall(site, *s, now()).contains(user);
    if (onNow && !confirm)
        return ocRefuse(409, u"on_call_now"_s,
                        u"%1 is on call from this schedule now. Remove them anyway?"_s.arg(ocLabel(site, user)),
                        {{u"confirmWith"_s, u"confirm"_s}, {u"subjects"_s, QJsonArray{ocLabel(site, user)}}});
    // Naming a person without an entry is no error: the call succeeds and the version still goes
    // up.
    s->targets.removeIf([&](const ScheduleTarget &t) { return t.kind == u"user"_s && t.id == user; });
    ++s->version;
    return {204, {}};
}

// Books a one-off change on top of a schedule's weekly plan. It takes no fingerprint and guards
// against clashes through the overlap check instead.
OnCallAnswer DemoOnCall::createCover(const QString &slug, const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const QString scheduleId = body.value(u"scheduleId"_s).toString();
    Schedule *s = ocFind(site.schedules, scheduleId);
    if (!s)
        return ocNotFound(u"schedule"_s);
    Cover c;
    c.intent = body.value(u"intent"_s).toString();
    const std::optional<QDateTime> start = ocTime(body.value(u"start"_s));
    const std::optional<QDateTime> end = ocTime(body.value(u"end"_s));
    c.add = body.value(u"addUserId"_s).toString();
    c.remove = body.value(u"removeUserId"_s).toString();
    // "add" needs a person to add, "off" one to remove and "replace" both. An unknown intent sets
    // both flags but is refused by the list check below.
    const bool needsAdd = c.intent != u"off"_s;
    const bool needsRemove = c.intent != u"add"_s;
    // The tests for missing times come before the comparison, because reading an empty optional
    // would be undefined behaviour.
    if (!QStringList{u"add"_s, u"off"_s, u"replace"_s}.contains(c.intent) || !start || !end || *end <= *start
        || (needsAdd && !ocPerson(site, c.add)) || (needsRemove && !ocPerson(site, c.remove)))
        return ocBad(u"A cover needs an intent, a window that ends after it starts and the people it names."_s);
    // A window that has already begun is accepted as long as its end is still ahead.
    if (*end <= now())
        return ocRefuse(409, u"cover_ended"_s, u"This cover window has already ended. Pick a window that is still ahead."_s);
    c.start = *start;
    c.end = *end;
    for (const Cover &other : s->covers) {
        // Both windows exclude their end, so one that ends at 07:00 and one that starts at 07:00
        // do not clash.
        const bool overlaps = other.start < c.end && c.start < other.end;
        // A person clashes in either role, for instance when one cover adds them and an
        // overlapping one removes them. Empty ids are skipped, or two plain "add" covers would
        // seem to share the same removed person.
        const bool samePeople = (!c.add.isEmpty() && (other.add == c.add || other.remove == c.add))
                                || (!c.remove.isEmpty() && (other.remove == c.remove || other.add == c.remove));
        if (overlaps && samePeople) {
            QStringList who;
            for (const QString &id : {other.add, other.remove}) {
                if (!id.isEmpty())
                    who.append(ocLabel(site, id));
            }
            return ocRefuse(409, u"cover_conflict"_s, u"This overlaps cover that is already booked."_s,
                            {{u"subjects"_s, ocTexts(who)},
                             {u"conflictingWindow"_s,
                              QJsonObject{{u"start"_s, ocIso(other.start)}, {u"end"_s, ocIso(other.end)}}}});
        }
    }
    // The id is drawn after all checks, so refused requests use up no numbers. The schedule's
    // version stays as it is, and a fingerprint that someone holds for this schedule remains
    // valid.
    c.id = ocNewId(site, u"cov"_s);
    s->covers.append(c);
    return {201, {{u"id"_s, c.id}, {u"scheduleId"_s, s->id}}};
}

// Needs the schedule as well as the cover id, because covers are kept inside their schedule. As
// with booking, the version does not change.
OnCallAnswer DemoOnCall::deleteCover(const QString &slug, const QString &id, const QString &scheduleId)
{
    Schedule *s = ocFind(m_sites[slug].schedules, scheduleId);
    if (!s || !ocFind(s->covers, id))
        return ocNotFound(u"cover"_s);
    s->covers.removeIf([&](const Cover &c) { return c.id == id; });
    return {204, {}};
}

// A rotation may start with no participants; it then has nobody active until an order is set. A
// missing shift length reads as 0 and is refused.
OnCallAnswer DemoOnCall::createRotation(const QString &slug, const QJsonObject &body)
{
    Site &site = m_sites[slug];
    Rotation r;
    r.name = body.value(u"name"_s).toString().trimmed();
    r.timeZone = body.value(u"timeZone"_s).toString();
    r.cadence = body.value(u"cadence"_s).toString();
    r.shiftLength = body.value(u"shiftLength"_s).toInt();
    const std::optional<QDateTime> first = ocTime(body.value(u"firstHandoffAt"_s));
    // People are checked before the other fields, so an unknown id gives a 404 even when the name
    // or cadence is bad too. The rotation is still a local object here, so leaving early stores
    // nothing.
    for (const QJsonValue &id : body.value(u"participants"_s).toArray()) {
        if (!ocPerson(site, id.toString()))
            return ocNotFound(u"person"_s);
        r.participants.append(id.toString());
    }
    if (r.name.isEmpty() || !ocValidZone(r.timeZone) || !ocValidCadence(r.cadence) || r.shiftLength < 1 || !first)
        return ocBad(u"A rotation needs a name, a time zone, a cadence, a shift length and a first hand-over."_s);
    r.firstHandoff = *first;
    r.id = ocNewId(site, u"rot"_s);
    site.rotations.append(r);
    return {201, {{u"id"_s, r.id}}};
}

// Expects name, zone, cadence and shift length in full each time. The first hand-over alone may be
// left out, which keeps the present one.
OnCallAnswer DemoOnCall::updateRotation(const QString &slug, const QString &id, const QJsonObject &body)
{
    Rotation *r = ocFind(m_sites[slug].rotations, id);
    if (!r)
        return ocNotFound(u"rotation"_s);
    if (body.value(u"expectedFingerprint"_s).toString() != ocFingerprint(slug, id, r->version))
        return ocStale(slug, id, r->version, u"rotation"_s);
    const QString name = body.value(u"name"_s).toString().trimmed();
    const QString zone = body.value(u"timeZone"_s).toString();
    const QString cadence = body.value(u"cadence"_s).toString();
    const int length = body.value(u"shiftLength"_s).toInt();
    const QJsonValue first = body.value(u"firstHandoffAt"_s);
    // Leaving out firstHandoffAt differs from sending an unreadable one, which is refused. A JSON
    // null counts as sent.
    if (name.isEmpty() || !ocValidZone(zone) || !ocValidCadence(cadence) || length < 1
        || (!first.isUndefined() && !ocTime(first)))
        return ocBad(u"A rotation needs a name, a time zone, a cadence and a shift length."_s);
    // Changing the timing renumbers the turns while activeOffset stays, so the active person can
    // change. Ten days after the first hand-over, a weekly rotation is at turn 1 and a daily one
    // at turn 10, which with two participants are different people.
    r->name = name;
    r->timeZone = zone;
    r->cadence = cadence;
    r->shiftLength = length;
    if (!first.isUndefined())
        r->firstHandoff = *ocTime(first);
    ++r->version;
    return {200, {}};
}

// Replaces the order of a rotation and then sets activeOffset so that the chosen person holds the
// current turn. Two questions may come back first: one about handing over, one about emptying the
// rotation.
OnCallAnswer DemoOnCall::setRotationParticipants(const QString &slug, const QString &id, const QJsonObject &body)
{
    Site &site = m_sites[slug];
    Rotation *r = ocFind(site.rotations, id);
    if (!r)
        return ocNotFound(u"rotation"_s);
    if (body.value(u"expectedFingerprint"_s).toString() != ocFingerprint(slug, id, r->version))
        return ocStale(slug, id, r->version, u"rotation"_s);
    QStringList order;
    for (const QJsonValue &entry : body.value(u"orderedUserIds"_s).toArray()) {
        if (!ocPerson(site, entry.toString()))
            return ocNotFound(u"person"_s);
        order.append(entry.toString());
    }
    // One instant serves the whole method. A hand-over passing between two readings would
    // otherwise make the offset wrong.
    const QDateTime t = now();
    const std::optional<QString> active = ocActive(*r, t);
    const QString keep = body.value(u"keepOnCall"_s).toString();
    const bool confirmHandoff = body.value(u"confirmHandoff"_s).toBool();
    // Asks when the new order drops the active person and the caller has neither named who stays
    // on nor confirmed the hand-over. An empty order is left to the next question, as it has no
    // first person to hand over to.
    if (active && !order.contains(*active) && keep.isEmpty() && !confirmHandoff && !order.isEmpty())
        return ocRefuse(409, u"handoff_required"_s,
                        u"%1 is on call now and is not in the new order. Hand over to %2 now?"_s.arg(
                            ocLabel(site, *active), ocLabel(site, order.first())),
                        {{u"confirmWith"_s, u"confirmHandoff"_s}, {u"subjects"_s, QJsonArray{ocLabel(site, *active)}}});
    if (order.isEmpty() && !body.value(u"confirm"_s).toBool())
        return ocRefuse(409, u"rotation_empty"_s, u"Nobody would be on this rotation. Empty it anyway?"_s,
                        {{u"confirmWith"_s, u"confirm"_s}});
    // Whoever is on call stays on call where they can: keepOnCall, else the
    // one on call now, else the first of the new order.
    const QString holder = !keep.isEmpty() && order.contains(keep) ? keep
                           : active && order.contains(*active)     ? *active
                                                                   : order.value(0);
    // The new order has to be in place before ocActive is called again, because that reads the
    // participants.
    r->participants = order;
    // An empty order has no position to compute, and dereferencing the result of ocActive would be
    // undefined behaviour.
    if (!order.isEmpty()) {
        // With the offset at zero, ocActive shows where the bare turn number lands in the new
        // order. For turn 5 and three people that is index 2; if the holder is at index 0, the
        // offset becomes -2 and (5 - 2) % 3 gives 0. The next hand-over goes on to index 1.
        r->activeOffset = 0;
        const qsizetype current = order.indexOf(*ocActive(*r, t));
        r->activeOffset = int(order.indexOf(holder) - current);
    }
    ++r->version;
    return {200, {}};
}

// Hands the current turn to another participant without changing the order. The turns that follow
// continue from that person.
OnCallAnswer DemoOnCall::setRotationActive(const QString &slug, const QString &id, const QJsonObject &body)
{
    Rotation *r = ocFind(m_sites[slug].rotations, id);
    if (!r)
        return ocNotFound(u"rotation"_s);
    if (body.value(u"expectedFingerprint"_s).toString() != ocFingerprint(slug, id, r->version))
        return ocStale(slug, id, r->version, u"rotation"_s);
    const QString user = body.value(u"goalertUserId"_s).toString();
    // This also ensures that the rotation is not empty, which the dereference of ocActive below
    // relies on.
    if (!r->participants.contains(user))
        return ocBad(u"Only someone in the rotation can take it over."_s);
    const qsizetype current = r->participants.indexOf(*ocActive(*r, now()));
    // Moves the offset by the distance between the two positions. With four people, the active one
    // at index 1 and the chosen one at index 3, it grows by 2, and the next hand-over wraps round
    // to index 0.
    r->activeOffset += int(r->participants.indexOf(user) - current);
    ++r->version;
    return {200, {}};
}

// Both schedules and escalation steps can hold a rotation, and either one blocks the deletion.
OnCallAnswer DemoOnCall::deleteRotation(const QString &slug, const QString &id)
{
    Site &site = m_sites[slug];
    if (!ocFind(site.rotations, id))
        return ocNotFound(u"rotation"_s);
    const QJsonArray blockers = ocBlockers(site, u"rotation"_s, id);
    if (!blockers.isEmpty())
        return ocRefuse(409, u"has_dependents"_s, u"Schedules or escalation steps still use this rotation."_s,
                        {{u"dependents"_s, blockers}});
    site.rotations.removeIf([&](const Rotation &r) { return r.id == id; });
    return {204, {}};
}

namespace {

// The chain change's policy after the fingerprint check, or the refusal.
struct PolicyLookup {
    // Null exactly when a refusal is set, so callers test the refusal first and may then use the
    // pointer.
    DemoOnCall::Policy *policy = nullptr;
    std::optional<OnCallAnswer> refusal;
};

// Shared entry check of the edits to a policy's steps and repeat count. The pointer leads into
// site.policies, so that list must not change while a caller still uses it.
PolicyLookup ocPolicy(Site &site, const QString &slug, const QString &id, const QString &fingerprint)
{
    DemoOnCall::Policy *p = ocFind(site.policies, id);
    if (!p)
        return {nullptr, ocNotFound(u"escalation policy"_s)};
    if (fingerprint != ocFingerprint(slug, id, p->version))
        return {nullptr, ocStale(slug, id, p->version, u"escalation policy"_s)};
    return {p, std::nullopt};
}

// Accepts a target only if its id exists in the list for its kind, so a schedule id sent as a
// rotation is refused. This keeps steps from being saved with targets that cannot be resolved.
std::optional<DemoOnCall::StepTarget> ocStepTarget(const Site &site, const QJsonObject &body)
{
    const QString kind = body.value(u"kind"_s).toString();
    const QString id = body.value(u"targetId"_s).toString();
    const bool known = (kind == u"user"_s && ocPerson(site, id)) || (kind == u"schedule"_s && ocFind(site.schedules, id))
                       || (kind == u"rotation"_s && ocFind(site.rotations, id));
    if (!known)
        return std::nullopt;
    return DemoOnCall::StepTarget{kind, id};
}

// Whether a live policy would page somebody now with `steps`.
bool ocPolicyReaches(const Site &site, const QList<DemoOnCall::Step> &steps, const QDateTime &t)
{
    // A policy without steps reaches nobody. The live flag is not looked at here; callers do that
    // themselves.
    return std::any_of(steps.cbegin(), steps.cend(),
                       [&](const DemoOnCall::Step &s) { return !ocStepReaches(site, s, t).isEmpty(); });
}

// The refusal of a change that leaves a live policy paging nobody now.
std::optional<OnCallAnswer> ocDarkRefusal(const Site &site, const DemoOnCall::Policy &p,
                                          const QList<DemoOnCall::Step> &after, const QDateTime &t,
                                          const QString &message)
{
    // Refuses just the step from reaching somebody to reaching nobody. A policy that is not live
    // or is dark already may be changed freely. It relies on the caller passing the change as a
    // copy, with p still holding the old steps.
    if (!p.live || !ocPolicyReaches(site, p.steps, t) || ocPolicyReaches(site, after, t))
        return std::nullopt;
    bool otherReaches = false;
    QStringList reachesNow;
    // The list of people reached now takes in every policy, this one included. The flag looks only
    // at other live policies, since they are what would still page somebody afterwards.
    for (const DemoOnCall::Policy &other : site.policies) {
        for (const DemoOnCall::Step &step : other.steps)
            reachesNow += ocStepReaches(site, step, t);
        if (other.id != p.id && other.live)
            otherReaches = otherReaches || ocPolicyReaches(site, other.steps, t);
    }
    reachesNow.removeDuplicates();
    // The radius is "policy-dark" while another live policy still reaches somebody and "site-dark"
    // otherwise. confirmWith names the parameter that lets the change through on a second try.
    return ocRefuse(409, u"would_go_dark"_s, message,
                    {{u"confirmWith"_s, u"confirm"_s},
                     {u"blastRadius"_s, otherReaches ? u"policy-dark"_s : u"site-dark"_s},
                     {u"darkPolicies"_s, QJsonArray{QJsonObject{{u"id"_s, p.id}, {u"name"_s, p.name}}}},
                     {u"reachesNowStructural"_s, ocTexts(reachesNow)}});
}

} // namespace

// Adds a step with a single target at the end of the chain; further targets come through
// addStepTarget.
OnCallAnswer DemoOnCall::addStep(const QString &slug, const QString &policy, const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, body.value(u"expectedFingerprint"_s).toString());
    if (found.refusal)
        return *found.refusal;
    const std::optional<StepTarget> target = ocStepTarget(site, body);
    // A missing or non-integer delay turns into -1 and is refused, while 0 is a valid delay.
    const int delay = body.value(u"delayMinutes"_s).toInt(-1);
    if (!target || delay < 0)
        return ocBad(u"A step needs a delay and a person, schedule or rotation to page."_s);
    found.policy->steps.append(Step{ocNewId(site, u"st"_s), delay, {*target}});
    ++found.policy->version;
    return {201, {{u"id"_s, found.policy->steps.last().id}}};
}

OnCallAnswer DemoOnCall::setRepeat(const QString &slug, const QString &policy, const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, body.value(u"expectedFingerprint"_s).toString());
    if (found.refusal)
        return *found.refusal;
    // The default of -1 lies outside the range, so a missing value is refused instead of being
    // stored as 0.
    const int repeat = body.value(u"repeat"_s).toInt(-1);
    if (repeat < 0 || repeat > 5)
        return ocBad(u"A chain repeats 0 to 5 times."_s);
    found.policy->repeat = repeat;
    ++found.policy->version;
    return {200, {}};
}

// Changes the waiting time alone. Who gets reached stays the same, so there is no need for the
// check against going dark.
OnCallAnswer DemoOnCall::setStepDelay(const QString &slug, const QString &policy, const QString &step,
                                      const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, body.value(u"expectedFingerprint"_s).toString());
    if (found.refusal)
        return *found.refusal;
    Step *s = ocFind(found.policy->steps, step);
    const int delay = body.value(u"delayMinutes"_s).toInt(-1);
    if (!s)
        return ocNotFound(u"step"_s);
    if (delay < 0)
        return ocBad(u"A delay is a number of minutes."_s);
    s->delayMinutes = delay;
    ++found.policy->version;
    return {200, {}};
}

// Removes a step, but asks first when a live policy would then page nobody. The question depends
// on who is on call at this moment, so the same removal may pass at another hour.
OnCallAnswer DemoOnCall::removeStep(const QString &slug, const QString &policy, const QString &step, bool confirm,
                                    const QString &fingerprint)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, fingerprint);
    if (found.refusal)
        return *found.refusal;
    if (!ocFind(found.policy->steps, step))
        return ocNotFound(u"step"_s);
    // The removal is tried on a copy, so that ocDarkRefusal can compare old and new steps and a
    // refusal leaves the policy unchanged.
    QList<Step> after = found.policy->steps;
    after.removeIf([&](const Step &s) { return s.id == step; });
    if (!confirm) {
        if (auto dark = ocDarkRefusal(site, *found.policy, after, now(),
                                      u"Without this step, alarms of %1 would reach nobody right now."_s.arg(
                                          found.policy->name)))
            return *dark;
    }
    found.policy->steps = after;
    ++found.policy->version;
    return {204, {}};
}

// Moves a step to a position counted from 0 in the final order: in A, B, C, moving A to 2 gives B,
// C, A. Reordering does not change which people the chain reaches, so no confirmation is needed.
OnCallAnswer DemoOnCall::moveStep(const QString &slug, const QString &policy, const QString &step,
                                  const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, body.value(u"expectedFingerprint"_s).toString());
    if (found.refusal)
        return *found.refusal;
    QList<Step> &steps = found.policy->steps;
    // For an unknown step the search stops at the end, which makes the index equal to the list's
    // size. That is what the test below looks for.
    const qsizetype from = std::find_if(steps.cbegin(), steps.cend(), [&](const Step &s) { return s.id == step; })
                           - steps.cbegin();
    const int to = body.value(u"toPosition"_s).toInt(-1);
    if (from >= steps.size())
        return ocNotFound(u"step"_s);
    if (to < 0 || to >= steps.size())
        return ocBad(u"No such position."_s);
    steps.move(from, to);
    ++found.policy->version;
    return {200, {}};
}

// Lets one step page several targets. Adding one that is already there succeeds without a second
// entry.
OnCallAnswer DemoOnCall::addStepTarget(const QString &slug, const QString &policy, const QString &step,
                                       const QJsonObject &body)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, body.value(u"expectedFingerprint"_s).toString());
    if (found.refusal)
        return *found.refusal;
    Step *s = ocFind(found.policy->steps, step);
    if (!s)
        return ocNotFound(u"step"_s);
    const std::optional<StepTarget> target = ocStepTarget(site, body);
    if (!target)
        return ocBad(u"Name a person, schedule or rotation to page."_s);
    // Kind and id together identify a target. The version goes up below even when nothing is
    // added, so the caller needs a new fingerprint in either case.
    const bool present = std::any_of(s->targets.cbegin(), s->targets.cend(), [&](const StepTarget &t) {
        return t.kind == target->kind && t.id == target->id;
    });
    if (!present)
        s->targets.append(*target);
    ++found.policy->version;
    return {200, {}};
}

// Takes one target off a step, with the same confirmation as removing the step. The step itself
// stays in the chain even when its last target goes.
OnCallAnswer DemoOnCall::removeStepTarget(const QString &slug, const QString &policy, const QString &step,
                                          const QString &kind, const QString &target, bool confirm,
                                          const QString &fingerprint)
{
    Site &site = m_sites[slug];
    const PolicyLookup found = ocPolicy(site, slug, policy, fingerprint);
    if (found.refusal)
        return *found.refusal;
    Step *s = ocFind(found.policy->steps, step);
    if (!s)
        return ocNotFound(u"step"_s);
    QList<Step> after = found.policy->steps;
    // Finds the step in the copy, where it must exist because it was just found in the original.
    // Changing it through s instead would alter the policy before the check.
    Step *changed = ocFind(after, step);
    changed->targets.removeIf([&](const StepTarget &t) { return t.kind == kind && t.id == target; });
    if (!confirm) {
        if (auto dark = ocDarkRefusal(site, *found.policy, after, now(),
                                      u"Without %1, alarms of %2 would reach nobody right now."_s.arg(
                                          ocTargetLabel(site, kind, target), found.policy->name)))
            return *dark;
    }
    found.policy->steps = after;
    ++found.policy->version;
    return {204, {}};
}

// Refuses for a live policy, because the alarm service depends on it, and confirming does not get
// past that. It neither asks for nor compares a fingerprint.
OnCallAnswer DemoOnCall::deletePolicy(const QString &slug, const QString &policy)
{
    Site &site = m_sites[slug];
    const Policy *p = ocFind(site.policies, policy);
    if (!p)
        return ocNotFound(u"escalation policy"_s);
    if (p->live)
        return ocRefuse(409, u"has_dependents"_s, u"The site's alarm service still uses this policy."_s,
                        {{u"dependents"_s, QJsonArray{QJsonObject{{u"kind"_s, u"service"_s},
                                                                  {u"id"_s, u"svc-"_s + slug},
                                                                  {u"name"_s, u"Plant alarm service"_s}}}}});
    site.policies.removeIf([&](const Policy &x) { return x.id == policy; });
    return {204, {}};
}

} // namespace korvo::dev
