/*
 * Supplies the pass-through steps: each moves its argument into a next step, so a subclass
 * overrides just the phases it works in and the others leave the call unchanged.
 */
#include "core/network/interceptor.h"

namespace korvo {

Interceptor::Interceptor(unsigned phases)
    : m_phases(phases)
{
}

Interceptor::~Interceptor() = default;

QCoro::Task<RequestStep> Interceptor::onRequest(RequestOptions options)
{
    co_return RequestStep::next(std::move(options));
}

QCoro::Task<ResponseStep> Interceptor::onResponse(HttpResponse response)
{
    co_return ResponseStep::next(std::move(response));
}

QCoro::Task<ErrorStep> Interceptor::onError(HttpFailure failure, HttpClient &)
{
    co_return ErrorStep::next(std::move(failure));
}

} // namespace korvo
