/*
 * Holds one branch's page stack as a list model and turns pages into the property maps that a view
 * needs to show them. setPages compares the new stack with the held one by page id, updates the
 * pages that stay in place and swaps the rest. Its signals come after the rows they speak of have
 * changed, so a receiver can call pagesFrom with the kept count to get the pages to push.
 */
#include "branchpagesmodel.h"

#include "routing/screenregistry.h"

namespace korvo::routing {

using namespace Qt::StringLiterals;

namespace {

const QUrl kPlaceholder(u"qrc:/qt/qml/Korvo/Routing/PlaceholderScreen.qml"_s);
const QUrl kRouteError(u"qrc:/qt/qml/Korvo/Routing/RouteErrorScreen.qml"_s);

} // namespace

QVariantMap pageProperties(const RoutePage &page, const ScreenRegistry &screens)
{
    const RouteKind kind = page.match.kind;
    QUrl screen = screens.screenFor(kind);
    QVariantMap properties = argumentsToVariantMap(kind, page.arguments);
    if (screen.isEmpty() && kind == RouteKind::routeError) {
        screen = kRouteError;
    } else if (screen.isEmpty()) {
        screen = kPlaceholder;
        // The placeholder gets its own two properties in place of the route's arguments, which
        // were meant for the screen that is not registered.
        properties = {{u"routeName"_s, screenName(kind)}, {u"location"_s, page.location}};
    }
    // The id travels as a double, the number type of QML's JavaScript, which is exact for whole
    // numbers up to 2^53.
    return {
        {u"pageId"_s, static_cast<double>(page.id)},
        {u"location"_s, page.location},
        {u"routeName"_s, screenName(kind)},
        {u"detail"_s, page.match.detail},
        {u"selfAnimated"_s, page.match.selfAnimated},
        {u"screenUrl"_s, screen},
        {u"screenProperties"_s, properties},
    };
}

BranchPagesModel::BranchPagesModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

int BranchPagesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant BranchPagesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RoutePage &page = m_pages[index.row()];
    switch (role) {
    case PageIdRole: return static_cast<double>(page.id);
    case LocationRole: return page.location;
    case RouteNameRole: return screenName(page.match.kind);
    case DetailRole: return page.match.detail;
    case SelfAnimatedRole: return page.match.selfAnimated;
    default: return {};
    }
}

QHash<int, QByteArray> BranchPagesModel::roleNames() const
{
    return {{PageIdRole, "pageId"},
            {LocationRole, "location"},
            {RouteNameRole, "routeName"},
            {DetailRole, "detail"},
            {SelfAnimatedRole, "selfAnimated"}};
}

QVariantList BranchPagesModel::pagesFrom(int first) const
{
    QVariantList out;
    // A negative `first` counts as 0, and one past the top gives an empty list.
    for (qsizetype i = std::max(first, 0); i < m_pages.size(); ++i)
        out.append(pageProperties(m_pages[i], *m_screens));
    return out;
}

void BranchPagesModel::setScreens(std::shared_ptr<const ScreenRegistry> screens)
{
    m_screens = std::move(screens);
}

void BranchPagesModel::setPages(const QList<RoutePage> &pages)
{
    qsizetype kept = 0;
    // Only the common run from the bottom stays: going from ids 1, 2, 3 to 1, 2, 5, 6 keeps 2,
    // removes row 2 and inserts rows 2 to 3.
    while (kept < m_pages.size() && kept < pages.size() && m_pages[kept].id == pages[kept].id)
        ++kept;
    for (qsizetype i = 0; i < kept; ++i) {
        if (m_pages[i].location == pages[i].location && m_pages[i].arguments == pages[i].arguments)
            continue;
        m_pages[i] = pages[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)), {LocationRole});
        // Arguments have no role, so dataChanged alone would not tell a view that they changed;
        // this signal does.
        Q_EMIT pageUpdated(int(i));
    }
    if (kept == m_pages.size() && kept == pages.size())
        return;
    // Must be read before the removal below, since with nothing entering it is the old top page
    // that decides. One of the two lists is longer than `kept` here, so last() has a page to
    // return.
    const bool animated = pages.size() > kept ? pages.last().match.detail : m_pages.last().match.detail;
    if (m_pages.size() > kept) {
        beginRemoveRows({}, static_cast<int>(kept), static_cast<int>(m_pages.size() - 1));
        m_pages.resize(kept);
        endRemoveRows();
    }
    if (pages.size() > kept) {
        beginInsertRows({}, static_cast<int>(kept), static_cast<int>(pages.size() - 1));
        m_pages.append(pages.mid(kept));
        endInsertRows();
    }
    // Also sent when as many pages enter as leave, so the count itself may be the same.
    Q_EMIT countChanged();
    Q_EMIT stackChanged(static_cast<int>(kept), animated);
}

} // namespace korvo::routing

#include "moc_branchpagesmodel.cpp"
