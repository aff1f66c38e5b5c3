/*
 * Turns a failed request into a bounded series of resends. onError keeps the attempt count in the
 * request's own options, waits the matching pause and sends through the client it was given, so a
 * failing resend meets onError again one level deeper with the count raised. The interceptor
 * itself holds just the timer factory and the pauses.
 */
#include "core/network/retryinterceptor.h"

#include "core/kernel/future.h"
#include "core/network/httpclient.h"
#include "core/url/urlencoding.h"

namespace korvo {

namespace {

bool isRetryableStatus(int status)
{
    switch (status) {
    case 408: case 429: case 440: case 460: case 499: case 500: case 502: case 503: case 504:
    case 520: case 521: case 522: case 523: case 524: case 525: case 527: case 598: case 599:
        return true;
    default:
        return false;
    }
}

bool isFormatError(const std::exception_ptr &cause)
{
    // std::rethrow_exception needs a non-null pointer, so a failure without a cause leaves here
    // and counts as retryable.
    if (!cause)
        return false;
    try {
        std::rethrow_exception(cause);
    } catch (const FormatError &) {
        return true;
    } catch (const url::UnsendablePathError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// A pause that ends after its time, or at once when the request is cancelled.
struct Pause {
    std::shared_ptr<Promise<void>> done = std::make_shared<Promise<void>>();
    TimerHandle timer;
    CancelToken::Registration onCancel;
};

} // namespace

RetryInterceptor::RetryInterceptor(TimerFactory &timers, QList<qint64> pausesMs)
    : Interceptor(ErrorPhase)
    , m_timers(timers)
    , m_pausesMs(std::move(pausesMs))
{
}

bool RetryInterceptor::isRetryable(const HttpFailure &failure)
{
    switch (failure.kind()) {
    case HttpFailureKind::badResponse:
        // A bad response without a status code is retried too; with one, 503 is retried and 404 is
        // not.
        return !failure.statusCode() || isRetryableStatus(*failure.statusCode());
    case HttpFailureKind::cancelled:
        return false;
    default:
        return !isFormatError(failure.cause());
    }
}

QCoro::Task<ErrorStep> RetryInterceptor::onError(HttpFailure failure, HttpClient &client)
{
    RequestOptions options = failure.request();
    if (options.retry == HttpRetry::off)
        co_return ErrorStep::next(std::move(failure));
    const int attempt = options.retryAttempt() + 1;
    // With three pauses, attempt 3 uses index 2 and attempt 4 is handed on here.
    if (attempt > m_pausesMs.size() || !isRetryable(failure))
        co_return ErrorStep::next(std::move(failure));

    options.setRetryAttempt(attempt);
    {
        Pause pause;
        pause.timer = m_timers.singleShot(m_pausesMs.at(attempt - 1), [done = pause.done] { done->setValue(); });
        if (options.cancelToken)
            pause.onCancel = options.cancelToken->onCancel([done = pause.done] { done->setValue(); });
        co_await pause.done->future();
    }
    // Timer and cancellation end the pause in the same way, so this check must come before the
    // send.
    if (options.isCancelled())
        co_return ErrorStep::next(std::move(failure));

    std::optional<HttpFailure> again;
    try {
        HttpResponse response = co_await client.send(std::move(options));
        co_return ErrorStep::resolve(std::move(response));
    } catch (const HttpFailure &retryFailure) {
        // Other exception types are not caught and leave onError.
        again.emplace(retryFailure);
    }
    co_return ErrorStep::finish(std::move(*again));
}

} // namespace korvo
