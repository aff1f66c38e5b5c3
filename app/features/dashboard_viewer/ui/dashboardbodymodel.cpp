/*
 * Feeds the dashboard page: it watches the page state for one site and dashboard, hands a new
 * dashboard to m_body, and turns it, with the viewer's section overrides, into the panel list the
 * grid draws. A state arrives, show() stores its dashboard, m_body emits changed, and relayout()
 * rebuilds the panels and the watches on their data. Property setters and new bank row counts end
 * in inputChanged(), while density, toolbars and rings are worked out when they are read.
 * Containers are read only while the model is attached.
 */
#include "features/dashboard_viewer/ui/dashboardbodymodel.h"

#include "core/kernel/async.h"
#include "core/kernel/slicescheduler.h"
#include "dashboard_state/panelkinds.h"
#include "data/dashboardprefs/dashboardprefs.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "features/dashboard_viewer/state/dashboardrefresh.h"
#include "dashboard_state/dashboardsummaryproviders.h"
#include "dashboard_state/summarypanels.h"
#include "features/dashboard_viewer/ui/dashboardviewertexts.h"
#include "features/dashboard_viewer/ui/sectionspicker.h"
#include "dashboard_state/paneltiledata.h"
#include "rendering/panels/bargauge/bargaugepanel.h"


using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Takes the slug and dashboard by value, because the coroutine's frame must own them across the
// wait. `done` captures the model as a bare pointer, so it may run only after the QPointer shows
// that the model still lives.
QCoro::Task<> dashboardBodyRefreshRun(QPointer<DashboardBodyModel> self, ProviderContainer *container, QString slug,
                                      Dashboard dashboard, std::function<void()> done)
{
    co_await refreshDashboard(container, std::move(slug), std::move(dashboard));
    if (self)
        done();
}

} // namespace

DashboardBodyModel::DashboardBodyModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_body(new DashboardBody(this))
{
    m_body->setCountsSource([this](int rowId) { return sectionCounts(rowId); });
    // Collapsing a section by hand has to ask for a rebuild. A change made while a state is being
    // applied must not, since that rebuild is already under way and will carry it.
    connect(m_body, &DashboardSections::changed, this, [this] {
        relayout();
        if (!m_applying)
            inputChanged();
    });
    // New tallies reach the picker without laying the page out again.
    connect(this, &DashboardBodyModel::countsChanged, m_body, &DashboardSections::changed);
    connect(m_body, &DashboardBody::jumped, this, &DashboardBodyModel::inputChanged);
    watchState([this]() -> const auto & { return dashboardBodyStateProvider(SiteDashboardKey{m_slug, m_uid}); },
               [this](const DashboardBodyState &state) {
                   // Both calls can make m_body emit changed, so the flag has to be up before the
                   // first and down after the last.
                   m_applying = true;
                   watchCounts();
                   show(state);
                   m_applying = false;
                   m_view.offline = state.offline;
                   return statusOf(state.dashboard, [](const Dashboard &) { return false; });
               },
               [](std::exception_ptr error) { return dashboardviewertexts::failedBodyFor(error); });
}

DashboardBodyModel::~DashboardBodyModel() = default;

// Gives no value both for the automatic preference and before the model is attached; density()
// then passes that on, and the width alone is left to decide.
std::optional<DashboardDensity> DashboardBodyModel::densityPref() const
{
    if (!isAttached())
        return std::nullopt;
    // Read now: a new preference counts before the page's next rebuild.
    switch (container().read(dashboardDensityPrefProvider)) {
    case DashboardDensityPref::compact:
        return DashboardDensity::compact;
    case DashboardDensityPref::comfortable:
        return DashboardDensity::comfortable;
    case DashboardDensityPref::automatic:
        break;
    }
    return std::nullopt;
}

bool DashboardBodyModel::fillPref() const
{
    // Filling is the answer until a container is there to read the preference from.
    return !isAttached() || container().read(dashboardFillPrefProvider);
}

SectionCounts DashboardBodyModel::sectionCounts(int rowId) const
{
    return m_sectionCounts.of(rowId);
}

