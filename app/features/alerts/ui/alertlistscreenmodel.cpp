#include "features/alerts/ui/alertlistscreenmodel.h"

#include "core/kernel/container.h"
#include "core/kernel/nextturn.h"
#include "data/alerts/activealertsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/fleetstatusprovider.h"

using namespace Qt::StringLiterals;

namespace korvo {

AlertListScreenModel::AlertListScreenModel(QObject *parent)
    : ViewModel(parent)
{
    m_layout = alertListLayout(m_width);
}

void AlertListScreenModel::setShow(const QString &show)
{
    if (show == m_show)
        return;
    const std::optional<AlertsLanding> previous = m_landing;
    m_show = show;
    m_landing = AlertsLanding::tryParse(show);
    if (isAttached())
        m_state.updateLanding(previous, m_landing);
    Q_EMIT inputsChanged();
    update();
}

void AlertListScreenModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT inputsChanged();
    update();
}

void AlertListScreenModel::setRouter(routing::RouterView *router)
{
    if (router == m_router)
        return;
    disconnect(m_routerConnection);
    m_router = router;
    if (m_router) {
        // A navigation is read on the next turn, not inside the router's own
        // change (which may come while the screen's items are being made).
        m_routerConnection = connect(m_router, &routing::RouterView::changed, this, [this] {
            if (m_routerUpdatePending)
                return;
            m_routerUpdatePending = true;
            nextTurn(this, [this] {
                m_routerUpdatePending = false;
                update();
            });
        });
    }
    Q_EMIT inputsChanged();
    update();
}

void AlertListScreenModel::attached()
{
    m_state = AlertListScreenState(m_landing);
    listen(activeAlertsProvider, [this](const AsyncValue<QList<Alert>> &) { update(); });
    listen(alarmConditionsProvider, [this](const AlarmConditions &) { update(); });
    listen(activeSiteProvider, [this](const std::optional<Site> &) { update(); });
    listen(fleetStatusProvider, [this](const AsyncValue<FleetStatus> &) { update(); });
    update();
}

void AlertListScreenModel::watchHistory()
{
    const QString key = m_state.historyWindowKey();
    if (key == m_watchedHistoryKey && m_historyWatch.isActive())
        return;
    m_watchedHistoryKey = key;
    m_historyWatch = container().listen(alertHistoryProvider(key),
                                        [this](const AsyncValue<QList<AlertTimelineEvent>> &) { update(); });
}

void AlertListScreenModel::update()
{
    m_layout = alertListLayout(m_width);
    if (!isAttached() || m_updating) {
        Q_EMIT changed();
        return;
    }
    m_updating = true;
    ProviderContainer &c = container();
    watchHistory();

    const AsyncValue<QList<Alert>> alerts = c.read(activeAlertsProvider);
    const std::optional<Site> site = c.read(activeSiteProvider);
    const AsyncValue<QList<AlertTimelineEvent>> history = c.read(alertHistoryProvider(m_state.historyWindowKey()));

    AlertListBuildInput input;
    if (const QList<Alert> *list = alerts.valueOrNull())
        input.alerts = *list;
    input.unmatchedBreaches = c.read(alarmConditionsProvider).unmatchedPanelBreaches();
    if (m_router)
        input.location = m_router->location();
    m_build = m_state.build(input);

    const BodyState previousFace = m_bodyState;
    if (alerts.isReloading() || (!alerts.hasValue() && !alerts.hasError()))
        m_bodyState = BodyState::skeleton;
    else if (alerts.hasError())
        m_bodyState = BodyState::failed;
    else
        m_bodyState = BodyState::body;
    m_alerts = input.alerts.value_or(QList<Alert>());

    const QList<AlertTimelineEvent> *events = history.valueOrNull();
    m_historyEvents = events ? *events : QList<AlertTimelineEvent>();
    m_historyFailed = history.hasError();

    m_lastResolvedAt = std::nullopt;
    if (site) {
        const AsyncValue<FleetStatus> fleet = c.read(fleetStatusProvider);
        m_lastResolvedAt = korvo::lastResolvedAt(site, fleet.valueOrNull());
    }
    m_updating = false;

    if (const std::optional<AlertsLanding> landing = m_build.landingToApply) {
        // After the frame of this build.
        nextTurn(this, [this, landing] { applyLanding(*landing); });
    }
    Q_EMIT changed();
    if (m_bodyState != previousFace)
        Q_EMIT bodyStateChanged();
}

void AlertListScreenModel::applyLanding(AlertsLanding landing)
{
    m_state.applyLanding(landing);
    if (m_router) {
        if (const std::optional<QString> next = locationAfterLanding(m_router->location()))
            m_router->go(*next);
    }
    update();
    if (landing == AlertsLanding::breaches)
        Q_EMIT breachesRevealed();
}

QVariant AlertListScreenModel::arrivalAlert() const
{
    if (!m_build.arrivalAlertId)
        return {};
    for (const Alert &alert : m_alerts) {
        if (alert.fingerprint == *m_build.arrivalAlertId)
            return QVariant::fromValue(alert);
    }
    return {};
}

QVariantList AlertListScreenModel::severityFilterList() const
{
    QVariantList list;
    for (AlertSeverity severity : {AlertSeverity::critical, AlertSeverity::warning, AlertSeverity::info}) {
        if (m_state.severityFilter().contains(severity))
            list.append(int(severity));
    }
    return list;
}

std::optional<AlertHistoryPreset> AlertListScreenModel::historyPreset() const
{
    for (const AlertHistoryPreset &preset : historyPresets()) {
        if (preset.key == m_state.historyWindowKey())
            return preset;
    }
    return std::nullopt;
}

QVariantMap AlertListScreenModel::historyPresetMap() const
{
    const std::optional<AlertHistoryPreset> preset = historyPreset();
    if (!preset)
        return {};
    return {{u"key"_s, preset->key},
            {u"label"_s, preset->label},
            {u"shortLabel"_s, preset->shortLabel},
            {u"durationS"_s, preset->durationS}};
}

void AlertListScreenModel::toggleSeverity(int severity)
{
    if (severity < int(AlertSeverity::critical) || severity > int(AlertSeverity::info))
        return;
    m_state.toggleSeverity(AlertSeverity(severity));
    update();
}

void AlertListScreenModel::toggleBreaches()
{
    m_state.toggleBreaches(m_build.breachesExpanded);
    update();
}

void AlertListScreenModel::showBreaches()
{
    m_state.showBreaches();
    update();
    Q_EMIT breachesRevealed();
}

void AlertListScreenModel::chooseHistoryWindow(const QString &key)
{
    m_state.chooseHistoryWindow(key);
    update();
}

void AlertListScreenModel::dismissArrival()
{
    m_state.dismissArrival();
    update();
}

} // namespace korvo
