#pragma once
// A session for tests: starts in the state it is given and changes when
// told to. Override `authProvider` with it, next to what the sign-in feature
// gives the layers below it (fixedSession() does both):
//   overrideWith(authProvider, [] { return std::make_unique<FixedSession>(signedInAt(...)); })

#include "features/auth/state/authnotifier.h"
#include "features/auth/state/sessionoverrides.h"

#include <vector>

namespace korvo::testing {

class FixedSession : public AuthNotifier {
public:
    explicit FixedSession(AuthState first)
        : m_first(std::move(first))
    {
    }
    QCoro::Task<AuthState> build() override { return settle(m_first); }
    void become(AuthState next) { setState(AsyncValue<AuthState>::data(std::move(next))); }

private:
    static QCoro::Task<AuthState> settle(AuthState state) { co_return state; }
    AuthState m_first;
};

// The overrides of a run whose session starts as `first`.
[[nodiscard]] inline std::vector<Override> fixedSession(AuthState first)
{
    std::vector<Override> overrides = sessionOverrides();
    overrides.push_back(overrideWith(authProvider, [first] { return std::make_unique<FixedSession>(first); }));
    return overrides;
}

// A signed-in session whose claims hold `roles`.
[[nodiscard]] inline AuthState signedInWith(const FlRoleMap &roles, bool superAdmin = false)
{
    Authenticated session;
    session.sub = QStringLiteral("tester");
    session.email = QStringLiteral("tester@example.com");
    session.claims.roles = roles;
    session.claims.superAdmin = superAdmin;
    return session;
}

} // namespace korvo::testing