void DashboardBodyModel::setSlug(const QString &slug)
{
    if (slug == m_slug)
        return;
    m_slug = slug;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DashboardBodyModel::setDashboardUid(const QString &uid)
{
    if (uid == m_uid)
        return;
    m_uid = uid;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DashboardBodyModel::setFocusPanel(const DashboardFocusPanel &panel)
{
    // Compares optional ids, so going from no focus panel to no focus panel counts as no change.
    const std::optional<int> next = panel.id();
    if (next == m_focusPanel)
        return;
    m_focusPanel = next;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DashboardBodyModel::setAvailableWidth(double width)
{
    if (width == m_width)
        return;
    // Only the width is stored. Density, phone layout and page margin are computed from it on each
    // read, so they cannot fall out of step with it.
    m_width = width;
    Q_EMIT inputsChanged();
    inputChanged();
}

void DashboardBodyModel::setSpacing(const ds::FernloSpacing &spacing)
{
    m_spacing = spacing;
    Q_EMIT inputsChanged();
    inputChanged();
}

DashboardDensity DashboardBodyModel::density() const
{
    return dashboardBodyDensity(densityPref(), m_width);
}

QList<DashboardToolbarSpec> DashboardBodyModel::toolbars() const
{
    const std::optional<Dashboard> &dashboard = m_body->dashboard();
    // The pointer is null until a dashboard has been shown.
    const bool hasVariables = !pickableVariables(dashboard ? &*dashboard : nullptr).isEmpty();
    return dashboardToolbars(phone(), hasVariables, !m_body->sections().isEmpty());
}

DashboardToolbarLine DashboardBodyModel::toolbarLine(int index) const
{
    const QList<DashboardToolbarSpec> lines = toolbars();
    // With a single toolbar, index 1 gives a default line whose `present` is false, which is how
    // QML learns that there is no second toolbar.
    if (index >= lines.size())
        return {};
    const DashboardToolbarSpec &spec = lines.at(index);
    return {true, spec.main == DashboardToolbarMain::variables, spec.main == DashboardToolbarMain::strip,
            spec.sectionsButton};
}

DashboardJumpRequest DashboardBodyModel::jump() const
{
    DashboardJumpRequest request;
    if (const auto &jump = m_body->jump()) {
        request.present = true;
        request.panelId = jump->panelId;
        request.number = jump->number;
    }
    return request;
}

// The focus panel wins when it is also the jump target. The request number is part of the landing
// ring's name, so jump 3 to a panel gives "landing-3" and a later jump 4 to the same panel is a
// different ring that can play again.
QString DashboardBodyModel::tileRing(int panelId, const DashboardFocusPanel &focusPanel,
                                     const DashboardJumpRequest &jump)
{
    if (focusPanel.present && focusPanel.panelId == panelId)
        return u"focus"_s;
    if (jump.present && jump.panelId == panelId)
        return u"landing-"_s + QString::number(jump.number);
    return {};
}

QString DashboardBodyModel::ringFor(int panelId, const DashboardFocusPanel &focusPanel,
                                    const DashboardJumpRequest &jump) const
{
    const QString ring = tileRing(panelId, focusPanel, jump);
    // A ring is held back only when it was shown and is no longer playing. A bare tile's empty
    // name never enters m_ringsShown, because ringShown() turns it away.
    return m_ringsShown.contains(ring) && !m_ringsPlaying.contains(ring) ? QString() : ring;
}

void DashboardBodyModel::ringShown(const QString &ring)
{
    if (ring.isEmpty())
        return;
    m_ringsShown.insert(ring);
    m_ringsPlaying.insert(ring);
}

void DashboardBodyModel::ringDone(const QString &ring)
{
    // The name stays in m_ringsShown; that is what stops a replay.
    m_ringsPlaying.remove(ring);
}

void DashboardBodyModel::refresh()
{
    // One refresh runs at a time, and only once a dashboard is there to reload. The flag goes up
    // before the coroutine starts, so a second pull returns here.
    if (!isAttached() || m_refreshing || !m_body->dashboard())
        return;
    m_refreshing = true;
    Q_EMIT refreshingChanged();
    fireAndForget(dashboardBodyRefreshRun(QPointer<DashboardBodyModel>(this), &container(), m_slug,
                                          *m_body->dashboard(),
                                          [this] {
                                              m_refreshing = false;
                                              Q_EMIT refreshingChanged();
                                              Q_EMIT refreshed();
                                          }),
                  u"dashboard refresh"_s);
}

void DashboardBodyModel::retry()
{
    // Invalidates the dashboard's own provider under the current key; the result comes back
    // through the state watched in the constructor.
    if (isAttached())
        container().invalidate(dashboardProvider(SiteDashboardKey{m_slug, m_uid}));
}

void DashboardBodyModel::jumpTo(int panelId)
{
    m_body->jumpTo(panelId);
}

void DashboardBodyModel::setCollapsed(int rowId, bool collapsed)
{
    m_body->setCollapsed(rowId, collapsed);
}

bool DashboardBodyModel::isCollapsed(int rowId) const
{
    return m_body->isCollapsed(rowId);
}

void DashboardBodyModel::openSections(QQuickItem *context, double windowWidth)
{
    // The picker runs on its own, so the item and the sections are handed over as guarded pointers
    // that turn null if either is destroyed meanwhile.
    fireAndForget(showSectionsPicker(QPointer<QQuickItem>(context), windowWidth,
                                     QPointer<DashboardSections>(m_body)),
                  u"sections picker"_s);
}

void DashboardBodyModel::watchCounts()
{
    const SiteDashboardKey key{m_slug, m_uid};
    // This runs with each state that arrives, so the subscription is replaced only when the slug
    // or uid differs from the one being listened to.
    if (m_countsKey == key)
        return;
    m_countsKey = key;
    m_countsWatch = container().listen(
        sectionCountsProvider(key),
        [this](const SectionCountsIndex &counts) {
            // Equal tallies stop here, as countsChanged would otherwise lead through m_body to a
            // needless rebuild.
            if (counts == m_sectionCounts)
                return;
            m_sectionCounts = counts;
            Q_EMIT countsChanged();
        },
        true);
}

void DashboardBodyModel::show(const DashboardBodyState &state)
{
    // A page once shown stays through every reload (a connectivity change, an
    // edit elsewhere), a failed one too: the grid keeps its scroll, sections
    // and jump. A new site or dashboard makes a new body.
    const Dashboard *dashboard = state.dashboard.valueOrNull();
    // The comparison is by value: a reload that brings an equal dashboard leaves the panels and
    // their watches untouched.
    if (!dashboard || m_body->dashboard() == *dashboard)
        return;
    // The authored list is laid out without overrides, unlike m_panels in relayout(). The
    // generation must rise before setDashboard(), because relayout() runs from inside that call
    // and would skip a new dashboard whose overrides match the last ones.
    m_authored = DashboardPanelList(std::make_shared<const QList<Panel>>(layoutPanels(*dashboard)));
    ++m_dashboardGeneration;
    m_body->setDashboard(*dashboard); // lays out through changed
}

void DashboardBodyModel::relayout()
{
    const std::optional<Dashboard> &dashboard = m_body->dashboard();
    if (!dashboard)
        return;
    // New tallies alone leave the page as it is.
    if (m_laidOut && m_laidOut->generation == m_dashboardGeneration && m_laidOut->overrides == m_body->overrides())
        return;
    // Recorded by value, so the next changed signal can be compared with what this layout really
    // used.
    m_laidOut = LaidOut{m_dashboardGeneration, m_body->overrides()};
    m_panels = DashboardPanelList(std::make_shared<const QList<Panel>>(layoutPanels(*dashboard, m_body->overrides())));
    watchBanks();
    watchPanelData();
}

void DashboardBodyModel::announceBankRows()
{
    // Many banks answer in one batch: the page is laid out again once for
    // all of them, in the next turn.
    if (m_bankRowsPending)
        return;
    m_bankRowsPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before inputChanged(), so that a row count arriving during the rebuild can
            // queue another one.
            m_bankRowsPending = false;
            inputChanged();
        },
        Qt::QueuedConnection);
}

void DashboardBodyModel::watchPanelData()
{
    // The grid makes tiles only near the viewport: the data of every shown
    // panel is watched here, so that it loads (in the same batches) without
    // a tile, and a tile made again shows its data at once. Opening thousands
    // of watches takes a while: they open a slice a frame.
    if (!isAttached() || !m_panels.list)
        return;
    // Watches of panels that remain are moved into `kept`, which is then swapped in. The old map,
    // with the subscriptions of panels that left, is destroyed only on return, after the kept ones
    // are secured.
    std::map<int, Subscription> kept;
    std::vector<int> toWatch;
    QSet<int> seen;
    for (const Panel &panel : *m_panels.list) {
        // A panel id gets one watch even if several panels carry it: for ids 4, 7, 4 the second 4
        // is skipped.
        if (panel.refused || !panelKindOf(panel).loadsData || seen.contains(panel.id))
            continue;
        seen.insert(panel.id);
        const auto held = m_dataWatches.find(panel.id);
        if (held != m_dataWatches.end())
            kept.emplace(panel.id, std::move(held->second));
        else
            toWatch.push_back(panel.id);
    }
    std::swap(m_dataWatches, kept);
    m_dataToWatch = std::move(toWatch);
    m_dataToWatchNext = 0;
    // The number rises even when nothing is left to watch, so a job posted for an earlier list
    // sees a foreign round and ends instead of reading the new queue.
    const quint64 round = ++m_dataWatchRound;
    if (m_dataToWatch.empty())
        return;
    if (!m_slices)
        m_slices = container().read(sliceSchedulerProvider);
    m_slices->post(this, [this, round] { return watchMorePanelData(round); }, sliceBudgetMs);
}

bool DashboardBodyModel::watchMorePanelData(quint64 round)
{
    // The round is checked before the queue is touched, since the queue may belong to a newer list
    // of panels by now.
    if (round != m_dataWatchRound || !isAttached() || m_dataToWatchNext >= m_dataToWatch.size())
        return false;
    const int panelId = m_dataToWatch.at(m_dataToWatchNext++);
    // The callback does nothing, as the subscription itself is the point: it keeps the panel's
    // data in use without a tile.
    m_dataWatches.emplace(panelId, container().listen(panelTileDataProvider(PanelKey{m_uid, panelId, m_slug}),
                                                      [](const PanelTileDataState &) {}));
    return m_dataToWatchNext < m_dataToWatch.size();
}

void DashboardBodyModel::watchBanks()
{
    if (!isAttached() || !m_panels.list)
        return;
    std::map<int, Panel> banks;
    for (const Panel &panel : *m_panels.list) {
        if (panelKindOf(panel).bank)
            banks.emplace(panel.id, panel);
    }
    // Banks no longer on the page lose their row count together with their watch, so bankRows()
    // does not report panels that left.
    for (auto it = m_bankWatches.begin(); it != m_bankWatches.end();) {
        if (banks.count(it->first) == 0) {
            m_bankRows.remove(it->first);
            it = m_bankWatches.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto &[id, panel] : banks) {
        if (m_bankWatches.count(id) != 0)
            continue;
        const auto count = [this, id = id, panel = panel](const AsyncValue<PanelData> &data) {
            const PanelData *held = data.valueOrNull();
            // While no data is held the last known count stays, so the bank does not change height
            // during loading.
            if (!held)
                return;
            const int rows = BargaugePanel::instrumentRowCount(panel, held->data);
            // The default of -1 stands for not yet counted, so a first count of 0 still differs
            // and is recorded.
            if (m_bankRows.value(id, -1) == rows)
                return;
            m_bankRows.insert(id, rows);
            announceBankRows();
        };
        m_bankWatches.emplace(id, container().listen(panelDataProvider(PanelKey{m_uid, id, m_slug}),
                                                     heldWhileHidden<AsyncValue<PanelData>>(count), true));
    }
}

} // namespace korvo
