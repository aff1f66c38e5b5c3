/*
 * Holds what comes back after a report is sent: a receipt, a later status, or a failure. The first
 * two convert to and from JSON with lenient field readers. reportSubmitFailure() turns an HTTP
 * failure into a ReportSubmitFailure, which carries the mapped cause, the status code, whether the
 * failure is terminal, and the server's own explanation when it gave one.
 */
#include "features/field_report/data/reportanswers.h"

#include "core/network/maphttpexception.h"
#include "features/field_report/data/reportjson.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace rj = reportjson;

QByteArray ReportReceipt::toJson() const
{
    return rj::ObjectWriter()
        .text(u"reportId", reportId)
        .integer(u"taskNumber", taskNumber)
        .text(u"humanId", humanId)
        .flag(u"slackPosted", slackPosted)
        .flag(u"duplicate", duplicate)
        .text();
}

ReportReceipt ReportReceipt::fromJson(const QJsonObject &o)
{
    ReportReceipt r;
    r.reportId = rj::textOrEmpty(o.value(u"reportId"));
    r.taskNumber = rj::integer(o.value(u"taskNumber"));
    r.humanId = rj::textOrNull(o.value(u"humanId"));
    r.slackPosted = rj::flag(o.value(u"slackPosted"));
    r.duplicate = rj::flag(o.value(u"duplicate"));
    return r;
}

QByteArray ReportStatus::toJson() const
{
    return rj::ObjectWriter()
        .text(u"reportId", reportId)
        .text(u"humanId", humanId)
        .integer(u"taskNumber", taskNumber)
        .text(u"category", wireName(category))
        .text(u"message", message)
        .text(u"statusName", statusName)
        .text(u"statusCategory", statusCategory)
        .text(u"createdAt", rj::isoUtc(createdAt))
        .text();
}

ReportStatus ReportStatus::fromJson(const QJsonObject &o)
{
    ReportStatus s;
    s.reportId = rj::textOrEmpty(o.value(u"reportId"));
    s.humanId = rj::textOrNull(o.value(u"humanId"));
    s.taskNumber = rj::integer(o.value(u"taskNumber"));
    s.category = reportCategoryFromWire(rj::textOrNull(o.value(u"category")));
    s.message = rj::textOrEmpty(o.value(u"message"));
    s.statusName = rj::textOrNull(o.value(u"statusName"));
    s.statusCategory = rj::textOrNull(o.value(u"statusCategory"));
    // Only the UTC time is kept; extra microseconds in the answer are dropped.
    s.createdAt = rj::isoOrEpoch(o.value(u"createdAt")).utc;
    return s;
}

// m_what is built from toString(), which reads the other four members. Members are initialised in
// the order the class declares them, so m_what must stay declared after those.
ReportSubmitFailure::ReportSubmitFailure(std::shared_ptr<const AppException> cause, std::optional<int> statusCode,
                                         bool terminal, std::optional<QString> detail)
    : m_cause(std::move(cause))
    , m_statusCode(statusCode)
    , m_terminal(terminal)
    , m_detail(std::move(detail))
    , m_what(toString().toUtf8())
{
}

// The server's detail wins over the mapped cause, even when it is an empty string, since only its
// presence is tested.
QString ReportSubmitFailure::explanation() const
{
    if (m_detail)
        return *m_detail;
    return m_cause ? m_cause->message() : QString();
}

// For example, status 422 with the detail "Too long" gives "ReportSubmitFailure(422, terminal:
// true, Too long)"; without a status the number reads "null".
QString ReportSubmitFailure::toString() const
{
    const QString status = m_statusCode ? QString::number(*m_statusCode) : u"null"_s;
    return u"ReportSubmitFailure("_s + status + u", terminal: "_s + (m_terminal ? u"true"_s : u"false"_s) + u", "_s
        + explanation() + u')';
}

ReportSubmitFailure reportSubmitFailure(const HttpFailure &failure)
{
    const std::optional<int> status = failure.response() ? failure.statusCode() : std::nullopt;
    // Stays empty when there is no response or its data is not an object, so the lookups below
    // find nothing instead of failing.
    QJsonObject body;
    if (failure.response() && failure.response()->data.isObject())
        body = failure.response()->data.toObject();
    bool terminal = rj::flag(body.value(u"terminal"));
    // A terminal flag set by the server stands for any status, even 503. Otherwise the status
    // decides: 422 is terminal, while 401, 408, 429 and 503 are not. A flag of false does not
    // overrule this, so a 404 is still terminal.
    if (!terminal && status)
        terminal = *status >= 400 && *status <= 499 && *status != 401 && *status != 408 && *status != 429;
    const QJsonValue detail = body.value(u"detail");
    // A detail that is not a string, such as a list of errors, is passed as none, and
    // explanation() then uses the cause's message.
    return ReportSubmitFailure(mapHttpException(failure), status, terminal,
                               detail.isString() ? std::optional<QString>(detail.toString()) : std::nullopt);
}

} // namespace korvo
