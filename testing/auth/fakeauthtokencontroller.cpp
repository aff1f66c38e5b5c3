/*
 * Plays the session behind the HTTP clients. Each call is counted first, even one that then fails,
 * and a session without a token refuses both a token and a renewal. The scripted results are read
 * while a call runs, so a test can change them between calls.
 */
#include "auth/fakeauthtokencontroller.h"

namespace korvo::testing {
using namespace Qt::StringLiterals;

FakeAuthTokenController::FakeAuthTokenController(QString token)
    : m_token(std::move(token))
{
}

QCoro::Task<QString> FakeAuthTokenController::getIdToken()
{
    ++m_getCalls;
    if (m_getError)
        std::rethrow_exception(m_getError);
    if (m_token.isEmpty())
        throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
    co_return QString(m_token); // a copy: QCoro 0.8 moves from an lvalue given to co_return
}

QCoro::Task<QString> FakeAuthTokenController::forceRefresh()
{
    ++m_refreshCalls;
    if (m_token.isEmpty())
        throw AuthException(u"Not authenticated"_s, AuthFailureReason::unauthenticated);
    if (m_hold) {
        m_held.emplace_back();
        const Future<void> released = m_held.back().future();
        co_await released;
    }
    // Looked at after the wait, so an error set while a renewal is held still fails it.
    if (m_refreshError)
        std::rethrow_exception(m_refreshError);
    // The counter moves only when the queue is empty: with "a" queued, two renewals give "a" and
    // then "renewed-1".
    m_token = m_nextTokens.isEmpty() ? u"renewed-"_s + QString::number(++m_renewals) : m_nextTokens.takeFirst();
    co_return QString(m_token); // a copy: QCoro 0.8 moves from an lvalue given to co_return
}

QCoro::Task<> FakeAuthTokenController::forceLogout()
{
    ++m_logoutCalls;
    m_token.clear();
    co_return;
}

void FakeAuthTokenController::releaseRefreshes()
{
    // The queue is emptied before any promise is settled, so a renewal held meanwhile waits for
    // the next release.
    auto held = std::exchange(m_held, {});
    for (auto &promise : held)
        promise.setValue();
}

std::exception_ptr refusedRenewal()
{
    return std::make_exception_ptr(AuthException(u"Token refresh failed"_s, AuthFailureReason::refreshFailed));
}

std::exception_ptr unreachableRenewal()
{
    return std::make_exception_ptr(
        AuthException(u"Could not reach the sign-in service (Connection refused)"_s, AuthFailureReason::unreachable));
}

} // namespace korvo::testing
