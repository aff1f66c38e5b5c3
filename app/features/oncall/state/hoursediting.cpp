/*
 * Converts a person's schedule rules into editable windows and back, and writes the sentences that
 * describe them. A ScheduleRule becomes a HoursIntent, WindowDraft::from opens that for editing,
 * and intent() turns the draft back into a HoursIntent. The order of hoursDayKeys is shared by the
 * day names, the draft's ordered days and the default of every day. Times travel as "HH:MM" text
 * and are held as QTime only inside the draft.
 */
#include "features/oncall/state/hoursediting.h"

#include "features/oncall/state/oncallboardtexts.h"
#include "features/oncall/state/oncalltime.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr qsizetype kWeekLength = 7;

QString shortDays(const QStringList &keys)
{
    QStringList words;
    words.reserve(keys.size());
    for (const QString &key : keys)
        words.append(weekdayShort(key));
    return words.join(u", "_s);
}

} // namespace

const QStringList &hoursDayKeys()
{
    static const QStringList keys{u"sun"_s, u"mon"_s, u"tue"_s, u"wed"_s, u"thu"_s, u"fri"_s, u"sat"_s};
    return keys;
}

QString hoursDayName(const QString &key)
{
    // Parallel to hoursDayKeys: the index found there is used here, so both lists must keep the
    // same order and length.
    static const QStringList names{u"Sunday"_s,   u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s,
                                   u"Thursday"_s, u"Friday"_s, u"Saturday"_s};
    const qsizetype at = hoursDayKeys().indexOf(key);
    return at < 0 ? key : names.at(at);
}

QString describe(const HoursIntent &window)
{
    // No days means never in a HoursIntent, whereas a ScheduleRule without days means every day;
    // windowFromRule translates between the two.
    if (window.weekdays.isEmpty())
        return u"Never \u2014 no days selected"_s;
    const QString days = window.weekdays.size() == kWeekLength ? u"every day"_s : shortDays(window.weekdays);
    if (window.allDay)
        return u"All day, "_s + days;
    return formatRuleClock(window.startTime.value_or(QString())) + u'\u2013'
        + formatRuleClock(window.endTime.value_or(QString())) + u", "_s + days;
}

HoursIntent windowFromRule(const ScheduleRule &rule)
{
    HoursIntent window;
    window.allDay = rule.allDay;
    // The times of an all-day rule are not carried over, so its window holds none.
    if (!rule.allDay) {
        window.startTime = rule.start;
        window.endTime = rule.end;
    }
    // The days are written out in full here, otherwise describe() would word the window as
    // "Never".
    window.weekdays = rule.weekdays.isEmpty() ? hoursDayKeys() : rule.weekdays;
    return window;
}

QList<HoursIntent> windowsFromRules(const QList<ScheduleRule> &rules)
{
    QList<HoursIntent> windows;
    windows.reserve(rules.size());
    for (const ScheduleRule &rule : rules)
        windows.append(windowFromRule(rule));
    return windows;
}

std::optional<QTime> parseWindowTime(const QString &text)
{
    // split keeps empty parts, so "7:" has two parts and fails at the minute conversion, while ""
    // has one part and "06:00:00" three, and both stop at the count.
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].toInt(&hourOk, 10);
    const int minute = parts[1].toInt(&minuteOk, 10);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    return QTime(hour, minute);
}

QString wireWindowTime(QTime time)
{
    // Both numbers are padded to two digits with zeros, and seconds are dropped.
    return u"%1:%2"_s.arg(time.hour(), 2, 10, QChar(u'0')).arg(time.minute(), 2, 10, QChar(u'0'));
}

QString shownWindowTime(QTime time)
{
    return formatRuleClock(wireWindowTime(time));
}

