/*
 * Passes successful and failed HTTP exchanges alike through inspect, which looks for a denial in
 * the status code and body and reports it to the callback. Each hook then hands its response or
 * failure on to the next step.
 */
#include "features/beta_access/data/betaaccessinterceptor.h"

#include "core/network/clients/clientsteps.h"

namespace korvo {

BetaAccessInterceptor::BetaAccessInterceptor(Callback onDenial)
    : Interceptor(ResponsePhase | ErrorPhase)
    , m_onDenial(std::move(onDenial))
{
}

void BetaAccessInterceptor::inspect(const HttpResponse &response) const
{
    if (!m_onDenial)
        return;
    if (const auto denial = parseBetaAccessDenial(response.statusCode, response.data))
        m_onDenial(*denial);
}

QCoro::Task<ResponseStep> BetaAccessInterceptor::onResponse(HttpResponse response)
{
    // Must come before the move, which gives the response's content away.
    inspect(response);
    co_return ResponseStep::next(std::move(response));
}

QCoro::Task<ErrorStep> BetaAccessInterceptor::onError(HttpFailure failure, HttpClient &)
{
    // A failure without a response has no status or body to parse.
    if (failure.response())
        inspect(*failure.response());
    co_return ErrorStep::next(std::move(failure));
}

std::shared_ptr<Interceptor> betaAccessInterceptorFor(const Ref &ref)
{
    return std::make_shared<BetaAccessInterceptor>([ref](const BetaAccessDenial &denial) {
        if (ref.mounted())
            ref.read(betaAccessDenialProvider.notifier()).deny(denial);
    });
}

Override betaAccessStepOverride()
{
    return overrideWith(betaAccessStepProvider, [](Ref &ref) { return betaAccessInterceptorFor(ref); });
}

} // namespace korvo
