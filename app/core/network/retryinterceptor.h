#pragma once
// Retries transient failures through the same client, so each retry passes
// the whole chain again (fresh token, headers, log entry). A retry's failure
// has been through the later steps there and ends the call as it is. Waits
// 1, 2 and 4 s before the three retries; the request's no-retry switch turns
// it off.

#include "core/kernel/clock.h"
#include "core/network/interceptor.h"

#include <QList>

namespace korvo {

class RetryInterceptor final : public Interceptor {
public:
    explicit RetryInterceptor(TimerFactory &timers, QList<qint64> pausesMs = {1000, 2000, 4000});

    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &client) override;

    // Whether a failure is worth sending again.
    [[nodiscard]] static bool isRetryable(const HttpFailure &failure);

private:
    TimerFactory &m_timers;
    QList<qint64> m_pausesMs;
};

} // namespace korvo
