/*
 * Mirrors an AppRouter for QML: each change of the router refreshes the page models of all
 * branches and then signals that the properties may have new values. The router travels as a
 * property of the QML engine, so attachRouter has to run before a view completes; a view that is
 * already complete does not look again. Without a router the queries give empty or zero values and
 * the navigations do nothing.
 */
#include "routerview.h"

#include "core/kernel/container.h"
#include "ui/viewmodel/containerscope.h"

#include <QQmlEngine>

namespace korvo::routing {

using namespace Qt::StringLiterals;

namespace {

constexpr char kEngineRouter[] = "korvoAppRouter";

std::optional<SettingsBackTo> backTo(const QString &title)
{
    return title.isEmpty() ? std::nullopt : std::optional<SettingsBackTo>(SettingsBackTo{title});
}

} // namespace

RouterView::RouterView(QObject *parent)
    : QObject(parent)
{
    for (BranchPagesModel *&model : m_branches) {
        model = new BranchPagesModel(this);
        // The view owns the models as their parent; this keeps the QML engine from collecting one
        // that branchPages handed to it.
        QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
    }
}

void RouterView::attachRouter(QQmlEngine *engine, AppRouter *router)
{
    // Stored as a QPointer, so a router destroyed before the engine reads back as null instead of
    // dangling.
    if (engine)
        engine->setProperty(kEngineRouter, QVariant::fromValue(QPointer<AppRouter>(router)));
}

AppRouter *RouterView::routerFor(const QObject *object)
{
    QQmlEngine *engine = object ? qmlEngine(object) : nullptr;
    return engine ? engine->property(kEngineRouter).value<QPointer<AppRouter>>().data() : nullptr;
}

void RouterView::componentComplete()
{
    // Comes before the router is set, because setRouter syncs at once and views may then build
    // page properties from these screens. A router given earlier from C++ is kept.
    findScreens();
    if (m_router)
        return;
    if (QQmlEngine *engine = qmlEngine(this))
        setRouter(engine->property(kEngineRouter).value<QPointer<AppRouter>>());
}

// The screens of the container the engine's view models use; none without one.
void RouterView::findScreens()
{
    if (ProviderContainer *container = containerOf(this))
        m_screens = container->read(screenRegistryProvider);
    for (BranchPagesModel *model : m_branches)
        model->setScreens(m_screens);
}

void RouterView::setRouter(AppRouter *router)
{
    if (m_router == router)
        return;
    // Without this the former router would go on triggering sync. Before the first router the
    // connection is empty and nothing is disconnected.
    disconnect(m_connection);
    m_router = router;
    if (router)
        m_connection = connect(router, &AppRouter::changed, this, &RouterView::sync);
    sync();
}

void RouterView::sync()
{
    // The models are filled before changed is sent, so bindings that react to it find the new
    // pages. A null router empties every branch.
    for (int i = 0; i < kBranchCount; ++i)
        m_branches[i]->setPages(m_router ? m_router->branchStack(i) : QList<RoutePage>{});
    Q_EMIT changed();
}

bool RouterView::shellShown() const
{
    return m_router && m_router->shellShown();
}

bool RouterView::shellCovered() const
{
    return m_router && m_router->shellCovered();
}

bool RouterView::fullWindowActive() const
{
    return m_router && m_router->fullWindowPage();
}

QVariantMap RouterView::fullWindowPage() const
{
    const RoutePage *page = m_router ? m_router->fullWindowPage() : nullptr;
    // The map is built from the router's page right away, so no pointer into the router is kept.
    return page ? pageProperties(*page, *m_screens) : QVariantMap{};
}

int RouterView::currentBranch() const
{
    return m_router ? m_router->currentBranch() : 0;
}

QString RouterView::location() const
{
    return m_router ? m_router->location() : QString();
}

bool RouterView::canPop() const
{
    return m_router && m_router->canPop();
}

BranchPagesModel *RouterView::branchPages(int branch) const
{
    // The index comes from QML unchecked, so one outside the branches gives null.
    return branch >= 0 && branch < kBranchCount ? m_branches[branch] : nullptr;
}

void RouterView::go(const QString &location, const QString &settingsBackTo)
{
    if (m_router)
        m_router->go(location, backTo(settingsBackTo));
}

void RouterView::push(const QString &location, const QString &settingsBackTo)
{
    if (m_router)
        m_router->push(location, backTo(settingsBackTo));
}

void RouterView::pop()
{
    if (m_router)
        m_router->pop();
}

void RouterView::goBranch(int branch, bool initialLocation)
{
    if (m_router)
        m_router->goBranch(branch, initialLocation);
}

} // namespace korvo::routing

#include "moc_routerview.cpp"
