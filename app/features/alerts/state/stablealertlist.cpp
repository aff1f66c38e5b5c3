/*
 * Decides, build by build, whether the alert list takes on a new layout or keeps the old one minus
 * what has gone. build() computes the target from the inputs, then adopts or prunes, and last
 * compares the old and new breach rows to find those that must animate out. Pointer and scroll
 * signals set the idle state that build() reads, and ask for a rebuild once the list comes to
 * rest. The sets of seen, last critical, held and erupting alerts change together at an adoption,
 * so a pruning build leaves them as they were.
 */
#include "features/alerts/state/stablealertlist.h"

#include <algorithm>

namespace korvo {

bool ListStructure::sameAs(const ListStructure &other) const
{
    // The lists compare in order, so a mere reordering counts as a different structure.
    return activeIds == other.activeIds && acknowledgedIds == other.acknowledgedIds
           && breachGroupShown == other.breachGroupShown && breachIds == other.breachIds;
}

QString breachKeyOf(const PanelBreach &breach)
{
    return QString::number(breach.panel.id);
}

bool firingCritical(const Alert &alert)
{
    return !alert.acknowledged && alert.severity == AlertSeverity::critical;
}

ListStructure targetStructure(const QList<Alert> &alerts, const QList<PanelBreach> &breaches, bool breachExpanded,
                              const QSet<AlertSeverity> &severityFilter)
{
    ListStructure s;
    for (const Alert &a : alerts) {
        if (!severityFilter.isEmpty() && !severityFilter.contains(a.severity))
            continue;
        (a.acknowledged ? s.acknowledgedIds : s.activeIds).append(a.fingerprint);
    }
    s.breachGroupShown = !breaches.isEmpty();
    // A collapsed group with standing breaches is shown but has no ids; trackBreaches() recognises
    // an opening by that combination.
    if (breachExpanded) {
        for (const PanelBreach &b : breaches)
            s.breachIds.append(breachKeyOf(b));
    }
    return s;
}

ListStructure prunedStructure(const ListStructure &current, const ListStructure &target)
{
    // Both groups are joined because an alert may have moved between them. With A and B active now
    // and a target of C active and A acknowledged, the result keeps A as active, drops B and
    // leaves C for the next adoption.
    QSet<QString> present(target.activeIds.cbegin(), target.activeIds.cend());
    present.unite(QSet<QString>(target.acknowledgedIds.cbegin(), target.acknowledgedIds.cend()));
    const auto keep = [](const QStringList &ids, const auto &pred) {
        QStringList out;
        for (const QString &id : ids) {
            if (pred(id))
                out.append(id);
        }
        return out;
    };
    const auto isPresent = [&](const QString &id) { return present.contains(id); };
    ListStructure s;
    s.activeIds = keep(current.activeIds, isPresent);
    s.acknowledgedIds = keep(current.acknowledgedIds, isPresent);
    // The target shows the group exactly while unmatched breaches stand.
    s.breachGroupShown = current.breachGroupShown && target.breachGroupShown;
    // The target's ids are the breaches only while expanded; a collapsed
    // target says nothing of which breaches stand, so the caller passes them.
    s.breachIds = current.breachIds;
    return s;
}

QList<AlertTimelineEvent> prunedEvents(const QList<AlertTimelineEvent> &events, const QList<Alert> &alerts)
{
    QSet<QString> ids;
    for (const Alert &a : alerts)
        ids.insert(a.fingerprint);
    QList<AlertTimelineEvent> out;
    for (const AlertTimelineEvent &e : events) {
        // Events without an alert id, such as the last-resolve marker, have no alert to lose and
        // stay.
        if (!e.fromHistory && e.alertId && !ids.contains(*e.alertId))
            continue;
        out.append(e);
    }
    return out;
}

StableAlertList::StableAlertList(TimerFactory &timers, std::function<void()> onRebuild)
    : m_timers(timers)
    , m_onRebuild(std::move(onRebuild))
{
}

bool StableAlertList::idle() const
{
    // All three are needed: no finger down, no scroll running, and the wait after the last scroll
    // over.
    return m_pointersDown == 0 && !m_scrolling && m_settled;
}

bool StableAlertList::scrolledAway() const
{
    // No attached scroll position counts as being at the top, and so does an offset of exactly
    // 240.
    return m_scrollOffset && *m_scrollOffset > scrolledAwayPx;
}

bool StableAlertList::build(const AlertsBodyInputs &inputs, bool reducedMotion)
{
    QHash<QString, PanelBreach> breachById;
    for (const PanelBreach &b : inputs.breaches)
        breachById.insert(breachKeyOf(b), b);

    const ListStructure target =
        targetStructure(inputs.alerts, inputs.breaches, inputs.breachExpanded, inputs.severityFilter);
    // Copied before m_current is replaced, as trackBreaches() needs both the old and the new rows.
    const std::optional<ListStructure> previous = m_current;
    bool adopted = true;
    if (!m_current) {
        // The first build has nothing on screen to disturb, and its alerts count as seen without
        // erupting.
        m_current = adopt(target, inputs.alerts, true);
    } else if (target.sameAs(*m_current) || m_adoptNext || idle()) {
        // Adopting an equal target moves no row but still brings the seen and critical sets up to
        // date.
        m_current = adopt(target, inputs.alerts, false);
    } else {
        ListStructure pruned = prunedStructure(*m_current, target);
        pruned.breachIds.removeIf([&](const QString &id) { return !breachById.contains(id); });
        m_current = pruned;
        adopted = false;
    }
    m_eventsFresh = adopted;
    // A noted user change is good for one build only.
    m_adoptNext = false;
    trackBreaches(previous, *m_current, breachById, reducedMotion);
    return adopted;
}

ListStructure StableAlertList::adopt(const ListStructure &target, const QList<Alert> &alerts, bool initial)
{
    QSet<QString> criticalNow;
    for (const Alert &a : alerts) {
        if (firingCritical(a))
            criticalNow.insert(a.fingerprint);
    }
    if (!initial) {
        for (const Alert &a : alerts) {
            if (!firingCritical(a))
                continue;
            const QString &id = a.fingerprint;
            // An on-call alert first listed under the alerting service's
            // fingerprint (the on-call service was out) is one already seen.
            const std::optional<QString> &alias = a.alertingFingerprint;
            // Alerts are marked as seen at adoptions only, so one that arrived under a finger is
            // still new when the list finally adopts.
            const bool isNew = !m_seen.contains(id) && !(alias && m_seen.contains(*alias));
            // Seen before but not firing critical at the last adoption, such as a warning that
            // rose to critical. It erupts even when scrolled away, since only new alerts are held.
            const bool escalated = !isNew && !m_lastCritical.contains(id)
                                   && !(alias && m_lastCritical.contains(*alias));
            if (isNew && scrolledAway())
                m_held.insert(id);
            else if (isNew || escalated)
                m_erupting.insert(id);
        }
    }
    // An alert that was acknowledged, lowered or ended leaves both sets. A held one that still
    // stands then appears in the list like any other.
    m_held.intersect(criticalNow);
    m_erupting.intersect(criticalNow);
    // Replaced only after the loop above, which compares against the previous set.
    m_lastCritical = criticalNow;
    for (const Alert &a : alerts)
        m_seen.insert(a.fingerprint);
    if (m_held.isEmpty())
        return target;
    ListStructure s = target;
    // Held alerts are unacknowledged by definition, so the acknowledged group needs no filtering.
    s.activeIds.removeIf([&](const QString &id) { return m_held.contains(id); });
    return s;
}

void StableAlertList::trackBreaches(const std::optional<ListStructure> &previous, const ListStructure &next,
                                    const QHash<QString, PanelBreach> &breachById, bool reducedMotion)
{
    m_reveal = false;
    if (previous && !reducedMotion) {
        // True only when a group already shown collapsed gains rows; a group that appears already
        // open does not reveal.
        m_reveal = previous->breachGroupShown && previous->breachIds.isEmpty() && !next.breachIds.isEmpty();
        for (qsizetype i = 0; i < previous->breachIds.size(); ++i) {
            const QString &id = previous->breachIds.at(i);
            if (next.breachIds.contains(id))
                continue;
            // A row can vanish in two ways. With rows 7 and 9 shown, an end of breach 9 makes it
            // leave at index 1, while collapsing the group with 7 still standing makes 7 close.
            // The ended breach is missing from the inputs, so its record comes from the earlier
            // build.
            if (!breachById.contains(id)) {
                if (m_breachRecords.contains(id) && !m_leaving.contains(id))
                    m_leaving.insert(id, LeavingBreach{id, int(i), m_breachRecords.value(id)});
            } else if (!m_closing.contains(id)) {
                m_closing.append(id);
            }
        }
    }
    if (reducedMotion) {
        m_closing.clear();
        m_leaving.clear();
    }
    // A closing row stops when it is shown again or its breach ends.
    m_closing.removeIf([&](const QString &id) { return next.breachIds.contains(id) || !breachById.contains(id); });
    for (const QString &id : next.breachIds)
        m_leaving.remove(id);
    for (const QString &id : next.breachIds)
        m_breachRecords.insert(id, breachById.value(id));
    // Must run last: the loop above still reads the old records for rows that just ended. Records
    // remain for shown and leaving rows only.
    m_breachRecords.removeIf([&](const QHash<QString, PanelBreach>::iterator it) {
        return !next.breachIds.contains(it.key()) && !m_leaving.contains(it.key());
    });
}

QList<StableAlertList::LeavingBreach> StableAlertList::leavingBreaches() const
{
    QList<LeavingBreach> out = m_leaving.values();
    // The hash has no order of its own. Rows that left in different builds may share an index, and
    // the key then decides, compared as text: "10" comes before "9".
    std::stable_sort(out.begin(), out.end(), [](const LeavingBreach &a, const LeavingBreach &b) {
        return a.index != b.index ? a.index < b.index : a.panelKey < b.panelKey;
    });
    return out;
}

void StableAlertList::leavingDone(const QString &panelKey)
{
    // A repeated report for the same row removes nothing and so causes no further rebuild.
    if (m_leaving.remove(panelKey) > 0)
        requestRebuild();
}

void StableAlertList::closingDone(const QString &panelKey)
{
    if (m_closing.removeAll(panelKey) > 0)
        requestRebuild();
}

// Call it before build(), which acts on the note and clears it. It never withdraws a note already
// set.
void StableAlertList::compareUserInputs(const AlertsBodyInputs &before, const AlertsBodyInputs &after)
{
    // Only what the user did: the filter, opening or closing the breach group
    // (or a landing) and another history window. Fresh history comes with
    // every socket event, often after the list itself; it shows at the next
    // adoption like any other outside change, so it never brings in rows
    // held back under a finger.
    if (before.severityFilter != after.severityFilter || before.breachRevealCount != after.breachRevealCount
        || before.historyKey != after.historyKey)
        m_adoptNext = true;
}

void StableAlertList::pointerDown()
{
    m_pointersDown = std::min(m_pointersDown + 1, 100);
}

void StableAlertList::pointerUp()
{
    // The floor of 0 keeps a stray release from cancelling out the next press.
    m_pointersDown = std::clamp(m_pointersDown - 1, 0, 100);
    if (m_pointersDown == 0 && !m_scrolling && m_settled)
        requestRebuild();
}

void StableAlertList::scrollStart()
{
    m_scrolling = true;
    m_settled = false;
    // Otherwise the timer of the previous scroll could mark the list settled in the middle of this
    // one.
    m_settleTimer.stop();
}

void StableAlertList::scrollEnd()
{
    m_scrolling = false;
    m_settleTimer.stop();
    // The wait restarts with each scroll: one ending at 0 ms and another ending at 600 ms settle
    // the list at 1600 ms.
    m_settleTimer = m_timers.singleShot(settleMs, [this] {
        m_settled = true;
        requestRebuild();
    });
    // The list is not settled yet, so without a noted user change the released rows enter with the
    // build that the timer asks for.
    if (!m_held.isEmpty() && !scrolledAway())
        releaseHeld();
}

void StableAlertList::releaseHeld()
{
    // The held ids are already in the seen set, so adopt() would not take them for new; they have
    // to be moved to the erupting ones here.
    m_erupting.unite(m_held);
    m_held.clear();
    requestRebuild();
}

std::optional<QString> StableAlertList::focusId() const
{
    if (!m_current)
        return std::nullopt;
    if (!m_current->activeIds.isEmpty())
        return m_current->activeIds.first();
    if (!m_current->acknowledgedIds.isEmpty())
        return m_current->acknowledgedIds.first();
    return std::nullopt;
}

std::optional<QString> StableAlertList::bloomId(const QHash<QString, Alert> &byId,
                                                const std::optional<QString> &arrivalId) const
{
    if (arrivalId) {
        const auto it = byId.constFind(*arrivalId);
        // An arrival alert that is gone, acknowledged or no longer critical falls through to the
        // search below.
        if (it != byId.cend() && firingCritical(*it))
            return arrivalId;
    }
    if (!m_current)
        return std::nullopt;
    // The acknowledged group is searched too, because after a prune an alert whose acknowledgement
    // was withdrawn may still stand there.
    for (const QStringList *ids : {&m_current->activeIds, &m_current->acknowledgedIds}) {
        for (const QString &id : *ids) {
            const auto it = byId.constFind(id);
            if (it != byId.cend() && firingCritical(*it))
                return id;
        }
    }
    return std::nullopt;
}

QList<Alert> StableAlertList::timelineAlerts(const QList<Alert> &alerts) const
{
    QList<Alert> out;
    for (const Alert &a : alerts) {
        // Otherwise the timeline would show an alert the list is still holding back.
        if (!m_held.contains(a.fingerprint))
            out.append(a);
    }
    return out;
}

void StableAlertList::requestRebuild()
{
    // Calling an empty std::function would throw.
    if (m_onRebuild)
        m_onRebuild();
}

} // namespace korvo
