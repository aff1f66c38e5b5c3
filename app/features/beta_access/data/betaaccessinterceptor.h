#pragma once
// Watches every answer of an HTTP client for a beta-access denial and hands
// it to a callback; it never changes, blocks or retries anything.

#include "core/kernel/providers.h"
#include "core/network/interceptor.h"
#include "domain/session/betaaccessdenial.h"

#include <functional>
#include <memory>

namespace korvo {

class BetaAccessInterceptor final : public Interceptor {
public:
    using Callback = std::function<void(const BetaAccessDenial &)>;
    explicit BetaAccessInterceptor(Callback onDenial);

    QCoro::Task<ResponseStep> onResponse(HttpResponse response) override;
    QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &client) override;

private:
    void inspect(const HttpResponse &response) const;
    Callback m_onDenial;
};

// Records denials with BetaAccessDenialNotifier::deny while the provider that
// `ref` builds is alive; a client kept after that records nothing.
[[nodiscard]] std::shared_ptr<Interceptor> betaAccessInterceptorFor(const Ref &ref);

// The shared clients' beta-access step (betaAccessStepProvider), installed at start-up.
[[nodiscard]] Override betaAccessStepOverride();

} // namespace korvo
