/*
 * Works out which mute keys an alert answers to from its labels, and words the stamp of a shelved
 * alert. The keys are compared as whole strings with the user's set, and nothing is stored between
 * calls.
 */
#include "data/alerts/alertmutekeys.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString labelOf(const Alert &alert, const QString &name)
{
    return alert.labels.value(name);
}

} // namespace

QString actorName(const QString &actor)
{
    const qsizetype at = actor.lastIndexOf(u'@');
    // Above 0, not just found: "@ops" stays whole, while "a@b@c" gives "a@b".
    if (at > 0) {
        const QString name = actor.left(at).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return actor;
}

QStringList alertMuteKeys(const Alert &alert)
{
    QStringList keys;
    const QString rule = labelOf(alert, u"alertname"_s);
    if (!rule.isEmpty())
        keys.append(alertMuteKey(AlertMuteScope::rule, rule));
    const QString equipment = labelOf(alert, u"equipment"_s);
    if (!equipment.isEmpty())
        keys.append(alertMuteKey(AlertMuteScope::equipment, equipment));
    return keys;
}

bool isMutedForMe(const Alert &alert, const QSet<QString> &keys)
{
    const QStringList mine = alertMuteKeys(alert);
    // One shared key is enough, so a mute on equipment covers alerts of different rules there; an
    // alert without keys is not muted.
    return std::any_of(mine.begin(), mine.end(), [&keys](const QString &key) { return keys.contains(key); });
}

bool canMuteForMe(const Alert &alert)
{
    return !labelOf(alert, u"alertname"_s).isEmpty();
}

QString shelvedStamp(const QString &untilClock, const std::optional<QString> &createdBy,
                     const std::optional<QString> &me)
{
    const QString &clock = untilClock;
    if (!createdBy || createdBy->isEmpty())
        return u"Shelved until "_s + clock;
    // Compares the full actor texts before actorName shortens them, so "ana@a" and "ana@b" stay
    // two people.
    if (me && *createdBy == *me)
        return u"Shelved by you until "_s + clock;
    return u"Shelved by "_s + actorName(*createdBy) + u" until "_s + clock;
}

} // namespace korvo
