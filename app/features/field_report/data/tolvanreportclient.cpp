/*
 * Files a report and lists the user's reports over HTTP. Both requests go through call(), which
 * sets the shared path, turns retries off and translates HTTP failures; submit() and listMine()
 * only fill in their own options and decode the returned body.
 */
#include "features/field_report/data/tolvanreportclient.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

TolvanReportClient::TolvanReportClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QCoro::Task<QJsonValue> TolvanReportClient::call(RequestOptions options)
{
    options.path = u"/me/reports"_s;
    // A report is sent again by the outbox, never by the transport.
    options.retry = HttpRetry::off;
    // Keeps the client alive while the request runs.
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        // Only an HttpFailure is translated; another exception reaches the caller unchanged.
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw reportSubmitFailure(failure);
    }
    co_return response.data;
}

QCoro::Task<ReportReceipt> TolvanReportClient::submit(FieldReport report)
{
    RequestOptions options;
    options.method = "POST";
    options.body = report.toJson();
    options.headers.set(u"Content-Type"_s, u"application/json"_s);
    const QJsonValue body = co_await call(std::move(options));
    // toObject() gives an empty object for a body of another shape, so a successful call still
    // ends with a receipt, read from no fields.
    co_return ReportReceipt::fromJson(body.toObject());
}

QCoro::Task<QList<ReportStatus>> TolvanReportClient::listMine()
{
    RequestOptions options;
    options.queryParameters = {{u"limit"_s, u"20"_s}};
    const QJsonValue body = co_await call(std::move(options));
    QList<ReportStatus> out;
    // An empty answer counts as no reports; other bodies that are not a list fail the call.
    if (body.isNull() || body.isUndefined())
        co_return out;
    if (!body.isArray())
        throw FormatError("The list of reports is not a list");
    const QJsonArray list = body.toArray();
    for (const QJsonValue &item : list) {
        if (!item.isObject())
            throw FormatError("A listed report is not an object");
        out.append(ReportStatus::fromJson(item.toObject()));
    }
    co_return out;
}

} // namespace korvo
