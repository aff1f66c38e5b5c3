/*
 * Builds the exception that notify requests fail with and decides what it shows. One maker reads
 * the error body of a failed HTTP call, the other describes a write whose answer could not be
 * read. Both pass through the same constructor, which also fixes the text for what(), so a caller
 * can treat the two alike and tell them apart by code.
 */
#include "data/notify/notifyexception.h"

#include "core/json/lenientjson.h"
#include "core/network/httpfailure.h"
#include "core/network/maphttpexception.h"
#include "data/notify/notifymodels.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {

// m_what must stay the last declared member: members are initialised in declaration order, and
// toString() reads the status, code, message and error. Storing the bytes also gives what() a
// pointer that lives as long as the exception.
NotifyException::NotifyException(std::shared_ptr<const AppException> error, std::optional<int> status,
                                 std::optional<QString> code, std::optional<QString> message,
                                 std::optional<int> attemptsRemaining, std::optional<int> retryAfter,
                                 std::optional<QDateTime> cooldownEndsAt)
    : m_error(std::move(error))
    , m_status(status)
    , m_code(std::move(code))
    , m_message(std::move(message))
    , m_attemptsRemaining(attemptsRemaining)
    , m_retryAfter(retryAfter)
    , m_cooldownEndsAt(std::move(cooldownEndsAt))
    , m_what(toString().toUtf8())
{
}

QString NotifyException::text() const
{
    // A message of spaces only counts as missing and falls through to the mapped failure; without
    // that either, the text is empty.
    if (m_message) {
        const QString trimmed = m_message->trimmed();
        if (!trimmed.isEmpty())
            return trimmed;
    }
    return m_error ? m_error->message() : QString();
}

bool NotifyException::isIdentityFailure() const
{
    // An absent code equals none of these, so it gives false.
    return m_code == u"not_provisioned"_s || m_code == u"identity_ambiguous"_s || m_code == u"identity_unresolved"_s;
}

QString NotifyException::toString() const
{
    // Status 429 without a code and with the text "Wait" reads "NotifyException(429, -: Wait)".
    const QString status = m_status ? QString::number(*m_status) : u"null"_s;
    return u"NotifyException("_s + status + u", "_s + m_code.value_or(u"-"_s) + u": "_s + text() + u')';
}

NotifyException notifyFailure(const HttpFailure &failure)
{
    // No response gives a null body, which skips the reading below and leaves just the mapped
    // failure.
    const QJsonValue body = failure.response() ? failure.response()->data : QJsonValue();
    std::optional<QString> code;
    std::optional<QString> message;
    std::optional<int> attempts;
    std::optional<int> retryAfter;
    std::optional<QDateTime> cooldown;
    if (body.isObject()) {
        const QJsonValue detail = body.toObject().value(u"detail"_s);
        if (detail.isObject()) {
            const QJsonObject fields = detail.toObject();
            code = jsonNonBlankText(fields.value(u"code"_s));
            message = jsonNonBlankText(fields.value(u"message"_s));
            attempts = jsonClampedInt(fields.value(u"attemptsRemaining"_s));
            retryAfter = jsonClampedInt(fields.value(u"retryAfter"_s));
            cooldown = notifyTime(fields.value(u"cooldownEndsAt"_s));
        } else if (detail.isString()) {
            message = jsonNonBlankText(detail);
        }
    }
    return NotifyException(mapHttpException(failure), failure.statusCode(), std::move(code), std::move(message),
                           attempts, retryAfter, std::move(cooldown));
}

NotifyException notifyReadBackFailure()
{
    // No status is set, since this does not stand for a failed HTTP call.
    return NotifyException(std::make_shared<ApiException>(u"Unreadable response"_s), std::nullopt,
                           notifyReadBackFailedCode,
                           u"Your change may have been saved, but we could not read the result. Reload this "
                           u"screen before trying again."_s,
                           std::nullopt, std::nullopt, std::nullopt);
}

} // namespace korvo
