#include "features/shell/ui/rootviewmodel.h"

#include "core/config/applifecycle.h"
#include "core/config/buildsettings.h"
#include "core/config/configproviders.h"
#include "core/deeplinks/deeplinkproviders.h"
#include "core/deeplinks/deeplinkresolver.h"
#include "ui/appearance/appearanceproviders.h"
#include "core/errors/reporterror.h"
#include "core/freshness/freshnessclock.h"
#include "core/kernel/async.h"
#include "core/log/logprovider.h"
#include "core/push/pushproviders.h"
#include "core/push/pushrouting.h"
#include "data/shellfeeds/shellfeeds.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessionstate.h"
#include "ui/appearance/wallmountpref.h"
#include "features/shell/state/approuterprovider.h"
#include "features/shell/state/devlocationfeed.h"
#include "l10n/applocalizations.h"
#include "rendering/panels/recorder/recorderfullscreenmodel.h"
#include "routing/approuter.h"
#include "routing/location.h"
#include "routing/routelocation.h"
#include "routing/ui/featureviews.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <algorithm>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace korvo {

namespace {

// The value a session state carries: a loading or failed state keeps the
// value it had before.
std::optional<AuthState> carried(const AsyncValue<AuthState> &state)
{
    if (state.hasValue())
        return state.value();
    return std::nullopt;
}

} // namespace

RootViewModel::RootViewModel(QObject *parent)
    : ViewModel(parent)
{
}

RootViewModel::~RootViewModel() = default;

QString RootViewModel::title() const
{
    return lookupAppLocalizations(QLocale(QLocale::English)).appTitle();
}

void RootViewModel::attached()
{
    ProviderContainer &c = container();
    m_router = c.read(appRouterProvider);
    m_reportBoundaryKey = c.read(shellReportBoundaryKeyProvider);
    m_clock = new ds::FunctionNowSource(c.read(freshnessClockProvider), this);

    // Theme and motion.
    listen(resolvedAppearanceProvider, [this](const ds::AppearanceMode &mode) {
        m_appearance = mode;
        Q_EMIT themeChanged();
    }, true);
    listen(wallMountActiveProvider, [this](const bool &on) {
        m_wallMount = on;
        Q_EMIT themeChanged();
    }, true);
    listen(shellReduceMotionProvider, [this](const bool &on) {
        m_reduceMotion = on;
        Q_EMIT reduceMotionChanged();
    }, true);

    // Where the user is. A full-screen recorder left open over another page
    // or site would show one place's chart under another and fetch for a
    // tile that has gone: it closes when either changes.
    m_placeLocation = m_router->location();
    connect(m_router.get(), &routing::AppRouter::changed, this, [this] {
        if (m_router->location() == m_placeLocation)
            return;
        m_placeLocation = m_router->location();
        Q_EMIT placeChanged();
    });
    const std::optional<Site> site = c.read(activeSiteProvider);
    m_placeSite = site ? std::optional(site->slug) : std::nullopt;
    listen(activeSiteProvider, [this](const std::optional<Site> &site) {
        const std::optional<QString> slug = site ? std::optional(site->slug) : std::nullopt;
        if (slug == m_placeSite)
            return;
        m_placeSite = slug;
        Q_EMIT placeChanged();
    });
    connect(this, &RootViewModel::placeChanged, this, [this] {
        if (const QQmlEngine *engine = qmlEngine(this))
            RecorderFullscreenHost::closeAllIn(engine);
    });

    // 1: push and toast routes.
    m_pushSubscriptions.push_back(c.read(pushServiceProvider)->deepLinkRoutes().listen(
        [this](const NavigationTarget &target) { navigateToTarget(target); }));
    // 2: deep links, the one that started the app first.
    listen(deepLinkStreamProvider, [this](const AsyncValue<QUrl> &link) {
        if (!link.hasValue() || link.isLoading())
            return;
        if (const auto target = deepLinkLocation(link.value()))
            navigateToTarget(*target);
    }, true);
    // 3: the session, with its current value at once.
    const std::shared_ptr<DeviceRegistrar> registrar = c.read(deviceRegistrarProvider);
    keep(c.listen(
        sessionStateProvider,
        [this](const AsyncValue<AuthState> *previous, const AsyncValue<AuthState> &next) {
            onSession(previous ? carried(*previous) : std::nullopt, carried(next));
        },
        true));
    // 4: token refreshes; the registrar posts each token itself.
    m_pushSubscriptions.push_back(registrar->tokenRefreshes().listen([](const QString &) {}));
    // 5: the app's return to the foreground: its window coming back from
    // minimized or hidden, not every change of focus.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_appState = app->applicationState();
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            m_appState = state;
            followLifecycle();
        });
    }
    if (auto *item = qobject_cast<QQuickItem *>(parent())) {
        connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow *window) { followWindow(window); });
        followWindow(item->window());
    }
    // 6: foreground messages.
    m_pushSubscriptions.push_back(c.read(foregroundNotifierProvider)->start());
    // 7: clicks on the app's own notifications.
    m_pushSubscriptions.push_back(c.read(localNotifierProvider)->taps().listen([this](const QString &payload) {
        if (const auto target = decodeAppLinkTarget(payload))
            navigateToTarget(*target);
        else
            container().read(logProvider)->warning(QStringLiteral("navigation"),
                                                   QStringLiteral("notification target dropped: unreadable payload"));
    }));
    // Dev build only: start at KORVO_DEV_OPEN (an in-app location such as
    // the "/approve/<id>" the dev backend prints; this platform has no push
    // service to open it). The router's redirects apply as to any location.
    if (build::devBuild) {
        const QString open = qEnvironmentVariable("KORVO_DEV_OPEN");
        if (devLocationAccepted(open))
            m_router->go(open);
        followDevLocations();
    }
}

