#pragma once
// The token step of the session clients: puts the session's ID token on
// every request and, on a 401, renews it once and replays the request once
// through a bare client. Requests and failures are each handled one at a time
// in arrival order (two independent queues), so concurrent 401s cause one
// renewal and later requests find the renewed token in place.

#include "core/kernel/clock.h"
#include "core/network/interceptor.h"
#include "core/network/serialqueue.h"

#include <QString>

#include <memory>

namespace korvo {

class AuthTokenController;

class JwtInterceptor final : public Interceptor {
public:
    // The longest wait for the session (token, renewal, sign-out): a renewal
    // that hangs must not stall the client's queues.
    static constexpr qint64 sessionWaitMs = 30'000;

    JwtInterceptor(std::shared_ptr<AuthTokenController> controller, std::shared_ptr<HttpClient> replayClient,
                   TimerFactory &timers, QString headerName = QStringLiteral("Authorization"),
                   QString scheme = QStringLiteral("Bearer "));

    QCoro::Task<RequestStep> onRequest(RequestOptions options) override;
    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &client) override;

private:
    QCoro::Task<QString> bounded(QCoro::Task<QString> call);
    QCoro::Task<ErrorStep> renewAndReplay(HttpFailure failure);

    std::shared_ptr<AuthTokenController> m_controller;
    std::shared_ptr<HttpClient> m_replayClient;
    QString m_headerName;
    QString m_scheme;
    TimerFactory &m_timers;
    SerialQueue m_requests;
    SerialQueue m_failures;
};

} // namespace korvo
