/*
 * Turns board values into the short phrases the view shows. Larger phrases are built from smaller
 * ones: hours from rules, rules from weekday words and clock times, a person's channels from
 * single channel labels. Keys that are not recognised come back as they were given, so a new
 * backend value still shows as something.
 */
#include "features/oncall/state/oncallboardtexts.h"

#include "features/oncall/state/oncalltime.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

QString channelLabel(const QString &kind)
{
    // The lower-case copy serves the comparisons alone; an unknown kind is returned below with its
    // own casing.
    const QString lower = kind.toLower();
    if (lower == "sms"_L1)
        return u"text message"_s;
    if (lower == "voice"_L1)
        return u"phone call"_s;
    if (lower == "email"_L1)
        return u"email"_s;
    if (lower == "push"_L1 || lower == "webhook"_L1)
        return u"this app"_s;
    if (lower == "slack"_L1 || lower == "slack_dm"_L1)
        return u"Slack"_s;
    return kind;
}

std::optional<QString> describeChannels(const BoardPerson &person)
{
    if (person.channels.isEmpty())
        return std::nullopt;
    QStringList labels;
    for (const QString &channel : person.channels)
        labels.append(channelLabel(channel));
    if (labels.size() == 1)
        return labels.first();
    // The last label is taken off so that it can follow "and": three labels a, b, c read "a, b and
    // c", and two read "a and b". The list has at least two entries here.
    const QString last = labels.takeLast();
    return labels.join(u", "_s) + u" and "_s + last;
}

QString weekdayShort(const QString &key)
{
    static const QList<std::pair<QLatin1String, QString>> table{
        {"sun"_L1, u"Sun"_s}, {"mon"_L1, u"Mon"_s}, {"tue"_L1, u"Tue"_s}, {"wed"_L1, u"Wed"_s},
        {"thu"_L1, u"Thu"_s}, {"fri"_L1, u"Fri"_s}, {"sat"_L1, u"Sat"_s},
    };
    for (const auto &[wire, word] : table) {
        if (key == wire)
            return word;
    }
    return key;
}

QString describeRule(const ScheduleRule &rule)
{
    // Tested before days and hours, so the flag wins whatever else the rule holds.
    if (rule.neverFires)
        return u"Never \u2014 no days selected"_s;
    QString days;
    if (rule.weekdays.size() == 7) {
        days = u"every day"_s;
    } else {
        QStringList words;
        for (const QString &key : rule.weekdays)
            words.append(weekdayShort(key));
        days = words.join(u", "_s);
    }
    if (rule.allDay)
        return u"All day, "_s + days;
    return formatRuleClock(rule.start) + u'\u2013' + formatRuleClock(rule.end) + u", "_s + days;
}

QString describeHours(const ScheduleTarget &target)
{
    if (target.rules.isEmpty())
        return u"On the schedule, but no hours set \u2014 never on call"_s;
    QStringList parts;
    for (const ScheduleRule &rule : target.rules)
        parts.append(describeRule(rule));
    return parts.join(u" \u00b7 "_s);
}

QString describeCadence(const BoardRotation &rotation)
{
    // Without a parsed cadence the backend's own wording is shown when there is any; the shift
    // length is left out then.
    if (!rotation.cadence)
        return rotation.cadenceText.isEmpty() ? u"Unknown cadence"_s : rotation.cadenceText;
    // A missing shift length counts as 1. Values of 1 or less take the plain label below, so the
    // plural "s" is added from 2 upwards.
    const int n = rotation.shiftLength.value_or(1);
    if (n > 1)
        return u"Every %1 %2s"_s.arg(n).arg(rotationCadenceUnit(*rotation.cadence));
    return rotationCadenceLabel(*rotation.cadence);
}

} // namespace korvo
