/*
 * Packs a failed HTTP call into one throwable value. scenarioFailure gathers the parts, and the
 * constructor renders them to UTF-8 once, so what() can return a pointer that lives as long as the
 * exception.
 */
#include "features/site_ops/data/scenarioexception.h"

#include "core/network/maphttpexception.h"
#include "features/site_ops/data/scenariomodels.h"

using namespace Qt::StringLiterals;

namespace korvo {

// toString() reads the other three members, so m_what must stay declared last: members are
// initialised in declaration order.
ScenarioException::ScenarioException(std::shared_ptr<const AppException> failure, std::optional<int> status,
                                     std::optional<QString> detail)
    : m_failure(std::move(failure))
    , m_status(status)
    , m_detail(std::move(detail))
    , m_what(toString().toUtf8())
{
}

QString ScenarioException::toString() const
{
    const QString status = m_status ? QString::number(*m_status) : u"null"_s;
    const QString said = m_detail ? *m_detail : (m_failure ? m_failure->message() : QString());
    return u"ScenarioException("_s + status + u", "_s + said + u')';
}

ScenarioException scenarioFailure(const HttpFailure &failure)
{
    std::optional<QString> detail;
    // Without a response the detail stays empty, and toString() uses the mapped failure's message.
    if (failure.response())
        detail = ScenarioFailureBody::fromJson(failure.response()->data).detail;
    return ScenarioException(mapHttpException(failure), failure.statusCode(), std::move(detail));
}

} // namespace korvo
