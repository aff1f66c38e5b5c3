/*
 * Turns locations into stacks of pages and tells listeners when they change. A navigation first
 * runs its location through resolve, where the environment's redirect may move it, then apply
 * rebuilds the stacks and finish emits the signal. What shows is the last overlay, else the
 * full-window base, else the top of the current branch, and m_location has to follow that order. A
 * refresh asked for while a resolve is running is put off and made up for afterwards.
 */
#include "routing/approuter.h"

#include <QScopeGuard>

namespace korvo::routing {

using namespace Qt::StringLiterals;

// m_table is built from m_environment, so the environment must stay declared before it.
AppRouter::AppRouter(std::unique_ptr<RouterEnvironment> environment, QObject *parent)
    : QObject(parent)
    , m_environment(std::move(environment))
    , m_table(m_environment->settingsSections(), m_environment->devRoutes())
{
    go(u"/"_s);
}

AppRouter::~AppRouter() = default;

const RoutePage *AppRouter::fullWindowPage() const
{
    if (!m_overlays.isEmpty())
        return &m_overlays.last();
    return m_fullWindowBase ? &*m_fullWindowBase : nullptr;
}

const QList<RoutePage> &AppRouter::branchStack(int branch) const
{
    // A shared empty list, so that the returned reference stays valid for a branch number out of
    // range.
    static const QList<RoutePage> none;
    return branch >= 0 && branch < kBranchCount ? m_branches[branch] : none;
}

bool AppRouter::canPop() const
{
    // The last page of a branch and a full-window base cannot be popped, as nothing would be left
    // beneath them.
    return !m_overlays.isEmpty() || (shellShown() && m_branches[m_currentBranch].size() > 1);
}

bool AppRouter::namesRoute(const QString &location) const
{
    // A leading "//" introduces a host in a URL, so it does not count as a path from the root.
    if (!location.startsWith(u'/') || location.startsWith(QStringLiteral("//")) || location.contains(u'\\'))
        return false;
    return !m_table.match(parseLocation(location)).isEmpty();
}

void AppRouter::go(const QString &location, const std::optional<SettingsBackTo> &extra)
{
    apply(resolve(location), Mode::go, extra);
    finish();
}

void AppRouter::push(const QString &location, const std::optional<SettingsBackTo> &extra)
{
    const Resolution resolution = resolve(location);
    // A redirected push goes where the redirect says instead of stacking on
    // top of a page the user may no longer be on (sign-in, beta access).
    const bool redirected = resolution.location != parseLocation(location).text;
    apply(resolution, redirected ? Mode::go : Mode::push, extra);
    finish();
}

void AppRouter::pop()
{
    // Overlays lie above the branch, so they go first. The page uncovered is shown as it was,
    // without another run of the redirect.
    if (!m_overlays.isEmpty())
        m_overlays.removeLast();
    else if (canPop())
        m_branches[m_currentBranch].removeLast();
    else
        return;
    m_location = topLocation();
    finish();
}

void AppRouter::goBranch(int branch, bool initialLocation)
{
    if (branch < 0 || branch >= kBranchCount)
        return;
    if (initialLocation || m_branches[branch].isEmpty() || !shellShown()) {
        go(branchRootLocation(branch));
        return;
    }
    const QString resume = m_branches[branch].last().location;
    const Resolution resolution = resolve(resume);
    // If the redirect leaves the top page alone, the branch's stack is untouched and its pages
    // keep their ids; only the selection changes and the overlays go.
    if (resolution.location == resume && !resolution.isError() && resolution.branch() == branch) {
        m_overlays.clear();
        m_currentBranch = branch;
        m_location = resume;
    } else {
        apply(resolution, Mode::go, std::nullopt);
    }
    finish();
}

void AppRouter::refresh()
{
    // Reading or changing the environment inside resolve can call back into here. Resolving again
    // at that point would nest, so the request is only noted.
    if (m_resolving) {
        m_refreshPending = true;
        return;
    }
    const Resolution resolution = resolve(m_location);
    const RoutePage *full = fullWindowPage();
    // The location alone is not enough to compare: the same one can turn from an error into a
    // page, or back.
    const bool showingError = full && full->match.kind == RouteKind::routeError;
    if (resolution.location == m_location && resolution.isError() == showingError) {
        // This way out skips finish, so a refresh noted during the resolve above has to be run
        // here. The flag is cleared first, or the nested call would repeat it.
        if (m_refreshPending) {
            m_refreshPending = false;
            refresh();
        }
        return;
    }
    apply(resolution, Mode::go, std::nullopt);
    finish();
}

Resolution AppRouter::resolve(const QString &location)
{
    m_resolving = true;
    const auto done = qScopeGuard([this] { m_resolving = false; });
    const auto step = [this](const ParsedLocation &parsed) -> std::optional<QString> {
        // Taken anew for each redirect step, since a step may set the current client id.
        RedirectSnapshot snapshot = m_environment->snapshot();
        // Without a lookup from the environment, settings paths are resolved against the sections
        // this router's own table was built with.
        if (!snapshot.settingsRouteFor) {
            snapshot.settingsRouteFor = [this](const QString &path) {
                return settingsRouteForSections(m_table.settingsSections(), path);
            };
        }
        const RedirectDecision decision = globalRedirect(snapshot, parsed);
        if (decision.setCurrentClientId)
            m_environment->setCurrentClientId(*decision.setCurrentClientId);
        return decision.location;
    };
    return resolveLocation(m_table, location, step);
}

void AppRouter::apply(const Resolution &resolution, Mode mode, const std::optional<SettingsBackTo> &extra)
{
    const int branch = resolution.branch();
    if (branch == kFullWindow) {
        // Only the last page of the chain is stacked, and the branches are left alone so the shell
        // is still there after a pop.
        if (mode == Mode::push) {
            m_overlays.append(pagesFor(resolution, {}, extra).last());
        } else {
            const QList<RoutePage> kept = m_fullWindowBase ? QList<RoutePage>{*m_fullWindowBase} : QList<RoutePage>{};
            m_fullWindowBase = pagesFor(resolution, kept, extra).last();
            m_overlays.clear();
            // Leaving the shell ends its branches: they start again from their roots.
            for (QList<RoutePage> &stack : m_branches)
                stack.clear();
        }
    } else {
        QList<RoutePage> &stack = m_branches[branch];
        // Onto a branch without pages a push lays down the whole chain, so that the page gets its
        // parents to pop back to.
        if (mode == Mode::push && shellShown() && !stack.isEmpty())
            stack.append(page(resolution.chain.last(), resolution.location, extra));
        else
            stack = pagesFor(resolution, stack, extra);
        m_fullWindowBase.reset();
        m_overlays.clear();
        m_currentBranch = branch;
    }
    m_location = resolution.location;
}

namespace {

// The same screen: the same location and arguments, or, for a route that
// keeps its page across a query change, the same path.
bool keepsPage(const RoutePage &kept, const RoutePage &next)
{
    if (kept.location == next.location && kept.arguments == next.arguments)
        return true;
    return keepsPageAcrossQuery(next.match.kind)
        && parseLocation(kept.location).path == parseLocation(next.location).path;
}

} // namespace

QList<RoutePage> AppRouter::pagesFor(const Resolution &resolution, const QList<RoutePage> &kept,
                                     const std::optional<SettingsBackTo> &extra)
{
    QList<RoutePage> pages;
    bool keeping = true;
    // Ids carry over only for the unbroken run of matching pages from the bottom. With pages 1 and
    // 2 kept and only the first matching, the result has id 1 and then a new id; pages above the
    // first difference get new ids even if they match.
    for (qsizetype i = 0; i < resolution.chain.size(); ++i) {
        const RouteMatch &match = resolution.chain[i];
        // Parent pages get just the path they matched; the query belongs to the last page.
        const QString location = i + 1 == resolution.chain.size() ? resolution.location : match.matchedPath;
        RoutePage next{0, location, match, routeArguments(match, parseLocation(location), extra)};
        keeping = keeping && i < kept.size() && kept[i].match == next.match && keepsPage(kept[i], next);
        next.id = keeping ? kept[i].id : m_nextPageId++;
        pages.append(next);
    }
    return pages;
}

RoutePage AppRouter::page(const RouteMatch &match, const QString &location, const std::optional<SettingsBackTo> &extra)
{
    return {m_nextPageId++, location, match, routeArguments(match, parseLocation(location), extra)};
}

QString AppRouter::topLocation() const
{
    if (const RoutePage *full = fullWindowPage())
        return full->location;
    const QList<RoutePage> &stack = m_branches[m_currentBranch];
    return stack.isEmpty() ? u"/"_s : stack.last().location;
}

void AppRouter::finish()
{
    // Listeners hear of this change before a postponed refresh runs, and that refresh may emit
    // again.
    Q_EMIT changed();
    if (m_refreshPending) {
        m_refreshPending = false;
        refresh();
    }
}

} // namespace korvo::routing

#include "moc_approuter.cpp"
