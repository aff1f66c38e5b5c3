/*
 * Builds the router and ties it to the app's providers in two directions. The router pulls its
 * facts through an environment object that reads the providers on each call. Listeners push in the
 * other direction by calling refresh() when the session, the site list or the access denial
 * changes. A newly active site first goes through currentClientIdProvider on a later turn, and the
 * route trail is attached last.
 */
#include "features/shell/state/approuterprovider.h"

#include "core/config/buildsettings.h"
#include "core/config/configproviders.h"
#include "core/kernel/nextturn.h"
#include "data/shellfeeds/shellfeeds.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/betaaccessdenial.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessionstate.h"
#include "routing/settingsregistry.h"
#include "routing/location.h"

#include <QLoggingCategory>

namespace korvo {

// Off by default; "korvo.router.debug=true" in QT_LOGGING_RULES turns it on.
Q_LOGGING_CATEGORY(lcRouter, "korvo.router", QtInfoMsg)

namespace {

// Holds nothing but the Ref, so each answer reflects the providers at the moment of the call.
class ProviderRouterEnvironment final : public routing::RouterEnvironment {
public:
    explicit ProviderRouterEnvironment(Ref ref)
        : m_ref(std::move(ref))
    {
    }

    routing::RedirectSnapshot snapshot() override
    {
        routing::RedirectSnapshot s;
        const AsyncValue<AuthState> session = m_ref.read(sessionStateProvider);
        // Restoring means that neither a value nor an error has arrived yet. A session that failed
        // without a value is therefore not restoring, and signedIn keeps its default.
        s.restoring = !session.hasValue() && !session.hasError();
        if (session.hasValue()) {
            const AuthState &state = session.value();
            s.signedIn = isAuthenticated(state);
            if (const auto *out = std::get_if<Unauthenticated>(&state))
                s.explicitSignOut = out->isExplicit;
        }
        s.betaAccessDenied = m_ref.read(betaAccessDenialProvider).has_value();
        if (const std::optional<Site> site = m_ref.read(activeSiteProvider))
            s.activeSiteSlug = site->slug;
        s.currentClientId = m_ref.read(currentClientIdProvider);
        if (const std::optional<FlClaims> claims = m_ref.read(flClaimsProvider)) {
            // The claims are captured by value, so a snapshot goes on answering from the claims it
            // was taken with. Without claims neither function is assigned.
            s.canManageTeam = [claims](const QString &site) { return claims->canManageTeam(site); };
            s.canManagePartnerTeam = [claims](const QString &partner) {
                return claims->canManagePartnerTeam(partner);
            };
        }
        return s;
    }

    void setCurrentClientId(const QString &slug) override
    {
        m_ref.read(currentClientIdProvider.notifier()).set(slug);
    }

    QList<routing::SettingsSectionInfo> settingsSections() override
    {
        QList<routing::SettingsSectionInfo> sections;
        for (const SettingsSection &section : m_ref.read(settingsRegistryProvider)->sections()) {
            routing::SettingsSectionInfo info;
            info.id = section.id;
            info.visible = visibility(section.visible);
            for (const SettingsChild &child : section.children)
                info.children.append({child.id, visibility(child.visible)});
            sections.append(std::move(info));
        }
        return sections;
    }

    bool devRoutes() override { return build::devBuild; }

private:
    // A null provider gives an empty function, which callers must test for, since calling it would
    // throw. Otherwise the provider is read when the function is called, not when the list is
    // built, and it must outlive the function because only its address is kept.
    [[nodiscard]] std::function<bool()> visibility(const Provider<bool> *visible) const
    {
        if (!visible)
            return {};
        return [ref = m_ref, visible] { return ref.read(*visible); };
    }

    Ref m_ref;
};

} // namespace

std::unique_ptr<routing::RouterEnvironment> providerRouterEnvironment(Ref ref)
{
    return std::make_unique<ProviderRouterEnvironment>(std::move(ref));
}

const Provider<std::shared_ptr<routing::AppRouter>> appRouterProvider(
    QStringLiteral("appRouterProvider"),
    [](Ref &ref) {
        auto router = std::make_shared<routing::AppRouter>(providerRouterEnvironment(ref));
        // The lambdas capture this raw pointer, because a shared_ptr held by the router's own
        // connections would keep the router alive for good.
        routing::AppRouter *r = router.get();
        // The location's first segment only: parameters and queries may carry codes.
        QObject::connect(r, &routing::AppRouter::changed, r, [r] {
            const QString first = routing::parseLocation(r->location()).segments().value(0);
            qCDebug(lcRouter).noquote() << "router: at" << u'/' + first
                                        << (r->shellShown() ? "(shell)" : "(full window)");
        });
        // Each of these changes runs the redirect again.
        ref.listen(sessionStateProvider, [r](const AsyncValue<AuthState> &) { r->refresh(); });
        ref.listen(clientsProvider, [r](const AsyncValue<QList<Site>> &) { r->refresh(); });
        ref.listen(betaAccessDenialProvider, [r](const std::optional<BetaAccessDenial> &) { r->refresh(); });
        // A newly chosen site becomes the current site on the next turn.
        ref.listen(activeSiteProvider, [r, ref](const std::optional<Site> &site) {
            // Losing the active site leaves the current client id as it was.
            if (!site)
                return;
            // Copied because the site reference belongs to this callback, while the lambda below
            // runs later.
            const QString slug = site->slug;
            nextTurn(r, [r, ref, slug] {
                // The provider may have been disposed of before this turn came, and the Ref must
                // not be read then.
                if (!ref.mounted())
                    return;
                auto &current = ref.read(currentClientIdProvider.notifier());
                // An equal slug is not set again, but the refresh runs either way because the
                // snapshot also carries the active site's slug.
                if (current.state() != slug)
                    current.set(slug);
                r->refresh();
            });
        });
        const RouteTrailHook trail = ref.read(shellRouteTrailProvider);
        RouteSource source;
        source.location = [r] { return r->location(); };
        // Each listener gets back a function that cuts just its own connection. In the same way,
        // what trail() returns is handed to onDispose and runs as the trail's cleanup.
        source.listen = [r](std::function<void()> onChange) -> std::function<void()> {
            const QMetaObject::Connection c = QObject::connect(r, &routing::AppRouter::changed, r, std::move(onChange));
            return [c] { QObject::disconnect(c); };
        };
        ref.onDispose(trail(source));
        return router;
    },
    KeepAlive);

} // namespace korvo
