#include "features/auth/state/sessionoverrides.h"

#include "core/network/authtokencontroller.h"
#include "core/network/clients/clientsteps.h"
#include "domain/session/accountdatasteps.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessionstate.h"
#include "domain/session/sessiontoken.h"
#include "domain/session/signinmethod.h"
#include "features/auth/state/authnotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The session notifier behind the interface that the HTTP clients hold. Finds
// the notifier through the provider at each call; the notifier object lasts
// as long as this controller's provider watches it.
class SessionTokenController final : public AuthTokenController {
public:
    explicit SessionTokenController(Ref ref)
        : m_ref(std::move(ref))
    {
    }
    QCoro::Task<QString> getIdToken() override
    {
        AuthNotifier &session = notifier();
        co_return co_await session.getIdToken();
    }
    QCoro::Task<QString> forceRefresh() override
    {
        AuthNotifier &session = notifier();
        co_return co_await session.forceRefresh();
    }
    QCoro::Task<> forceLogout() override
    {
        AuthNotifier &session = notifier();
        co_await session.forceLogout();
    }

private:
    [[nodiscard]] AuthNotifier &notifier() const
    {
        if (!m_ref.mounted())
            throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
        return m_ref.read(authProvider.notifier());
    }
    Ref m_ref;
};

// The user's own sign-out through the session notifier of `ref`'s container.
QCoro::Task<> signOutOf(Ref ref)
{
    if (!ref.mounted())
        throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
    AuthNotifier &session = ref.read(authProvider.notifier());
    co_await session.logout();
}

} // namespace

std::vector<Override> sessionOverrides()
{
    return {
        // One object for the provider's life that passes every call to the
        // current session, so the clients are not rebuilt on sign-in or
        // sign-out. Watching the notifier object (not its state) keeps the
        // session for as long as the clients live.
        overrideWith(authTokenControllerProvider,
                     [](Ref &ref) -> std::shared_ptr<AuthTokenController> {
                         (void)ref.watch(authProvider.notifier());
                         return std::make_shared<SessionTokenController>(ref);
                     }),
        // The user's own sign-out, as the sign-out action does it, for the
        // screens and flows outside this feature (the beta-access screen,
        // account deletion).
        overrideWith(sessionSignOutProvider,
                     [](Ref &ref) -> SessionSignOut {
                         (void)ref.watch(authProvider.notifier());
                         return [ref] { return signOutOf(ref); };
                     }),
        // The shell's view of the session, as the notifier holds it.
        overrideWith(sessionStateProvider, [](Ref &ref) { return ref.watch(authProvider); }),
        overrideWith(realClaimsProvider,
                     [](Ref &ref) -> std::optional<FlClaims> {
                         const AsyncValue<AuthState> session = ref.watch(authProvider);
                         if (const Authenticated *signedIn = asAuthenticated(session.valueOrNull()))
                             return signedIn->claims;
                         return std::nullopt;
                     }),
        overrideWith(sessionIdTokenProvider,
                     [](Ref &ref) -> std::optional<QString> {
                         const AsyncValue<AuthState> session = ref.watch(authProvider);
                         if (const Authenticated *signedIn = asAuthenticated(session.valueOrNull()))
                             return signedIn->idToken;
                         return std::nullopt;
                     }),
        overrideWith(sessionSubjectProvider,
                     [](Ref &ref) -> std::optional<QString> {
                         const AsyncValue<AuthState> session = ref.watch(authProvider);
                         if (const Authenticated *signedIn = asAuthenticated(session.valueOrNull()))
                             return signedIn->sub;
                         return std::nullopt;
                     }),
        overrideWith(sessionEmailProvider,
                     [](Ref &ref) -> std::optional<QString> {
                         const AsyncValue<AuthState> session = ref.watch(authProvider);
                         if (const Authenticated *signedIn = asAuthenticated(session.valueOrNull()))
                             return signedIn->email;
                         return std::nullopt;
                     }),
        // Each flow sets the method before it publishes the session, so it
        // is read again with every change of the session.
        overrideWith(signInMethodProvider,
                     [](Ref &ref) {
                         (void)ref.watch(authProvider);
                         return ref.read(authProvider.notifier()).lastSignInMethod();
                     }),
    };
}

} // namespace korvo
