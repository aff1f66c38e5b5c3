/*
 * Merges history events with events derived from the standing alerts into one list, newest first.
 * The steps build on each other: history goes in first, so that each derived event can be checked
 * against it and dropped as a duplicate. The last-resolve marker follows, then the clearing times,
 * which need all the fires in place, and the sort comes last. A builder local to each call holds
 * the window start and the growing list, so nothing is kept between calls.
 */
#include "features/alerts/state/alerttimeline.h"

#include "features/alerts/state/alertdays.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Place of a kind among events at one instant: the lower, the higher up.
int kindRank(AlertTimelineKind kind)
{
    switch (kind) {
    case AlertTimelineKind::lastResolved:
        return 0;
    case AlertTimelineKind::resolved:
        return 1;
    case AlertTimelineKind::unshelved:
        return 2;
    case AlertTimelineKind::shelved:
        return 3;
    case AlertTimelineKind::acknowledged:
        return 4;
    case AlertTimelineKind::fired:
        return 5;
    }
    // Reached by a value outside the cases above; it sorts below the fires.
    return 6;
}

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// None for an empty text: an id or a name that is not there.
std::optional<QString> textOrNone(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// The person an actor text names, or none when it names no one.
std::optional<QString> actorOf(const std::optional<QString> &text)
{
    if (!hasText(text))
        return std::nullopt;
    return actorName(*text);
}

class TimelineBuilder {
public:
    TimelineBuilder(const QDateTime &now, std::chrono::milliseconds window)
        : m_start(now.toMSecsSinceEpoch() - window.count())
    {
    }

    [[nodiscard]] bool inWindow(const QDateTime &t) const
    {
        // The start of the window is inclusive: with now at 10:00 and a window of one hour, an
        // event at 09:00 exactly is kept.
        return t.isValid() && t.toMSecsSinceEpoch() >= m_start;
    }
    [[nodiscard]] bool inWindow(const std::optional<QDateTime> &t) const { return t && inWindow(*t); }

    // An event of that kind and alert (a shelving: of that rule name) lies
    // within the same-event span of t. A missing id or name never matches.
    [[nodiscard]] bool inHistory(AlertTimelineKind kind, const QString &id, const QString &name,
                                 const QDateTime &t) const
    {
        // A shelving is matched by rule name, so two alerts of one rule silenced at the same time
        // give one shelved event. The search runs over everything added so far, which includes
        // events derived from earlier alerts in the list, not just the history.
        const bool byName = kind == AlertTimelineKind::shelved;
        const QString &key = byName ? name : id;
        if (key.isEmpty())
            return false;
        const qint64 ms = t.toMSecsSinceEpoch();
        return std::any_of(events.begin(), events.end(), [&](const AlertTimelineEvent &e) {
            if (e.kind != kind)
                return false;
            const std::optional<QString> &theirs = byName ? e.name : e.alertId;
            // The span is inclusive on both sides: events at 10:00:00 and 10:02:00 are 120000 ms
            // apart and match, one at 10:02:01 does not.
            return theirs && *theirs == key && std::abs(e.at.toMSecsSinceEpoch() - ms) <= timelineSameEventSpan.count();
        });
    }

    QList<AlertTimelineEvent> events;

private:
    qint64 m_start;
};

AlertTimelineEvent standingEvent(AlertTimelineKind kind, const QDateTime &at, const Alert &alert)
{
    AlertTimelineEvent e;
    e.kind = kind;
    e.at = at;
    e.alertId = textOrNone(alert.fingerprint);
    e.name = textOrNone(alert.alertname);
    e.severity = alert.severity;
    e.stillStanding = true;
    e.acknowledged = alert.acknowledged;
    // prunedEvents() reads this flag: a derived event goes when its alert does, a history event
    // stays.
    e.fromHistory = false;
    return e;
}

} // namespace

bool timelineEventBefore(const AlertTimelineEvent &a, const AlertTimelineEvent &b)
{
    const qint64 ta = a.at.toMSecsSinceEpoch();
    const qint64 tb = b.at.toMSecsSinceEpoch();
    if (ta != tb)
        return ta > tb;
    const int ra = kindRank(a.kind);
    const int rb = kindRank(b.kind);
    if (ra != rb)
        return ra < rb;
    // A missing id compares as an empty text and so comes before any real id at the same instant
    // and rank.
    return a.alertId.value_or(QString()) < b.alertId.value_or(QString());
}

