// The session notifier behind the interface that the HTTP clients hold.
#include "features/auth/data/authtokencontroller.h"
#include "features/auth/state/authnotifier.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Finds the notifier through the provider at each call; the notifier object
// lasts as long as this controller's provider watches it.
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

} // namespace

const Provider<std::shared_ptr<AuthTokenController>> authTokenControllerProvider(
    u"authTokenControllerProvider"_s, [](Ref &ref) -> std::shared_ptr<AuthTokenController> {
        // Watching the notifier object (not its state) keeps the session for
        // as long as the clients live, without rebuilding them when it changes.
        (void)ref.watch(authProvider.notifier());
        return std::make_shared<SessionTokenController>(ref);
    });

} // namespace korvo