WindowDraft WindowDraft::from(const std::optional<HoursIntent> &window)
{
    WindowDraft draft;
    // A window that arrives without days opens with all seven, the same as a new one.
    const QStringList keys = window && !window->weekdays.isEmpty() ? window->weekdays : hoursDayKeys();
    for (const QString &key : keys) {
        // Keys outside the canonical seven are dropped here. If no key is known the draft has no
        // days and is not valid.
        if (hoursDayKeys().contains(key))
            draft.days.insert(key);
    }
    if (!window)
        return draft;
    draft.allDay = window->allDay;
    // An all-day window carries no times, so it too gets 06:00 and 18:00, ready for when All day
    // is turned off.
    draft.start = parseWindowTime(window->startTime.value_or(QString())).value_or(QTime(6, 0));
    draft.end = parseWindowTime(window->endTime.value_or(QString())).value_or(QTime(18, 0));
    return draft;
}

QStringList WindowDraft::orderedDays() const
{
    QStringList ordered;
    // The set has no order of its own; walking the canonical keys gives the same list whatever
    // order the days were picked in.
    for (const QString &key : hoursDayKeys()) {
        if (days.contains(key))
            ordered.append(key);
    }
    return ordered;
}

bool WindowDraft::sameStartAndEnd() const
{
    // Compares hour and minute only, matching what wireWindowTime writes: 06:00:10 and 06:00:40
    // would both go out as "06:00". An end before the start is allowed, as in 22:00 to 06:00.
    return !allDay && start.hour() == end.hour() && start.minute() == end.minute();
}

bool WindowDraft::valid() const
{
    // Asks orderedDays rather than the set, so a key that intent() would leave out does not count
    // as a chosen day.
    return !orderedDays().isEmpty() && !sameStartAndEnd();
}

QString WindowDraft::preview(const QString &who, const QString &schedule) const
{
    // Only missing days are handled here; equal times are still worded as a plain range, so
    // sameStartAndEnd has to be checked separately.
    const QStringList ordered = orderedDays();
    if (ordered.isEmpty())
        return u"%1 would never be on call \u2014 pick at least one day."_s.arg(who);
    const QString days = ordered.size() == kWeekLength ? u"every day"_s : u"on "_s + shortDays(ordered);
    if (allDay)
        return who + u" is on call all day, "_s + days + u", on "_s + schedule + u'.';
    return who + u" is on call from "_s + shownWindowTime(start) + u" to "_s + shownWindowTime(end) + u", "_s + days
        + u", on "_s + schedule + u'.';
}

HoursIntent WindowDraft::intent() const
{
    HoursIntent window;
    window.allDay = allDay;
    // The draft keeps its times while All day is on, but they are not passed on. Nothing is
    // validated here, so valid() must be asked first.
    if (!allDay) {
        window.startTime = wireWindowTime(start);
        window.endTime = wireWindowTime(end);
    }
    window.weekdays = orderedDays();
    return window;
}

QString hoursSheetTitle(const QString &who)
{
    return u"When is "_s + who + u" on call?"_s;
}

QString hoursSheetCaption(qsizetype ruleCount, const QString &who, const QString &schedule)
{
    // With no rule or just one there are no other windows to reassure about, so the caption
    // explains that several are possible.
    if (ruleCount > 1)
        return u"Every window "_s + who + u" keeps on "_s + schedule + u". Editing one leaves the others alone."_s;
    return u"A person can be on call for more than one window \u2014 weeknights and weekend days, say."_s;
}

QString hoursSummary(const QList<HoursIntent> &windows, const QString &who, const QString &schedule)
{
    // Without this case the join would be empty and the sentence would name no hours.
    if (windows.isEmpty())
        return who + u" would be on call at no time at all. Add a window, or take them off the schedule instead."_s;
    QStringList descriptions;
    descriptions.reserve(windows.size());
    for (const HoursIntent &window : windows)
        descriptions.append(describe(window));
    return who + u" is on call: "_s + descriptions.join(u" \u00b7 "_s) + u", on "_s + schedule
        + u", and at no other time."_s;
}

QString windowSheetTitle(const QString &who, bool adding)
{
    return adding ? u"Add a window for "_s + who : u"Edit "_s + who + u"\u2019s window"_s;
}

} // namespace korvo
