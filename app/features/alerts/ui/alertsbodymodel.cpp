#include "features/alerts/ui/alertsbodymodel.h"

#include "core/freshness/freshnessclock.h"
#include "core/kernel/clockprovider.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "domain/session/effectiveidentity.h"
#include "features/alerts/state/alerttimeline.h"

#include <chrono>
#include <utility>

using namespace Qt::StringLiterals;

namespace korvo {


AlertsBodyModel::AlertsBodyModel(QObject *parent)
    : ViewModel(parent)
{
}

AlertsBodyModel::~AlertsBodyModel() = default;

void AlertsBodyModel::setAlerts(const AlertListValue &alerts)
{
    QList<Alert> next = alerts.items;
    // Alerts have no equality: the same loaded list comes back shared.
    if (next.isSharedWith(m_in.alerts))
        return;
    const AlertsBodyInputs before = m_in;
    m_in.alerts = std::move(next);
    inputChanged(before);
}

void AlertsBodyModel::setBreaches(const BreachListValue &breaches)
{
    QList<PanelBreach> next = breaches.items;
    if (next == m_in.breaches)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.breaches = std::move(next);
    inputChanged(before);
}

void AlertsBodyModel::setBreachExpanded(bool on)
{
    if (on == m_in.breachExpanded)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.breachExpanded = on;
    inputChanged(before);
}

void AlertsBodyModel::setBreachRevealCount(int count)
{
    if (count == m_in.breachRevealCount)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.breachRevealCount = count;
    inputChanged(before);
}

QVariantList AlertsBodyModel::severityFilter() const
{
    QVariantList out;
    for (const AlertSeverity s : {AlertSeverity::critical, AlertSeverity::warning, AlertSeverity::info}) {
        if (m_in.severityFilter.contains(s))
            out.append(int(s));
    }
    return out;
}

void AlertsBodyModel::setSeverityFilter(const QVariantList &filter)
{
    QSet<AlertSeverity> next;
    for (const QVariant &v : filter) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (ok && n >= int(AlertSeverity::critical) && n <= int(AlertSeverity::info))
            next.insert(AlertSeverity(n));
    }
    if (next == m_in.severityFilter)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.severityFilter = next;
    inputChanged(before);
}

void AlertsBodyModel::setHistoryKey(const QString &key)
{
    if (key == m_in.historyKey)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.historyKey = key;
    inputChanged(before);
}

void AlertsBodyModel::setHistoryEvents(const TimelineEventListValue &events)
{
    QList<AlertTimelineEvent> next = events.items;
    if (next == m_in.historyEvents)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.historyEvents = std::move(next);
    inputChanged(before);
}

void AlertsBodyModel::setLastResolvedAt(const QDateTime &at)
{
    if (at == m_lastResolvedAt && at.isValid() == m_lastResolvedAt.isValid())
        return;
    m_lastResolvedAt = at;
    Q_EMIT inputsChanged();
    rebuild();
}

void AlertsBodyModel::setArrivalId(const QString &id)
{
    const QString trimmed = id.trimmed();
    const std::optional<QString> next = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    if (next == m_in.arrivalId)
        return;
    const AlertsBodyInputs before = m_in;
    m_in.arrivalId = next;
    inputChanged(before);
}

void AlertsBodyModel::setReducedMotion(bool on)
{
    if (on == m_reducedMotion)
        return;
    m_reducedMotion = on;
    Q_EMIT inputsChanged();
}

void AlertsBodyModel::setScrollOffset(double offset)
{
    if (offset == m_scrollOffset)
        return;
    m_scrollOffset = offset;
    if (m_list)
        m_list->setScrollOffset(offset < 0 ? std::nullopt : std::optional<double>(offset));
    Q_EMIT inputsChanged();
}

void AlertsBodyModel::setInputs(const AlertsBodyInputs &inputs)
{
    const AlertsBodyInputs before = m_in;
    m_in = inputs;
    inputChanged(before);
}

