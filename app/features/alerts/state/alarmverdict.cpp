/*
 * Turns the active alerts, the count of unwatched readings and the last resolution into a
 * headline, a kind and the phrases of one sentence. The cases are tried in order and the first
 * that fits returns: nothing at all, unwatched readings without alerts, an unacknowledged alert of
 * the worst severity, and otherwise a worst group that is fully acknowledged. The result depends
 * on the caller's list order, because the first alert that fits is the one named and the head of
 * the list tells whether anything is left to acknowledge.
 */
#include "features/alerts/state/alarmverdict.h"

#include "design_system/formats/korvoformats.h"
#include "features/alerts/state/alertdays.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

using ds::KorvoFormats;

// k counts the unacknowledged alerts of the worst severity, not the whole list: one critical gives
// "Critical alarm standing", three give "3 critical alarms standing".
QString standingHeadline(AlertSeverity worst, qsizetype k)
{
    const QString n = QString::number(k);
    switch (worst) {
    case AlertSeverity::critical:
        return k == 1 ? u"Critical alarm standing"_s : n + u" critical alarms standing"_s;
    case AlertSeverity::warning:
        return k == 1 ? u"Warning standing"_s : n + u" warnings standing"_s;
    case AlertSeverity::info:
        break;
    }
    return k == 1 ? u"Info notice standing"_s : n + u" info notices standing"_s;
}

// k is the size of the whole worst-severity group here, since this wording is reached after none
// of the group is left unacknowledged.
QString acknowledgedHeadline(AlertSeverity worst, qsizetype k)
{
    const QString n = QString::number(k);
    switch (worst) {
    case AlertSeverity::critical:
        return k == 1 ? u"Critical acknowledged"_s : n + u" critical alarms acknowledged"_s;
    case AlertSeverity::warning:
        return k == 1 ? u"Warning acknowledged"_s : n + u" warnings acknowledged"_s;
    case AlertSeverity::info:
        break;
    }
    return k == 1 ? u"Info notice acknowledged"_s : n + u" info notices acknowledged"_s;
}

} // namespace

QString AlarmVerdict::sentence() const
{
    QString out;
    for (const AlarmVerdictPhrase &p : phrases)
        out += p.text;
    return out;
}

QString resolvedWhen(const QDateTime &resolvedAt, const QDateTime &now)
{
    const QDateTime t = resolvedAt.toLocalTime();
    const QDateTime n = now.toLocalTime();
    const QString clock = KorvoFormats::clockTime(t);
    if (isSameLocalDay(t, n))
        return clock;
    if (isYesterday(t, n))
        return u"yesterday at "_s + clock;
    // Also taken for a time dated after now's day, which is neither today nor yesterday.
    return alertDayName(t) + u" at "_s + clock;
}

AlarmVerdict alarmVerdict(const QList<Alert> &alerts, int unwatchedCount,
                          const std::optional<QDateTime> &lastResolvedAt, const QDateTime &now,
                          const QSet<QString> &shownAlertIds)
{
    AlarmVerdict v;
    // Both must be empty for the all-clear; a negative count is treated like zero.
    if (alerts.isEmpty() && unwatchedCount < 1) {
        v.kind = AlarmVerdictKind::allClear;
        v.headline = u"All clear"_s;
        v.phrases = {{false, lastResolvedAt && lastResolvedAt->isValid()
                                 ? u"Nothing standing. Last alert resolved "_s
                                       + resolvedWhen(*lastResolvedAt, now) + u'.'
                                 : u"No active alerts"_s}};
        return v;
    }
    if (alerts.isEmpty()) {
        v.kind = AlarmVerdictKind::quiet;
        v.headline = u"No active alarms"_s;
        const QString n = QString::number(unwatchedCount);
        v.phrases = {{false, unwatchedCount == 1
                                 ? u"No active alerts. "_s + n
                                       + u" reading is outside limits with no rule watching them."_s
                                 : u"No active alerts. "_s + n
                                       + u" readings are outside limits with no rule watching them."_s}};
        return v;
    }

    AlertSeverity worst = AlertSeverity::info;
    // The enum lists critical first, so the smallest value is the most severe; reordering it would
    // turn this search around.
    for (const Alert &a : alerts)
        worst = std::min(worst, a.severity);
    // These point into `alerts`, which outlives them because the phrases copy the texts before the
    // return.
    QList<const Alert *> group;
    QList<const Alert *> unacknowledged;
    for (const Alert &a : alerts) {
        if (a.severity != worst)
            continue;
        group.append(&a);
        if (!a.acknowledged)
            unacknowledged.append(&a);
    }

    // Just the worst severity decides. With an acknowledged critical and an unacknowledged
    // warning, worst is critical and this list is empty, so the acknowledged case below applies
    // and the warning is named at its end.
    if (!unacknowledged.isEmpty()) {
        const Alert &first = *unacknowledged.first();
        v.kind = AlarmVerdictKind::standing;
        v.headline = standingHeadline(worst, unacknowledged.size());
        QString tail;
        // An unknown start time leaves out the duration, so the sentence goes straight from the
        // name to its ending.
        if (isKnownTime(first.startsAt))
            tail = u", "_s + KorvoFormats::durationWord(KorvoFormats::between(first.startsAt, now)) + u" in"_s;
        // Only on-call alerts can be acknowledged; their rows offer it.
        tail += first.canAcknowledge() && shownAlertIds.contains(first.fingerprint) ? u" — acknowledge below."_s
                                                                                   : u"."_s;
        v.phrases = {{true, first.alertname}, {false, tail}};
        return v;
    }

    const Alert &named = *group.first();
    v.kind = AlarmVerdictKind::acknowledged;
    v.headline = acknowledgedHeadline(worst, group.size());
    const std::optional<QDateTime> ackAt =
        named.ackAt ? std::optional<QDateTime>(named.ackAt->toLocalTime()) : std::nullopt;
    v.phrases = {{true, named.alertname},
                 {false, u" · "_s + KorvoFormats::ackAttribution(ackAt, named.ackBy) + u" · "_s}};
    // Unacknowledged alerts sort first, so an acknowledged head means that the whole list is
    // acknowledged. Otherwise the head is the most severe one still open.
    const Alert &head = alerts.first();
    if (head.acknowledged) {
        v.phrases.append({false, u"nothing left to acknowledge."_s});
    } else {
        v.phrases.append({true, head.alertname});
        v.phrases.append({false, u" is the worst unacknowledged alarm."_s});
    }
    return v;
}

} // namespace korvo
