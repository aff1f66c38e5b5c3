/*
 * Turns each request, answer and failure passing through the chain into a short text, adds it to
 * the shared log under that phase's key, and hands the value on unchanged. The three text builders
 * are static and need no log, while `write` is the one place that touches it. Without a log the
 * steps still pass everything on.
 */
#include "core/network/leanloghttplogger.h"

#include "core/log/applog.h"
#include "core/log/secretscrubber.h"
#include "core/network/jsontext.h"
#include "core/network/redaction.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

const QString requestKey = u"http-request"_s;
const QString responseKey = u"http-response"_s;
const QString errorKey = u"http-error"_s;

// The first line shared by all three entries, such as "[GET] " followed by the masked address.
QString firstLine(const RequestOptions &request)
{
    return u'[' + QString::fromLatin1(request.method.toUpper()) + u"] "_s + maskedAddress(request);
}

} // namespace

LeanLogHttpLogger::LeanLogHttpLogger(std::shared_ptr<AppLog> log)
    : m_log(std::move(log))
{
    // The log may be null; `write` makes the same check before each entry.
    if (m_log) {
        for (const QString &key : {requestKey, responseKey, errorKey})
            m_log->registerKey(key);
    }
}

QString LeanLogHttpLogger::requestText(const RequestOptions &request) { return firstLine(request); }

QString LeanLogHttpLogger::responseText(const HttpResponse &response)
{
    QString text = firstLine(response.request) + u"\nStatus: "_s + QString::number(response.statusCode);
    if (!response.statusMessage.isEmpty())
        text += u"\nMessage: "_s + response.statusMessage;
    return text;
}

// Adds a line only for what the failure carries, so one without an answer has no data or header
// lines. The message is free text that may quote an address or a credential, hence the scrubbing.
QString LeanLogHttpLogger::errorText(const HttpFailure &failure)
{
    QString text = firstLine(failure.request());
    const auto &response = failure.response();
    if (const auto status = failure.statusCode())
        text += u"\nStatus: "_s + QString::number(*status);
    if (!failure.message().isEmpty())
        text += u"\nMessage: "_s + scrubSecrets(failure.message());
    if (response && !response->data.isNull() && !response->data.isUndefined())
        text += u"\nData: "_s + cutText(indentedJson(response->data), bodyLimit);
    if (response && !response->headers.isEmpty())
        text += u"\nHeaders: "_s + indentedJson(maskedHeaderMap(response->headers));
    return text;
}

// Takes a function rather than finished text, so nothing is formatted when there is no log, and an
// exception thrown while formatting is swallowed along with one from the log itself.
void LeanLogHttpLogger::write(const QString &key, bool error, const std::function<QString()> &text) const
{
    if (!m_log)
        return;
    // Logging never fails or changes a call.
    try {
        LogRecord record;
        record.level = error ? LogLevel::Error : LogLevel::Debug;
        record.key = key;
        record.message = text();
        m_log->add(std::move(record));
    } catch (...) {
    }
}

QCoro::Task<RequestStep> LeanLogHttpLogger::onRequest(RequestOptions options)
{
    // Must come before the move below: the lambda reads `options` by reference, and `write` runs
    // it before returning.
    write(requestKey, false, [&] { return requestText(options); });
    co_return RequestStep::next(std::move(options));
}

QCoro::Task<ResponseStep> LeanLogHttpLogger::onResponse(HttpResponse response)
{
    write(responseKey, false, [&] { return responseText(response); });
    co_return ResponseStep::next(std::move(response));
}

QCoro::Task<ErrorStep> LeanLogHttpLogger::onError(HttpFailure failure, HttpClient &)
{
    write(errorKey, true, [&] { return errorText(failure); });
    co_return ErrorStep::next(std::move(failure));
}

} // namespace korvo
