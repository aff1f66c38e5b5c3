/*
 * Turns a failed HTTP call into a StepUpException. stepUpFailure takes the answer's body, looks
 * for the challenge fields first in a nested "detail" object and then at the top level, and adds
 * the mapped transport failure as the cause. Missing or malformed fields become empty optionals
 * rather than further errors.
 */
#include "features/stepup/data/stepupexception.h"

#include "core/network/errorbody.h"
#include "core/network/maphttpexception.h"

#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

// The value under `key` in the detail object, else in the body; null counts as absent.
QJsonValue lookUp(const std::optional<QJsonObject> &detail, const std::optional<QJsonObject> &body,
                  const QString &key)
{
    // A null in the detail object does not hide the body: detail attempts_left null with body
    // attempts_left 2 gives 2.
    if (detail) {
        const QJsonValue value = detail->value(key);
        if (!value.isNull() && !value.isUndefined())
            return value;
    }
    if (body) {
        const QJsonValue value = body->value(key);
        if (!value.isNull() && !value.isUndefined())
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

// A number truncated toward zero into an int; none for anything else.
std::optional<int> truncatedInt(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    // Clamped before the cast, since converting an out-of-range double to int is undefined. 2.9
    // gives 2, -2.9 gives -2 and 1e12 gives the largest int.
    const double t = std::clamp(std::trunc(d), double(std::numeric_limits<int>::min()),
                                double(std::numeric_limits<int>::max()));
    return static_cast<int>(t);
}

} // namespace

// m_what is built by toString(), which reads the other members, so it must stay the last one
// declared. Building it here lets what() return a pointer without allocating.
StepUpException::StepUpException(std::shared_ptr<const AppException> cause, std::optional<int> status,
                                 std::optional<QString> code, std::optional<QString> detail,
                                 std::optional<int> attemptsLeft, std::optional<std::chrono::seconds> retryAfter)
    : m_cause(std::move(cause))
    , m_status(status)
    , m_code(std::move(code))
    , m_detail(std::move(detail))
    , m_attemptsLeft(attemptsLeft)
    , m_retryAfter(retryAfter)
    , m_what(toString().toUtf8())
{
}

QString StepUpException::toString() const
{
    const QString status = m_status ? QString::number(*m_status) : u"null"_s;
    const QString code = m_code.value_or(u"-"_s);
    // A detail that is present wins even when empty; the cause's message serves only when there is
    // none.
    const QString detail = m_detail ? *m_detail : (m_cause ? m_cause->message() : QString());
    return u"StepUpException("_s + status + u", "_s + code + u": "_s + detail + u')';
}

StepUpException stepUpFailure(const HttpFailure &failure)
{
    // Without a response this is a JSON null, so both objects stay empty and every lookup finds
    // nothing.
    const QJsonValue data = failure.response() ? failure.response()->data : QJsonValue();
    std::optional<QJsonObject> body;
    std::optional<QJsonObject> detail;
    if (data.isObject()) {
        body = data.toObject();
        const QJsonValue nested = body->value(u"detail"_s);
        if (nested.isObject())
            detail = nested.toObject();
    }

    const QJsonValue attempts = lookUp(detail, body, u"attempts_left"_s);
    QJsonValue wait = lookUp(detail, body, u"retry_after_s"_s);
    // The second key is tried only when the first is absent or null. A retry_after_s of the wrong
    // type still blocks it and gives no wait.
    if (wait.isUndefined())
        wait = lookUp(detail, body, u"resend_after_s"_s);

    std::optional<std::chrono::seconds> retryAfter;
    if (const auto seconds = truncatedInt(wait))
        retryAfter = std::chrono::seconds(*seconds);

    return StepUpException(mapHttpException(failure), failure.statusCode(), tolvanErrorCode(data),
                           tolvanErrorDetail(data), truncatedInt(attempts), retryAfter);
}

} // namespace korvo