void RootViewModel::followDevLocations()
{
    // Dev build only: KORVO_DEV_GOTO names a file that a bench appends
    // locations to, one a line, to tour the screens in one run. Each goes
    // as KORVO_DEV_OPEN's does, and its arrival is logged in order.
    const QString path = qEnvironmentVariable("KORVO_DEV_GOTO");
    if (path.isEmpty())
        return;
    m_devLocations = new DevLocationFeed(path, [this](const QString &location) {
        ++m_devLocationCount;
        if (!devLocationAccepted(location)) {
            qCWarning(lcRouter).noquote() << "router: dev location" << m_devLocationCount << "refused";
            return;
        }
        m_router->go(location);
        const QString first = routing::parseLocation(m_router->location()).segments().value(0);
        qCDebug(lcRouter).noquote() << "router: dev location" << m_devLocationCount << "at" << u'/' + first
                                     << (m_router->shellShown() ? "(shell)" : "(full window)");
    }, this);
    if (!m_devLocations->watching())
        qCWarning(lcRouter).noquote() << "router: KORVO_DEV_GOTO names no file";
}

namespace {

// A site the user has: in the site list once it is read, else among the
// sites of the claims. Signed out nothing is known yet; the site then only
// preselects, and the site list read after sign-in decides.
bool knownSite(ProviderContainer &c, const QString &slug)
{
    const std::optional<FlClaims> claims = c.read(flClaimsProvider);
    if (!claims)
        return true;
    const AsyncValue<QList<Site>> sites = c.read(clientsProvider);
    if (sites.hasValue() && !sites.isLoading())
        return std::any_of(sites.value().cbegin(), sites.value().cend(), [&](const Site &s) { return s.slug == slug; });
    return claims->superAdmin || claims->entitledSites().contains(slug);
}

} // namespace

void RootViewModel::navigateToTarget(const NavigationTarget &target)
{
    ProviderContainer &c = container();
    // Targets come from outside (notifications, links): only the app's own
    // locations and the user's own sites pass.
    const QString location = routing::routeLocation(target.route);
    if (!m_router->namesRoute(location)) {
        c.read(logProvider)->warning(QStringLiteral("navigation"), QStringLiteral("notification target dropped: not a location of this app"));
        return;
    }
    if (target.clientId && !target.clientId->isEmpty()) {
        if (!knownSite(c, *target.clientId)) {
            c.read(logProvider)->warning(QStringLiteral("navigation"), QStringLiteral("notification target dropped: not a site of this user"));
            return;
        }
        c.read(currentClientIdProvider.notifier()).set(*target.clientId);
        writePersistedSiteSlug(*c.read(preferencesProvider), *target.clientId);
    }
    m_router->go(location);
}

void RootViewModel::onResumeForPush()
{
    ProviderContainer &c = container();
    c.invalidate(notificationPermissionProvider);
    const AsyncValue<AuthState> session = c.read(sessionStateProvider);
    if (session.hasValue() && isAuthenticated(session.value()))
        fireAndForget(c.read(deviceRegistrarProvider)->syncIfPermissionChanged(), QStringLiteral("zone"));
}

void RootViewModel::followWindow(QWindow *window)
{
    if (window == m_window)
        return;
    disconnect(m_windowConnection);
    m_window = window;
    m_windowSeen = false;
    if (window)
        m_windowConnection = connect(window, &QWindow::visibilityChanged, this, [this] { followLifecycle(); });
    followLifecycle();
}

void RootViewModel::followLifecycle()
{
    if (!isAttached())
        return;
    const bool shown = m_window && m_window->isVisible() && m_window->visibility() != QWindow::Minimized
                       && m_window->visibility() != QWindow::Hidden;
    m_windowSeen = m_windowSeen || shown;
    container().read(appWindowShownProvider.notifier()).set(shown);
    const AppLifecycleState next = desktopLifecycleState(m_appState, shown || !m_windowSeen);
    AppLifecycle &lifecycle = container().read(appLifecycleProvider.notifier());
    if (lifecycle.state() == next)
        return;
    lifecycle.set(next);
    if (next == AppLifecycleState::resumed)
        onResumeForPush();
}

void RootViewModel::onSession(const std::optional<AuthState> &previous, const std::optional<AuthState> &next)
{
    const bool wasIn = previous && isAuthenticated(*previous);
    const bool isIn = next && isAuthenticated(*next);
    if (!isIn || wasIn)
        return;
    fireAndForget(container().read(deviceRegistrarProvider)->sync(), QStringLiteral("zone"));
    // After the frame in which the change was seen, while still shown.
    QPointer<RootViewModel> self(this);
    nextTurn(this, [self] {
        if (self)
            self->afterSignIn();
    });
}

void RootViewModel::afterSignIn()
{
    routing::AppRouter *router = m_router.get();
    const bool shown = container().read(shellWhatsNewOfferProvider)(container(), [router](const QString &location) { router->push(location); });
    // Passkey set-up is offered only where passkeys exist: never on this platform.
    // Its dialog opens over the root view, the item this model sits in.
    if (!shown)
        fireAndForget(container().read(passkeySignInOfferProvider)(container(), qobject_cast<QQuickItem *>(parent())),
                      QStringLiteral("zone"));
}

} // namespace korvo

#include "moc_rootviewmodel.cpp"
