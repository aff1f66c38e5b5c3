/*
 * Turns the alert list state, the screen's choices and its width into one build and one view
 * value. Setters emit inputsChanged, which the constructor ties to inputChanged(); the choice
 * methods change m_choices and get there through choiceChanged(). apply() then makes m_build first
 * and m_view from it. A landing found by a build is applied on a later turn, which changes the
 * choices and asks for a new view.
 */
#include "features/alerts/ui/alertlistscreenmodel.h"

#include "core/kernel/nextturn.h"

using namespace Qt::StringLiterals;

namespace korvo {

AlertListScreenModel::AlertListScreenModel(QObject *parent)
    : ScreenViewModel(parent)
{
    // Gives QML a view with its measures before the first state has come.
    m_view = AlertListView::of(AlertListState{}, m_build, m_choices, m_width);
    connect(this, &AlertListScreenModel::inputsChanged, this, &AlertListScreenModel::inputChanged);
    // The provider is named by a function, not a fixed value, because chooseHistoryWindow()
    // changes the key it is looked up by.
    watchState([this]() -> const auto & { return alertListStateProvider(m_choices.historyWindowKey()); },
               [this](const AlertListState &state) { return apply(state); },
               [](std::exception_ptr) { return alertlisttexts::loadFailed(); });
}

AlertListScreenModel::~AlertListScreenModel() = default;

void AlertListScreenModel::setShow(const QString &show)
{
    if (show == m_show)
        return;
    // Taken before m_landing is overwritten, since updateLanding() needs both the old and the new
    // landing.
    const std::optional<AlertsLanding> previous = m_landing;
    m_show = show;
    m_landing = AlertsLanding::tryParse(show);
    // The landing of the address the screen was made for waits for the list.
    if (isAttached())
        m_choices.updateLanding(previous, m_landing);
    else
        m_choices = AlertListScreenState(m_landing);
    Q_EMIT inputsChanged();
}

void AlertListScreenModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void AlertListScreenModel::setRouter(routing::RouterView *router)
{
    if (router == m_router)
        return;
    // Without this, a router that was replaced would still call inputChanged() on its changes. The
    // first time there is no connection yet, and this does nothing.
    disconnect(m_routerConnection);
    m_router = router;
    // A navigation is read on the next turn, not inside the router's own
    // change (which may come while the screen's items are being made).
    if (m_router)
        m_routerConnection = connect(m_router, &routing::RouterView::changed, this, [this] { inputChanged(); });
    Q_EMIT inputsChanged();
}

ScreenStatus AlertListScreenModel::apply(const AlertListState &state)
{
    AlertListBuildInput input;
    input.alerts = state.loadedAlerts();
    input.unmatchedBreaches = state.unmatchedBreaches;
    if (m_router)
        input.location = m_router->location();
    m_build = m_choices.build(input);
    m_view = AlertListView::of(state, m_build, m_choices, m_width);

    // The landing is captured by value, because m_build may hold another build by the time the
    // turn comes.
    if (const std::optional<AlertsLanding> landing = m_build.landingToApply) {
        // After the frame of this build.
        nextTurn(this, [this, landing] { applyLanding(*landing); });
    }
    if (m_revealPending) {
        // Cleared before the emit, so one request gives one signal, and a reveal asked for by a
        // slot waits for the next apply().
        m_revealPending = false;
        Q_EMIT breachesRevealed();
    }
    return statusOf(state.body, &QList<Alert>::isEmpty);
}

void AlertListScreenModel::applyLanding(AlertsLanding landing)
{
    m_choices.applyLanding(landing);
    if (m_router) {
        if (const std::optional<QString> next = locationAfterLanding(m_router->location()))
            m_router->go(*next);
    }
    choiceChanged(landing == AlertsLanding::breaches);
}

void AlertListScreenModel::choiceChanged(bool revealBreaches)
{
    // A pending reveal survives later choices: showBreaches() followed by toggleSeverity(0) before
    // the next apply() gives true || false, so the header is still revealed.
    m_revealPending = m_revealPending || revealBreaches;
    inputChanged();
}

void AlertListScreenModel::toggleSeverity(int severity)
{
    // QML passes a plain int, so the range is checked before the cast: 0 to 2 pass, -1 and 3 are
    // ignored.
    if (severity < int(AlertSeverity::critical) || severity > int(AlertSeverity::info))
        return;
    m_choices.toggleSeverity(AlertSeverity(severity));
    choiceChanged();
}

void AlertListScreenModel::toggleBreaches()
{
    m_choices.toggleBreaches(m_build.breachesExpanded);
    choiceChanged();
}

void AlertListScreenModel::showBreaches()
{
    m_choices.showBreaches();
    choiceChanged(true);
}

void AlertListScreenModel::chooseHistoryWindow(const QString &key)
{
    m_choices.chooseHistoryWindow(key);
    choiceChanged();
}

void AlertListScreenModel::dismissArrival()
{
    m_choices.dismissArrival();
    choiceChanged();
}

} // namespace korvo