void AlertsBodyModel::inputChanged(const AlertsBodyInputs &before)
{
    if (m_list)
        m_list->compareUserInputs(before, m_in);
    Q_EMIT inputsChanged();
    rebuild();
}

QString AlertsBodyModel::focusKey() const
{
    return m_content.hasFocusRow && m_content.focusId ? u"alert-"_s + *m_content.focusId : QString();
}

QStringList AlertsBodyModel::shownIds() const
{
    if (!m_list || !m_list->current())
        return {};
    return m_list->current()->activeIds + m_list->current()->acknowledgedIds;
}

void AlertsBodyModel::attached()
{
    m_timers = container().read(clockProvider).timers;
    m_list = std::make_unique<StableAlertList>(*m_timers, [this] { rebuild(); });
    m_list->setScrollOffset(m_scrollOffset < 0 ? std::nullopt : std::optional<double>(m_scrollOffset));
    listenHeld(
        firingSeverityTallyProvider,
        [this](const FiringSeverityTally &tally) {
            if (tally == m_tally)
                return;
            m_tally = tally;
            Q_EMIT tallyChanged();
        },
        true);
    // Only the unacknowledged count: the rest of the conditions changing
    // leaves the body alone.
    listenHeld(
        alarmConditionsProvider,
        [this](const AlarmConditions &conditions) {
            if (conditions.unackedCount == m_unacked)
                return;
            m_unacked = conditions.unackedCount;
            Q_EMIT tallyChanged();
        },
        true);
    rebuild();
}

void AlertsBodyModel::pointerDown()
{
    if (m_list)
        m_list->pointerDown();
}

void AlertsBodyModel::pointerUp()
{
    if (m_list)
        m_list->pointerUp();
}

void AlertsBodyModel::scrollStart()
{
    if (m_list)
        m_list->scrollStart();
}

void AlertsBodyModel::scrollEnd()
{
    if (m_list)
        m_list->scrollEnd();
}

void AlertsBodyModel::releaseHeld()
{
    if (!m_list)
        return;
    const bool attachedPosition = m_scrollOffset >= 0;
    // The scroll to the top counts as a scroll: the released alerts come in
    // once it has settled.
    if (attachedPosition)
        m_list->scrollStart();
    m_list->releaseHeld();
    if (attachedPosition)
        Q_EMIT scrollToTop();
}

void AlertsBodyModel::rowPlayedOut(const QString &key)
{
    if (!m_list)
        return;
    if (key.startsWith(u"leaving-breach-"_s))
        m_list->leavingDone(key.mid(15));
    else if (key.startsWith(u"closing-breach-"_s))
        m_list->closingDone(key.mid(15));
}

void AlertsBodyModel::rebuild()
{
    if (!m_list || m_building)
        return;
    m_building = true;
    ProviderContainer &c = container();
    m_now = c.read(freshnessClockProvider)();
    const bool adopted = m_list->build(m_in, m_reducedMotion);
    if (adopted) {
        std::chrono::milliseconds window{0};
        for (const AlertHistoryPreset &p : historyPresets()) {
            if (p.key == m_in.historyKey)
                window = std::chrono::seconds(p.durationS);
        }
        const std::optional<EffectiveIdentity> me = c.read(effectiveIdentityProvider);
        const std::optional<QDateTime> lastResolved =
            m_lastResolvedAt.isValid() ? std::optional<QDateTime>(m_lastResolvedAt) : std::nullopt;
        m_events = buildAlertTimeline(m_list->timelineAlerts(m_in.alerts), m_in.historyEvents, lastResolved,
                                      me ? std::optional<QString>(me->email) : std::nullopt, m_now, window);
    } else {
        m_events = prunedEvents(m_events, m_in.alerts);
    }
    m_content = alertsBodyContent(*m_list, m_in);
    m_entries.clear();
    for (const AlertsBodyElement &e : m_content.elements)
        m_entries.append(AlertsBodyEntry::of(e, m_in.alerts));
    m_building = false;
    Q_EMIT changed();
}

} // namespace korvo
