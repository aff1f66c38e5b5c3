/*
 * Keeps the latest command center state with the view computed from it, and passes drills on to
 * the router as locations. The input setters emit inputsChanged, which is wired to the inherited
 * inputChanged; the watchState callback stores the state, rebuilds the view and returns the
 * status.
 */
#include "features/overview/ui/commandcentermodel.h"

namespace korvo {

CommandCenterModel::CommandCenterModel(QObject *parent)
    : ScreenViewModel(parent)
{
    connect(this, &CommandCenterModel::inputsChanged, this, &CommandCenterModel::inputChanged);
    watchState([]() -> const auto & { return commandCenterStateProvider; },
               [this](const CommandCenterState &state) {
                   m_state = state;
                   // The view is built before the status, which needs its board flag to choose the
                   // page. The previous view goes in so that an unchanged chart slot list can be
                   // kept.
                   m_view = CommandCenterView::of(state, m_spacing, m_width, m_view);
                   return statusOf(m_view.board ? state.boardPage : state.page, &OverviewPage::isEmpty);
               },
               commandcentertexts::failure);
}

void CommandCenterModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void CommandCenterModel::setSpacing(const ds::FernloSpacing &spacing)
{
    m_spacing = spacing;
    Q_EMIT inputsChanged();
}

void CommandCenterModel::setRouter(routing::RouterView *router)
{
    if (router == m_router)
        return;
    m_router = router;
    Q_EMIT inputsChanged();
}

void CommandCenterModel::drill()
{
    if (m_state.target)
        navigate(drillLocation(m_state.target->uid));
}

void CommandCenterModel::drillPanel(const QString &dashboardUid, const QVariant &panelId)
{
    std::optional<int> panel;
    bool ok = false;
    // Failure is reported through ok, so 0 stays a usable panel id while text that is not a number
    // opens the dashboard alone.
    const int id = panelId.toInt(&ok);
    if (panelId.isValid() && !panelId.isNull() && ok)
        panel = id;
    navigate(drillLocation(dashboardUid, panel));
}

void CommandCenterModel::navigate(const QString &location)
{
    // The QPointer turns null once the router is destroyed, and the call then does nothing.
    if (m_router)
        m_router->go(location);
}

} // namespace korvo
