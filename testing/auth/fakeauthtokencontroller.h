#pragma once
// A scriptable session for tests of the HTTP clients: a current token, what a
// renewal gives (a new token, a refusal, an unreachable identity provider, a
// hang until released) and counts of every call.

#include "core/network/authtokencontroller.h"

#include "core/kernel/future.h"

#include <QStringList>

#include <deque>
#include <exception>
#include <optional>

namespace korvo::testing {

class FakeAuthTokenController final : public AuthTokenController {
public:
    // Signed in with `token` (empty: signed out).
    explicit FakeAuthTokenController(QString token = {});

    QCoro::Task<QString> getIdToken() override;
    QCoro::Task<QString> forceRefresh() override;
    QCoro::Task<> forceLogout() override;

    void signIn(QString token) { m_token = std::move(token); }
    [[nodiscard]] bool signedIn() const { return !m_token.isEmpty(); }
    [[nodiscard]] const QString &token() const { return m_token; }

    // The tokens the next renewals give, in order; "renewed-N" when none is queued.
    void queueRefreshTokens(QStringList tokens) { m_nextTokens.append(tokens); }
    // Makes every later renewal fail with `error` (nullptr: succeed again).
    void failRefreshWith(std::exception_ptr error) { m_refreshError = std::move(error); }
    // Makes getIdToken fail with `error` (nullptr: answer again).
    void failGetIdTokenWith(std::exception_ptr error) { m_getError = std::move(error); }
    // Renewals wait until releaseRefreshes() (or never).
    void holdRefreshes(bool hold) { m_hold = hold; }
    void releaseRefreshes();

    [[nodiscard]] int getIdTokenCalls() const { return m_getCalls; }
    [[nodiscard]] int refreshCalls() const { return m_refreshCalls; }
    [[nodiscard]] int logoutCalls() const { return m_logoutCalls; }

private:
    QString m_token;
    QStringList m_nextTokens;
    std::exception_ptr m_refreshError;
    std::exception_ptr m_getError;
    bool m_hold = false;
    std::deque<Promise<void>> m_held;
    int m_getCalls = 0;
    int m_refreshCalls = 0;
    int m_logoutCalls = 0;
    int m_renewals = 0;
};

// A refusal and an unreachable identity provider, as the session reports them.
[[nodiscard]] std::exception_ptr refusedRenewal();
[[nodiscard]] std::exception_ptr unreachableRenewal();

} // namespace korvo::testing