QList<AlertTimelineEvent> buildAlertTimeline(const QList<Alert> &alerts, const QList<AlertTimelineEvent> &history,
                                             const std::optional<QDateTime> &lastResolvedAt,
                                             const std::optional<QString> &me, const QDateTime &now,
                                             std::chrono::milliseconds window)
{
    TimelineBuilder b(now, window);

    // A later alert with the same fingerprint wins.
    QHash<QString, const Alert *> byId;
    // The map points into the caller's list, which must stay unchanged while the map is in use.
    for (const Alert &alert : alerts)
        byId.insert(alert.fingerprint, &alert);

    bool sawResolved = false;
    for (const AlertTimelineEvent &h : history) {
        // Events outside the window are dropped before sawResolved is set, so an older resolve
        // does not suppress the last-resolve marker.
        if (!b.inWindow(h.at))
            continue;
        if (h.kind == AlertTimelineKind::resolved)
            sawResolved = true;
        const Alert *standing = h.alertId ? byId.value(*h.alertId) : nullptr;
        // The alert no longer stands, or the event names none: the history's own fields are all
        // there is.
        if (!standing) {
            b.events.append(h);
            continue;
        }
        AlertTimelineEvent e;
        e.kind = h.kind;
        e.at = h.at;
        e.alertId = h.alertId;
        e.actor = h.actor;
        e.reason = h.reason;
        // What the history recorded wins for name, severity and end; the standing alert only fills
        // the gaps. The acknowledged state below is the reverse: it comes from the alert as it is
        // now.
        e.name = h.name ? h.name : std::optional<QString>(standing->alertname);
        e.severity = h.severity ? h.severity : std::optional<AlertSeverity>(standing->severity);
        e.until = h.until ? h.until : standing->silenceEndsAt;
        e.stillStanding = true;
        e.acknowledged = standing->acknowledged;
        e.fromHistory = true;
        b.events.append(e);
    }

    for (const Alert &a : alerts) {
        if (isKnownTime(a.startsAt) && b.inWindow(a.startsAt)
            && !b.inHistory(AlertTimelineKind::fired, a.fingerprint, a.alertname, a.startsAt)) {
            AlertTimelineEvent e = standingEvent(AlertTimelineKind::fired, a.startsAt, a);
            e.until = a.silenceEndsAt;
            b.events.append(e);
        }
        // The window check must come before the history check, since it also proves that ackAt
        // holds a value for the dereference. The silence start below relies on the same order.
        if (a.acknowledged && b.inWindow(a.ackAt)
            && !b.inHistory(AlertTimelineKind::acknowledged, a.fingerprint, a.alertname, *a.ackAt)) {
            AlertTimelineEvent e = standingEvent(AlertTimelineKind::acknowledged, *a.ackAt, a);
            e.acknowledged = true;
            e.actor = actorOf(a.ackBy);
            b.events.append(e);
        }
        if (b.inWindow(a.silenceStartsAt)
            && !b.inHistory(AlertTimelineKind::shelved, a.fingerprint, a.alertname, *a.silenceStartsAt)) {
            AlertTimelineEvent e = standingEvent(AlertTimelineKind::shelved, *a.silenceStartsAt, a);
            e.until = a.silenceEndsAt;
            // The comparison is exact; without a known address of one's own, the creator is named
            // like any other actor.
            if (me && a.silenceCreatedBy && *a.silenceCreatedBy == *me)
                e.actor = u"you"_s;
            else
                e.actor = actorOf(a.silenceCreatedBy);
            b.events.append(e);
        }
    }

    // The marker carries no alert id, so prunedEvents() keeps it whichever alerts go.
    if (!sawResolved && b.inWindow(lastResolvedAt)) {
        AlertTimelineEvent e;
        e.kind = AlertTimelineKind::lastResolved;
        e.at = *lastResolvedAt;
        e.fromHistory = false;
        b.events.append(e);
    }

    // Keeps the earliest fire of each alert within the window. An alert that fired at 10:00 and
    // 10:20 and resolved at 10:30 gets a clearing time of 30 minutes.
    QHash<QString, qint64> firstFired;
    for (const AlertTimelineEvent &e : std::as_const(b.events)) {
        if (e.kind != AlertTimelineKind::fired || !e.alertId)
            continue;
        const qint64 at = e.at.toMSecsSinceEpoch();
        const auto it = firstFired.constFind(*e.alertId);
        if (it == firstFired.constEnd() || at < *it)
            firstFired.insert(*e.alertId, at);
    }
    for (AlertTimelineEvent &e : b.events) {
        if (e.kind != AlertTimelineKind::resolved || !e.alertId)
            continue;
        const auto it = firstFired.constFind(*e.alertId);
        if (it == firstFired.constEnd())
            continue;
        const qint64 d = e.at.toMSecsSinceEpoch() - *it;
        // A resolve that lies before the first fire in the window belongs to an earlier run, so no
        // duration is derived from the pair.
        if (d >= 0)
            e.clearedAfter = std::chrono::milliseconds(d);
    }

    // Stable, so events equal in time, rank and id keep their insertion order, history before
    // derived.
    std::stable_sort(b.events.begin(), b.events.end(), timelineEventBefore);
    return b.events;
}

} // namespace korvo
