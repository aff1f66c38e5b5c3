#include "features/overview/ui/commandcentermodel.h"

#include "core/connectivity/connectivityproviders.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/timewindow/timerangenotifier.h"
#include "features/overview/state/herostate.h"
#include "features/overview/state/systemgroups.h"
#include "features/overview/ui/commandcenterlayout.h"
#include "ui/appearance/wallmountpref.h"

namespace korvo {

OverviewBodyChoice overviewBodyOf(const std::optional<SiteDashboards> &list, const std::optional<OverviewTarget> &target)
{
    if (target && !target->slug.isEmpty() && !target->uid.isEmpty())
        return {CommandCenterFace::composition, {}, target};
    if (list && !list->overviewUid)
        return {CommandCenterFace::message, commandcentertexts::noDashboards(), std::nullopt};
    return {};
}

DashboardBodyChoice dashboardBodyOf(const AsyncValue<CachedData<Dashboard>> &live,
                                    const AsyncValue<std::optional<CachedData<Dashboard>>> &cached, bool board)
{
    DashboardBodyChoice choice;
    if (live.hasValue()) {
        choice.face = CommandCenterFace::composition;
        choice.dashboard = live.value().data;
        choice.fromCache = live.value().isStale;
        return choice;
    }
    if (live.hasError() && !live.isLoading()) {
        choice.face = CommandCenterFace::message;
        choice.message = commandcentertexts::loadFailed();
        return choice;
    }
    if (!board && cached.hasValue() && cached.value()) {
        choice.face = CommandCenterFace::composition;
        choice.dashboard = cached.value()->data;
        choice.fromCache = true;
    }
    return choice;
}

CommandCenterModel::CommandCenterModel(QObject *parent)
    : ViewModel(parent)
{
}

void CommandCenterModel::setWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT inputsChanged();
    Q_EMIT layoutChanged();
    if (board() != m_wasBoard)
        update();
}

void CommandCenterModel::setSpacing(const ds::FernloSpacing &spacing)
{
    m_spacing = spacing;
    Q_EMIT inputsChanged();
    Q_EMIT layoutChanged();
}

void CommandCenterModel::setRouter(routing::RouterView *router)
{
    if (router == m_router)
        return;
    m_router = router;
    Q_EMIT inputsChanged();
}

QVariantList CommandCenterModel::groupCards() const
{
    QVariantList list;
    list.reserve(m_cards.size());
    for (const OverviewGroupCard &card : m_cards)
        list.append(QVariant::fromValue(card));
    return list;
}

QVariantList CommandCenterModel::chartPanels() const
{
    QVariantList list;
    for (int id : m_chartPanels)
        list.append(id);
    return list;
}

int CommandCenterModel::formFactor() const { return int(commandCenterLayoutFor(m_spacing, m_width).formFactor); }
bool CommandCenterModel::compact() const { return commandCenterLayoutFor(m_spacing, m_width).formFactor == ds::KorvoFormFactor::compact; }
int CommandCenterModel::groupColumns() const { return commandCenterLayoutFor(m_spacing, m_width).groupColumns; }
int CommandCenterModel::trendColumns() const { return commandCenterLayoutFor(m_spacing, m_width).trendColumns; }
double CommandCenterModel::horizontalPadding() const { return horizontalFor(m_spacing, m_width); }
double CommandCenterModel::contentWidth() const { return contentWidthFor(m_spacing, m_width); }
double CommandCenterModel::bottomPadding() const { return commandCenterLayoutFor(m_spacing, m_width).gutter; }
double CommandCenterModel::skeletonHeroHeight() const
{
    return commandCenterLayoutFor(m_spacing, m_width).skeletonHeroHeight;
}

void CommandCenterModel::drill()
{
    if (m_target)
        navigate(drillLocation(m_target->uid));
}

void CommandCenterModel::drillPanel(const QString &dashboardUid, const QVariant &panelId)
{
    std::optional<int> panel;
    bool ok = false;
    const int id = panelId.toInt(&ok);
    if (panelId.isValid() && !panelId.isNull() && ok)
        panel = id;
    navigate(drillLocation(dashboardUid, panel));
}

void CommandCenterModel::navigate(const QString &location)
{
    if (m_router)
        m_router->go(location);
}

