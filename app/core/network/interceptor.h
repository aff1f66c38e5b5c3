#pragma once
// One link of an HTTP client's interceptor chain. Requests visit the request
// steps in chain order, answers the response steps, failures the error steps.
// Each step passes on (next), resolves with an answer (the rest is skipped
// and the caller gets it as a success) or rejects with a failure (the rest is
// skipped; a cancelled failure is still offered to every later error step).
// An error step that sent the request again through the same client ends
// the call with that send's failure (finish): the later steps have seen it.

#include "core/network/httpfailure.h"
#include "core/network/httpresponse.h"
#include "core/network/requestoptions.h"

#include <QCoroTask>

#include <concepts>
#include <optional>

namespace korvo {

class HttpClient;

enum class StepAction { next, resolve, reject, finish };

template<typename T>
class Step {
public:
    [[nodiscard]] static Step next(T value)
    {
        Step s(StepAction::next);
        s.m_value.emplace(std::move(value));
        return s;
    }
    [[nodiscard]] static Step resolve(HttpResponse response)
    {
        Step s(StepAction::resolve);
        s.m_response.emplace(std::move(response));
        return s;
    }
    [[nodiscard]] static Step reject(HttpFailure failure)
    {
        Step s(StepAction::reject);
        s.m_failure.emplace(std::move(failure));
        return s;
    }
    // A failure that has already been through the rest of this chain: the
    // caller gets it and no later step sees it again, whatever its kind.
    [[nodiscard]] static Step finish(HttpFailure failure)
        requires std::same_as<T, HttpFailure>
    {
        Step s(StepAction::finish);
        s.m_failure.emplace(std::move(failure));
        return s;
    }

    [[nodiscard]] StepAction action() const { return m_action; }
    // Each holds a value only for its own action.
    [[nodiscard]] T &value() { return *m_value; }
    [[nodiscard]] HttpResponse &response() { return *m_response; }
    [[nodiscard]] HttpFailure &failure() { return *m_failure; }

private:
    explicit Step(StepAction action)
        : m_action(action)
    {
    }
    StepAction m_action;
    std::optional<T> m_value;
    std::optional<HttpResponse> m_response;
    std::optional<HttpFailure> m_failure;
};

using RequestStep = Step<RequestOptions>;
using ResponseStep = Step<HttpResponse>;
using ErrorStep = Step<HttpFailure>;

class Interceptor {
public:
    // The phases a subclass takes part in; the chain skips the others.
    enum Phase : unsigned { RequestPhase = 1, ResponsePhase = 2, ErrorPhase = 4, AllPhases = 7 };

    explicit Interceptor(unsigned phases = AllPhases);
    virtual ~Interceptor();
    Interceptor(const Interceptor &) = delete;
    Interceptor &operator=(const Interceptor &) = delete;

    [[nodiscard]] bool handles(Phase phase) const { return (m_phases & phase) != 0; }

    // Each passes on unchanged unless overridden.
    virtual QCoro::Task<RequestStep> onRequest(RequestOptions options);
    virtual QCoro::Task<ResponseStep> onResponse(HttpResponse response);
    // `client` is the client whose chain this is (to send again through it).
    virtual QCoro::Task<ErrorStep> onError(HttpFailure failure, HttpClient &client);

private:
    unsigned m_phases;
};

} // namespace korvo
