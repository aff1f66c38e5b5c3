/*
 * Attaches the session's token to outgoing requests and recovers from a 401 by replaying the
 * request with a newer token. onRequest fetches the token under the request queue; onError hands a
 * 401 to renewAndReplay under the failure queue. There the outcome is one of three: a network
 * failure with the session kept, a sign-out with the original 401, or a replay. Every wait on the
 * controller is limited by sessionWaitMs, because a queue turn is held meanwhile.
 */
#include "core/network/clients/jwtinterceptor.h"

#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/network/authtokencontroller.h"
#include "core/network/httpclient.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// `error` must not be null, as rethrowing null is undefined; onRequest calls this only after
// handling success.
bool isAuthException(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AuthException &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

JwtInterceptor::JwtInterceptor(std::shared_ptr<AuthTokenController> controller,
                               std::shared_ptr<HttpClient> replayClient, TimerFactory &timers,
                               QString headerName, QString scheme)
    : Interceptor(RequestPhase | ErrorPhase)
    , m_controller(std::move(controller))
    , m_replayClient(std::move(replayClient))
    , m_headerName(std::move(headerName))
    , m_scheme(std::move(scheme))
    , m_timers(timers)
{
}

QCoro::Task<QString> JwtInterceptor::bounded(QCoro::Task<QString> call)
{
    // isUnreachableFailure counts a TimeoutError as unreachable, so a renewal that ends in one
    // does not sign the user out.
    co_return co_await withTimeout(std::move(call), sessionWaitMs, m_timers);
}

QCoro::Task<RequestStep> JwtInterceptor::onRequest(RequestOptions options)
{
    const SerialQueue::Turn turn = co_await m_requests.acquire();
    std::exception_ptr error;
    QString token;
    try {
        token = co_await bounded(m_controller->getIdToken());
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) {
        options.headers.set(m_headerName, m_scheme + token);
        co_return RequestStep::next(std::move(options));
    }
    // No session: the request is never sent; the failure still visits every
    // error step because of its kind.
    if (isAuthException(error))
        co_return RequestStep::reject(HttpFailure(HttpFailureKind::cancelled, std::move(options), std::nullopt, {}, error));
    // The session could not answer (no connection, a hang): a network failure.
    co_return RequestStep::reject(HttpFailure(HttpFailureKind::connectionError, std::move(options), std::nullopt,
                                              describeError(error), error));
}

QCoro::Task<ErrorStep> JwtInterceptor::onError(HttpFailure failure, HttpClient &)
{
    // The turn is a local and lasts through the replay too, so the next failure is looked at only
    // after this one is settled.
    const SerialQueue::Turn turn = co_await m_failures.acquire();
    // A failure without a status compares unequal to 401 as well and is passed on.
    if (failure.statusCode() != 401)
        co_return ErrorStep::next(std::move(failure));
    co_return co_await renewAndReplay(std::move(failure));
}

QCoro::Task<ErrorStep> JwtInterceptor::renewAndReplay(HttpFailure failure)
{
    // The header as sent shows whether the token has changed since. Say two requests left with
    // "Bearer A" and both got a 401. The first finds A still current, renews to B and replays. The
    // second then gets B from getIdToken, sees that "Bearer B" differs from "Bearer A" and replays
    // without renewing.
    const QString sent = failure.request().headers.value(m_headerName).value_or(QString());
    QString header;
    std::exception_ptr error;
    try {
        header = m_scheme + co_await bounded(m_controller->getIdToken());
        // Unchanged since the request left: renew. Otherwise another request
        // already renewed it.
        if (header == sent)
            header = m_scheme + co_await bounded(m_controller->forceRefresh());
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch block, and signing out has
        // to be awaited.
        error = std::current_exception();
    }

    if (error && isUnreachableFailure(error)) {
        // The identity provider could not be reached: keep the session and
        // fail this call as a network failure.
        co_return ErrorStep::reject(HttpFailure(HttpFailureKind::connectionError, failure.request(), std::nullopt,
                                                describeError(error), error));
    }
    // Any other error counts as a refusal and ends the session. The caller gets the original 401,
    // even when the sign-out itself fails, which is only reported.
    if (error) {
        try {
            co_await withTimeout(m_controller->forceLogout(), sessionWaitMs, m_timers);
        } catch (...) {
            reportError(std::current_exception(), u"force logout"_s);
        }
        co_return ErrorStep::reject(std::move(failure));
    }

    // A copy, because `failure` is still needed as the result if the replay brings no answer.
    RequestOptions replay = failure.request();
    replay.headers.set(m_headerName, header);
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> replayFailure;
    try {
        response.emplace(co_await m_replayClient->send(std::move(replay)));
    } catch (const HttpFailure &again) {
        replayFailure.emplace(again);
    } catch (...) {
    }
    if (response)
        co_return ErrorStep::resolve(std::move(*response));
    // An answer to the replay, say a 500, replaces the 401 and goes on to the next error step.
    // Without one, the original 401 stands.
    if (replayFailure && replayFailure->response())
        co_return ErrorStep::next(std::move(*replayFailure));
    co_return ErrorStep::reject(std::move(failure));
}

} // namespace korvo
