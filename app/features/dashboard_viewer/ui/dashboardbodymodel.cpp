#include "features/dashboard_viewer/ui/dashboardbodymodel.h"

#include "core/connectivity/connectivityproviders.h"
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

QCoro::Task<> dashboardBodyRefreshRun(QPointer<DashboardBodyModel> self, ProviderContainer *container, QString slug,
                                      Dashboard dashboard, std::function<void()> done)
{
    co_await refreshDashboard(container, std::move(slug), std::move(dashboard));
    if (self)
        done();
}

} // namespace

DashboardBodyModel::DashboardBodyModel(QObject *parent)
    : ViewModel(parent)
    , m_body(new DashboardBody(this))
{
    m_body->setCountsSource([this](int rowId) { return sectionCounts(rowId); });
    connect(m_body, &DashboardSections::changed, this, [this] {
        relayout();
        Q_EMIT changed();
    });
    // New tallies reach the picker without laying the page out again.
    connect(this, &DashboardBodyModel::countsChanged, m_body, &DashboardSections::changed);
    connect(m_body, &DashboardBody::jumped, this, &DashboardBodyModel::changed);
}

DashboardBodyModel::~DashboardBodyModel() = default;

std::optional<DashboardDensity> DashboardBodyModel::densityPref() const
{
    if (!isAttached())
        return std::nullopt;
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
    watchDashboard();
    Q_EMIT inputsChanged();
}

void DashboardBodyModel::setDashboardUid(const QString &uid)
{
    if (uid == m_uid)
        return;
    m_uid = uid;
    watchDashboard();
    Q_EMIT inputsChanged();
}

QVariant DashboardBodyModel::focusPanel() const
{
    return m_focusPanel ? QVariant(*m_focusPanel) : QVariant();
}

void DashboardBodyModel::setFocusPanel(const QVariant &panel)
{
    bool ok = false;
    const int id = panel.toInt(&ok);
    const std::optional<int> next = panel.isValid() && ok ? std::optional<int>(id) : std::nullopt;
    if (next == m_focusPanel)
        return;
    m_focusPanel = next;
    Q_EMIT inputsChanged();
}

void DashboardBodyModel::setAvailableWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

void DashboardBodyModel::setSpacing(const ds::FernloSpacing &spacing)
{
    m_spacing = spacing;
    Q_EMIT inputsChanged();
    Q_EMIT changed();
}

DashboardDensity DashboardBodyModel::density() const
{
    return dashboardBodyDensity(densityPref(), m_width);
}

QList<DashboardToolbarSpec> DashboardBodyModel::toolbars() const
{
    const std::optional<Dashboard> &dashboard = m_body->dashboard();
    const bool hasVariables = !pickableVariables(dashboard ? &*dashboard : nullptr).isEmpty();
    return dashboardToolbars(phone(), hasVariables, !m_body->sections().isEmpty());
}

