/*
 * Decides which exception a failed query ends with. batchItemFailure judges one element of a batch
 * answer and queryFailureFromHttp a whole failed request, both in the same order: a timeout first,
 * then a 4xx status as a rejection. What is left becomes an ApiException for an element, but null
 * for a request, whose caller then keeps the original error. Both return the exception instead of
 * throwing it, and share the helpers that read the status, message and waiting time.
 */
#include "data/sitedata/source/queryfailures.h"

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "core/network/jsontext.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

const QString batchPath = u"/ds/batch"_s;
const QString defaultTimeoutMessage = u"This range took too long to load. Try again shortly."_s;

// Whole seconds only; bigger values would overflow once taken as milliseconds.
constexpr qint64 maxRetrySeconds = std::numeric_limits<qint64>::max() / 1000;

// A JSON number with no fraction, as an integer.
std::optional<qint64> integerOf(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 504.0 gives 504 and 504.5 gives nothing. The bound lies just below 2^53, up to which a
    // double holds every integer exactly, and it keeps infinity away from the cast.
    if (std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

QString nonEmptyString(const QJsonValue &value)
{
    // Anything but a string gives an empty text, so callers need only test isEmpty().
    return value.isString() ? value.toString() : QString();
}

bool isQueryTimeout(std::optional<qint64> status, const QJsonValue &error)
{
    // Either sign is enough: status 200 with the error "upstream_timeout" is a timeout too. A
    // missing status never equals 504.
    return status == 504 || (error.isString() && error.toString() == u"upstream_timeout"_s);
}

// A header of whole seconds ("7", " 7 "); an HTTP date or anything else is none.
std::optional<qint64> headerSeconds(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    const QString text = header->trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype start = 0;
    // One sign is let through, but a sign alone is no number. "-5" is accepted here and becomes 0
    // in retryAfterOf.
    if (text.front() == u'+' || text.front() == u'-')
        start = 1;
    if (start == text.size())
        return std::nullopt;
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    // Digits too many for 64 bits make the conversion fail, which counts as no header.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Seconds from the body first (truncated), else from the header, else 30;
// never negative.
std::chrono::seconds retryAfterOf(const QJsonValue &bodySeconds, const std::optional<QString> &header = std::nullopt)
{
    qint64 seconds = 30;
    // A number in the body wins even when it is zero or negative: 7.9 gives 7 and -3 gives 0,
    // whatever the header says.
    if (bodySeconds.isDouble()) {
        const double value = std::trunc(bodySeconds.toDouble());
        // Compared as a double first, because casting a value outside the range of qint64 is
        // undefined.
        seconds = value >= static_cast<double>(maxRetrySeconds) ? maxRetrySeconds
                  : value <= 0                                   ? 0
                                                                 : static_cast<qint64>(value);
    } else if (const auto fromHeader = headerSeconds(header)) {
        seconds = *fromHeader;
    }
    // Needed for the header's value, which has not been limited so far.
    return std::chrono::seconds(std::clamp<qint64>(seconds, 0, maxRetrySeconds));
}

std::exception_ptr timeoutFrom(const QJsonObject &source, const std::optional<QString> &header)
{
    const QString message = nonEmptyString(source.value(u"message"_s));
    // A missing, empty or non-text message is replaced by the default one.
    return std::make_exception_ptr(QueryTimeoutException(message.isEmpty() ? defaultTimeoutMessage : message,
                                                         retryAfterOf(source.value(u"retryAfterSeconds"_s), header)));
}

} // namespace

QString QueryCancelledException::toString() const
{
    return u"QueryCancelledException"_s;
}

const char *QueryCancelledException::what() const noexcept
{
    return "QueryCancelledException";
}

// toString() reads the message and the delay, so m_what has to stay declared after both: members
// are initialised in the order of their declaration.
QueryTimeoutException::QueryTimeoutException(QString message, std::chrono::seconds retryAfter)
    : m_message(std::move(message))
    , m_retryAfter(retryAfter)
    , m_what(toString().toUtf8())
{
}

QString QueryTimeoutException::toString() const
{
    return u"QueryTimeoutException(%1, %2s)"_s.arg(m_message).arg(m_retryAfter.count());
}

QueryRejectedException::QueryRejectedException(int status)
    : m_status(status)
    , m_what(toString().toUtf8())
{
}

QString QueryRejectedException::toString() const
{
    return u"QueryRejectedException(HTTP %1)"_s.arg(m_status);
}

std::exception_ptr batchItemFailure(const QJsonObject &element)
{
    const std::optional<qint64> status = integerOf(element.value(u"status"_s));
    const QJsonValue error = element.value(u"error"_s);
    const QString errorText = nonEmptyString(error);
    // Success means no status or 200, and no error text. A status of 204 without an error goes on
    // and ends as "query failed (HTTP 204)".
    if ((!status || *status == 200) && errorText.isEmpty())
        return nullptr;
    // Comes before the 4xx test, so status 408 with "upstream_timeout" is a timeout and not a
    // rejection. An element has no headers of its own, so the delay comes from its body or the
    // default.
    if (isQueryTimeout(status, error))
        return timeoutFrom(element, std::nullopt);
    if (status && *status >= 400 && *status <= 499)
        return std::make_exception_ptr(QueryRejectedException(static_cast<int>(*status)));
    // Here the status is an integer or the error a non-empty text.
    const QString message = errorText.isEmpty() ? u"query failed (HTTP %1)"_s.arg(*status) : errorText;
    return std::make_exception_ptr(ApiException(message, batchPath));
}

std::exception_ptr queryFailureFromHttp(const HttpFailure &failure)
{
    const std::optional<HttpResponse> &response = failure.response();
    // Without a usable status there is nothing to classify, and the caller keeps its own error.
    if (!response || response->statusCode <= 0)
        return nullptr;
    // Uses the decoded data if it is an object, else tries the raw bytes. If neither gives one,
    // the object stays empty: the status alone decides, and a timeout gets the default message.
    QJsonObject body;
    if (response->data.isObject()) {
        body = response->data.toObject();
    } else if (const auto parsed = parseJson(response->body); parsed && parsed->isObject()) {
        body = parsed->toObject();
    }
    const int status = response->statusCode;
    if (isQueryTimeout(status, body.value(u"error"_s)))
        return timeoutFrom(body, response->headers.value(u"retry-after"_s));
    if (status >= 400 && status <= 499)
        return std::make_exception_ptr(QueryRejectedException(status));
    // A status such as 500 ends here, unless its error text marked it as a timeout.
    return nullptr;
}

} // namespace korvo
