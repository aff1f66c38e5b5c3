#include "features/dashboards/ui/dashboardlistmodel.h"

#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "design_system/art/equipmentart.h"
#include "features/dashboards/ui/dashboardlisttexts.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Shown while nothing newer is known: a first load or a reload after a
// dependency changed; a refresh keeps the last value or error.
template<typename T>
bool dashboardListShowsLoading(const AsyncValue<T> &value)
{
    return value.isLoading() && !value.isRefreshing();
}

DashboardListBody dashboardListMessage(const QString &title, const QString &body)
{
    return {DashboardListBodyKind::message, title, body};
}

} // namespace

DashboardListBody chooseDashboardListBody(const std::optional<Site> &activeSite, const AsyncValue<QList<Site>> &sites,
                                          const AsyncValue<SiteDashboards> &dashboards)
{
    namespace t = dashboardlisttexts;
    if (!activeSite) {
        if (dashboardListShowsLoading(sites))
            return {};
        if (sites.hasError())
            return dashboardListMessage(t::sitesFailedTitle, t::checkConnection);
        if (!sites.hasValue() || sites.value().isEmpty())
            return dashboardListMessage(t::noSitesTitle, t::noSitesBody);
        return {};
    }
    if (dashboardListShowsLoading(dashboards))
        return {};
    if (dashboards.hasError())
        return dashboardListMessage(t::dashboardsFailedTitle, t::checkConnection);
    if (!dashboards.hasValue() || dashboards.value().dashboards.isEmpty())
        return dashboardListMessage(t::noDashboardsTitle, t::noDashboardsBody);
    return {DashboardListBodyKind::grid, {}, {}};
}

QString dashboardViewerLocation(const QString &uid)
{
    QString segment = QString::fromLatin1(QUrl::toPercentEncoding(uid));
    // A dot segment would be read as a path step, not as a name.
    if (segment == u"."_s || segment == u".."_s)
        segment.replace(u'.', u"%2E"_s);
    return u"/dashboards/d/"_s + segment;
}

DashboardCardsModel::DashboardCardsModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void DashboardCardsModel::setDashboards(const SiteDashboards &dashboards)
{
    if (dashboards == m_dashboards)
        return;
    beginResetModel();
    m_dashboards = dashboards;
    endResetModel();
}

int DashboardCardsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_dashboards.dashboards.size());
}

QVariant DashboardCardsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SiteDashboard &dashboard = m_dashboards.dashboards.at(index.row());
    const bool overview = m_dashboards.overviewUid && *m_dashboards.overviewUid == dashboard.uid;
    switch (role) {
    case UidRole:
        return dashboard.uid;
    case Qt::DisplayRole:
    case TitleRole:
        return dashboard.title;
    case SubtitleRole:
        return overview ? dashboardlisttexts::overview : QString();
    case MarkedRole:
        return overview;
    case EquipmentRole:
        return static_cast<int>(ds::EquipmentArt::resolve(dashboard.title));
    case LocationRole:
        return dashboardViewerLocation(dashboard.uid);
    default:
        return {};
    }
}

QHash<int, QByteArray> DashboardCardsModel::roleNames() const
{
    return {{UidRole, "uid"},           {TitleRole, "title"},         {SubtitleRole, "overviewSubtitle"},
            {MarkedRole, "overview"},     {EquipmentRole, "equipment"}, {LocationRole, "location"}};
}

DashboardListModel::DashboardListModel(QObject *parent)
    : ViewModel(parent)
    , m_cards(new DashboardCardsModel(this))
{
}

DashboardListModel::Body DashboardListModel::body() const
{
    switch (m_body.kind) {
    case DashboardListBodyKind::message:
        return Message;
    case DashboardListBodyKind::grid:
        return Grid;
    case DashboardListBodyKind::skeleton:
        break;
    }
    return Skeleton;
}

QString DashboardListModel::title()
{
    return dashboardlisttexts::title;
}

void DashboardListModel::attached()
{
    listen(activeSiteProvider, [this](const std::optional<Site> &) { update(); });
    listen(clientsProvider, [this](const AsyncValue<QList<Site>> &) { update(); });
    listen(siteDashboardsProvider, [this](const AsyncValue<SiteDashboards> &) { update(); });
    update();
}

void DashboardListModel::update()
{
    ProviderContainer &c = container();
    const std::optional<Site> site = c.read(activeSiteProvider);
    const AsyncValue<SiteDashboards> dashboards = c.read(siteDashboardsProvider);
    const DashboardListBody next = chooseDashboardListBody(site, c.read(clientsProvider), dashboards);
    const bool cached = next.kind == DashboardListBodyKind::grid && dashboards.value().cachedAt.has_value();
    if (next.kind == DashboardListBodyKind::grid)
        m_cards->setDashboards(dashboards.value());
    if (next == m_body && cached == m_cached)
        return;
    m_body = next;
    m_cached = cached;
    Q_EMIT changed();
}

} // namespace korvo