void CommandCenterModel::attached()
{
    listen(currentSiteDashboardsProvider, [this](const std::optional<SiteDashboards> &) { update(); });
    listen(overviewTargetProvider, [this](const std::optional<OverviewTarget> &) { update(); });
    listen(onlineStatusProvider, [this](const AsyncValue<bool> &) { update(); });
    listen(overviewSnapshotProvider, [this](const std::optional<OverviewSnapshot> &) { update(); });
    listen(overviewHeroStateProvider, [this](const ds::LumoHeroState &) { update(); });
    listen(overviewHealthTimelineProvider, [this](const ds::HealthSampleSeries &) { update(); });
    listen(timeRangeProvider, [this](const TimeRange &) { update(); });
    listen(alarmConditionsProvider, [this](const AlarmConditions &) { update(); });
    listen(wallMountActiveProvider, [this](const bool &on) {
        m_wallMount = on;
        update();
    }, true);
    update();
}

void CommandCenterModel::watchTarget()
{
    m_dashboardWatch = {};
    m_cachedWatch = {};
    if (!m_target)
        return;
    const SiteDashboardKey key{m_target->slug, m_target->uid};
    m_dashboardWatch = container().listen(dashboardProvider(key),
                                          [this](const AsyncValue<CachedData<Dashboard>> &) { update(); });
    m_cachedWatch = container().listen(cachedDashboardProvider(key),
                                       [this](const AsyncValue<std::optional<CachedData<Dashboard>>> &) { update(); });
}

void CommandCenterModel::update()
{
    if (!isAttached())
        return;
    ProviderContainer &c = container();
    const OverviewBodyChoice body = overviewBodyOf(c.read(currentSiteDashboardsProvider), c.read(overviewTargetProvider));
    if (body.target != m_target) {
        // Another site or overview: nothing of the old one stays.
        m_target = body.target;
        m_cards.clear();
        m_chartPanels.clear();
        m_chartSlots = {};
        watchTarget();
    }
    const AsyncValue<bool> online = c.read(onlineStatusProvider);
    m_offline = online.hasValue() && !online.hasError() && !online.value();

    Face face = Skeleton;
    QString message = body.message;
    if (body.face == CommandCenterFace::message) {
        face = Message;
    } else if (m_target) {
        const SiteDashboardKey key{m_target->slug, m_target->uid};
        const DashboardBodyChoice choice = dashboardBodyOf(c.read(dashboardProvider(key)),
                                                           c.read(cachedDashboardProvider(key)), board());
        message = choice.message;
        if (choice.face == CommandCenterFace::message)
            face = Message;
        else if (choice.face == CommandCenterFace::composition && choice.dashboard) {
            face = Composition;
            compose(*choice.dashboard);
            m_dashboard = choice.dashboard;
        }
    }
    if (face != Composition)
        m_dashboard.reset();
    if (face != Composition) {
        m_cards.clear();
        m_chartPanels.clear();
        m_chartSlots = {};
        m_stale = false;
    }
    m_face = face;
    m_message = face == Message ? message : QString();
    const bool boardNow = board();
    const bool boardMoved = boardNow != m_wasBoard;
    m_wasBoard = boardNow;
    if (boardMoved)
        Q_EMIT boardChanged();
    Q_EMIT changed();
}

void CommandCenterModel::compose(const Dashboard &dashboard)
{
    ProviderContainer &c = container();
    const std::optional<OverviewSnapshot> snapshot = c.read(overviewSnapshotProvider);
    // The snapshot of another dashboard (the target moved on) is not this page's.
    const OverviewSnapshot *snap = snapshot && snapshot->dashboard.uid == dashboard.uid ? &*snapshot : nullptr;
    const AlarmConditions conditions = c.read(alarmConditionsProvider);
    const CcGroups groups = composeOverviewCached(dashboard);
    const OverviewCompositionLists lists = overviewCompositionLists(*groups, snap, conditions);
    m_cards = lists.cards;
    m_chartPanels = lists.chartPanels;
    if (!m_chartSlots.list || *m_chartSlots.list != lists.chartSlots)
        m_chartSlots = OverviewSlotList(lists.chartSlots);
    m_hasSnapshot = snap != nullptr;
    m_groupsNote = groupsHeaderNote(lists.tileGroups, snap).value_or(QString());
    m_stale = snap && snap->isStale;
    m_heroState = c.read(overviewHeroStateProvider);
    m_samples = c.read(overviewHealthTimelineProvider);
    const TimeRange range = c.read(timeRangeProvider);
    m_from = range.from;
    m_to = range.to;
    m_trendNote = trendNoteFor(range, int(m_chartPanels.size()));
}

} // namespace korvo
