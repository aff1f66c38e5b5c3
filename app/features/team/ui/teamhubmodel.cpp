/*
 * Keeps the team hub's state and the view QML reads in step, and starts the hub's actions. The
 * watch set up in the constructor stores each state it is given, rebuilds the view from it at the
 * current width and context, and reports the roster's status. The setters change one input each
 * and emit inputsChanged only on a real change. Refresh, member and invitation actions work from
 * the stored state and do nothing while it has no slug.
 */
#include "features/team/ui/teamhubmodel.h"

#include "core/kernel/async.h"
#include "design_system/theme/fernlo.h"
#include "features/oncall/state/oncallboarddata.h"
#include "features/oncall/state/siteoncall.h"
#include "ui/people/teamerrors.h"
#include "features/team/state/teamproviders.h"
#include "features/team/ui/teamflows.h"
#include "features/team/ui/teammeasures.h"
#include "features/team/ui/teamtabitem.h"

using namespace Qt::StringLiterals;

namespace korvo::teamui {

TeamHubModel::TeamHubModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_busy(new BusyMembers(this))
{
    connect(this, &TeamHubModel::inputsChanged, this, &TeamHubModel::inputChanged);
    watchState([]() -> const auto & { return teamHubStateProvider; },
               [this](const TeamHubState &state) {
                   // Until a context with a theme is set there is nothing to measure text with, so
                   // the view uses the standard spacing and takes the tracks as fitting.
                   const bool themed = m_context && ds::Fernlo::of(m_context);
                   const ds::FernloSpacing spacing = themed ? ds::flSpacing(m_context)
                                                            : ds::FernloSpacing::standard();
                   m_state = state;
                   m_busy->setScope(state.slug.value_or(QString()));
                   m_view = TeamHubView::of(state, spacing, m_width, themed ? tracksFitAt(m_context) : true);
                   return statusOf(state.roster, &HubRoster::isEmpty);
               },
               teamErrorText);
}

TeamHubModel::~TeamHubModel() = default;

void TeamHubModel::setTab(int tab)
{
    if (m_tab == tab)
        return;
    m_tab = tab;
    Q_EMIT inputsChanged();
    Q_EMIT tabShown();
}

void TeamHubModel::setWidth(double width)
{
    // qFuzzyCompare is relative and unreliable next to zero, where m_width starts; adding 1 to
    // both sides keeps tiny differences there from counting as a change.
    if (qFuzzyCompare(m_width + 1, width + 1))
        return;
    m_width = width;
    Q_EMIT inputsChanged();
}

void TeamHubModel::setRouter(routing::RouterView *router)
{
    if (m_router == router)
        return;
    m_router = router;
    Q_EMIT inputsChanged();
}

void TeamHubModel::setContext(QQuickItem *context)
{
    if (m_context == context)
        return;
    m_context = context;
    Q_EMIT inputsChanged();
}

void TeamHubModel::open(int tab)
{
    // m_tab is not touched here: it changes only through setTab.
    if (tab == m_tab || !m_router)
        return;
    m_router->go(teamTabLocation(toTeamTab(tab)));
}

void TeamHubModel::go(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

void TeamHubModel::refresh() { fireAndForget(refreshTask(), u"team hub refresh"_s); }

QCoro::Task<> TeamHubModel::refreshTask()
{
    if (!isAttached() || !m_state.slug)
        co_return;
    // The model may be destroyed while the task is suspended, so members are touched after the
    // awaits only if this pointer is still set. The slug is copied because a new state may replace
    // m_state meanwhile.
    QPointer<TeamHubModel> self(this);
    ProviderContainer &c = container();
    const QString slug = *m_state.slug;
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    c.invalidate(siteOnCallProvider(slug));
    c.invalidate(partnersProvider);
    auto board = c.read(onCallBoardDataProvider(slug).notifier()).reload();
    // QCoro tasks start at once, so the list and the board load side by side and the awaits below
    // only wait for them. The lambda captures nothing because its closure is gone before the
    // coroutine ends; the key lives on as a by-value parameter.
    auto list = [](ProviderContainer &container, QString key) -> QCoro::Task<> {
        try {
            (void)co_await container.refresh(teamListProvider(key).future());
        } catch (...) {
            // The list's state shows it: the stale row or the failure card.
        }
    }(c, slug);
    co_await std::move(list);
    co_await std::move(board);
    if (!self)
        co_return;
    m_refreshing = false;
    Q_EMIT refreshingChanged();
}

void TeamHubModel::openMember(int index)
{
    const HubRoster *roster = m_state.roster.valueOrNull();
    // The index is the row's place in the full roster, not in its group. A row whose entry was not
    // found carries -1 and is turned away here.
    if (!roster || index < 0 || index >= roster->roster.entries.size() || !m_state.slug)
        return;
    const RosterEntry entry = roster->roster.entries[index];
    if (m_busy->isBusy(entry.member.username))
        return;
    startOpenMember(this, entry);
}

void TeamHubModel::invite()
{
    if (!m_state.slug || m_state.assignable.isEmpty())
        return;
    startAddMember(this);
}

} // namespace korvo::teamui