DashboardToolbarLine DashboardBodyModel::toolbarLine(int index) const
{
    const QList<DashboardToolbarSpec> lines = toolbars();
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

QVariantMap DashboardBodyModel::bankRows() const
{
    QVariantMap rows;
    for (auto it = m_bankRows.cbegin(); it != m_bankRows.cend(); ++it)
        rows.insert(QString::number(it.key()), it.value());
    return rows;
}

QString DashboardBodyModel::tileRing(int panelId, const QVariant &focusPanel, const DashboardJumpRequest &jump)
{
    bool ok = false;
    const int focus = focusPanel.toInt(&ok);
    if (focusPanel.isValid() && ok && focus == panelId)
        return u"focus"_s;
    if (jump.present && jump.panelId == panelId)
        return u"landing-"_s + QString::number(jump.number);
    return {};
}

QString DashboardBodyModel::ringFor(int panelId, const QVariant &focusPanel, const DashboardJumpRequest &jump) const
{
    const QString ring = tileRing(panelId, focusPanel, jump);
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
    m_ringsPlaying.remove(ring);
}

void DashboardBodyModel::refresh()
{
    if (!isAttached() || m_refreshing || !m_body->dashboard())
        return;
    m_refreshing = true;
    Q_EMIT changed();
    fireAndForget(dashboardBodyRefreshRun(QPointer<DashboardBodyModel>(this), &container(), m_slug,
                                          *m_body->dashboard(),
                                          [this] {
                                              m_refreshing = false;
                                              Q_EMIT changed();
                                              Q_EMIT refreshed();
                                          }),
                  u"dashboard refresh"_s);
}

void DashboardBodyModel::retry()
{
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
    fireAndForget(showSectionsPicker(QPointer<QQuickItem>(context), windowWidth,
                                     QPointer<DashboardSections>(m_body)),
                  u"sections picker"_s);
}

void DashboardBodyModel::attached()
{
    listen(onlineStatusProvider, [this](const AsyncValue<bool> &) { update(); });
    listen(dashboardDensityPrefProvider, [this](const DashboardDensityPref &) { Q_EMIT changed(); });
    listen(dashboardFillPrefProvider, [this](const bool &) { Q_EMIT changed(); });
    watchDashboard();
    update();
}

void DashboardBodyModel::watchDashboard()
{
    if (!isAttached())
        return;
    m_dashboardWatch = container().listen(dashboardProvider(SiteDashboardKey{m_slug, m_uid}),
                                          [this](const AsyncValue<CachedData<Dashboard>> &) { update(); });
    m_countsWatch = container().listen(
        sectionCountsProvider(SiteDashboardKey{m_slug, m_uid}),
        [this](const SectionCountsIndex &counts) {
            if (counts == m_sectionCounts)
                return;
            m_sectionCounts = counts;
            Q_EMIT countsChanged();
        },
        true);
    update();
}

void DashboardBodyModel::update()
{
    const AsyncValue<CachedData<Dashboard>> dashboard = container().read(dashboardProvider(SiteDashboardKey{m_slug, m_uid}));
    const AsyncValue<bool> online = container().read(onlineStatusProvider);
    // A page once shown stays through every reload (a connectivity change, an
    // edit elsewhere), a failed one too: the grid keeps its scroll, sections
    // and jump. A new site or dashboard makes a new body.
    Face face = Skeleton;
    if (dashboard.hasValue())
        face = Content;
    else if (dashboard.hasError())
        face = Message;
    const bool offline = online.hasValue() && !online.hasError() && !online.value();
    const QString messageBody = face == Message ? dashboardviewertexts::failedBodyFor(dashboard.error()) : QString();
    const bool changedFace = face != m_face || offline != m_offline || messageBody != m_messageBody;
    m_face = face;
    m_offline = offline;
    m_messageBody = messageBody;
    if (face == Content && m_body->dashboard() != dashboard.value().data) {
        m_authored = DashboardPanelList(std::make_shared<const QList<Panel>>(layoutPanels(dashboard.value().data)));
        ++m_dashboardGeneration;
        m_body->setDashboard(dashboard.value().data); // lays out through changed
    } else if (changedFace) {
        Q_EMIT changed();
    }
}

void DashboardBodyModel::relayout()
{
    const std::optional<Dashboard> &dashboard = m_body->dashboard();
    if (!dashboard)
        return;
    // New tallies alone leave the page as it is.
    if (m_laidOut && m_laidOut->generation == m_dashboardGeneration && m_laidOut->overrides == m_body->overrides())
        return;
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
            m_bankRowsPending = false;
            Q_EMIT changed();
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
    std::map<int, Subscription> kept;
    std::vector<int> toWatch;
    QSet<int> seen;
    for (const Panel &panel : *m_panels.list) {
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
    const quint64 round = ++m_dataWatchRound;
    if (m_dataToWatch.empty())
        return;
    if (!m_slices)
        m_slices = container().read(sliceSchedulerProvider);
    m_slices->post(this, [this, round] { return watchMorePanelData(round); }, sliceBudgetMs);
}

bool DashboardBodyModel::watchMorePanelData(quint64 round)
{
    if (round != m_dataWatchRound || !isAttached() || m_dataToWatchNext >= m_dataToWatch.size())
        return false;
    const int panelId = m_dataToWatch.at(m_dataToWatchNext++);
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
            if (!held)
                return;
            const int rows = BargaugePanel::instrumentRowCount(panel, held->data);
            if (m_bankRows.value(id, -1) == rows)
                return;
            m_bankRows.insert(id, rows);
            announceBankRows();
        };
        m_bankWatches.emplace(id, container().listen(panelDataProvider(PanelKey{m_uid, id, m_slug}), count, true));
    }
}

} // namespace korvo
