/*
 * Turns the dashboard list's state into what the QML screen binds to. DashboardListModel watches
 * dashboardListStateProvider; each state it receives becomes a fresh DashboardListView, is passed
 * to the card model if it has dashboards, and yields the screen's status. The card model keeps its
 * own copy of the dashboards and derives the overview mark, the artwork and the location when a
 * role is read.
 */
#include "features/dashboards/ui/dashboardlistmodel.h"

#include "design_system/art/equipmentart.h"
#include "features/dashboards/state/dashboardlisttexts.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

QString dashboardViewerLocation(const QString &uid)
{
    // Percent-encoding turns a slash inside the uid into %2F, so "a/b" stays one segment. Dots are
    // left as they are, which is why the next check exists.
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
    // A model reset makes views rebuild their delegates, so an equal list must not cause one.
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
    // Without an overview uid no card is marked; SubtitleRole and MarkedRole both follow this one
    // test.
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

DashboardListView DashboardListView::of(const DashboardListState &state)
{
    DashboardListView view;
    view.title = dashboardlisttexts::title;
    view.messageTitle = state.messageTitle;
    view.messageBody = state.messageBody;
    const DashboardListContent *content = state.list.valueOrNull();
    view.cached = content && content->cached;
    return view;
}

// The view is first built from a default state, so QML has the title before the provider delivers
// anything.
DashboardListModel::DashboardListModel(QObject *parent)
    : ScreenViewModel(parent)
    , m_cards(new DashboardCardsModel(this))
    , m_view(DashboardListView::of({}))
{
    watchState([]() -> const auto & { return dashboardListStateProvider; },
               [this](const DashboardListState &state) {
                   m_view = DashboardListView::of(state);
                   // Without content, or with an empty list, the card model is left alone and
                   // keeps its previous cards; the returned status is what tells the screen
                   // whether loading, failure or emptiness applies.
                   if (const DashboardListContent *content = state.list.valueOrNull(); content && !content->isEmpty())
                       m_cards->setDashboards(content->dashboards);
                   return statusOf(state.list, &DashboardListContent::isEmpty);
               },
               dashboardListErrorText);
}

} // namespace korvo
