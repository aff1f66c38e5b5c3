#include "features/field_report/data/tolvanreportclient.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace korvo {

TolvanReportClient::TolvanReportClient(std::shared_ptr<HttpClient> http)
    : m_http(std::move(http))
{
}

QCoro::Task<ReportReceipt> TolvanReportClient::submit(FieldReport report)
{
    RequestOptions options;
    options.method = "POST";
    options.path = u"/me/reports"_s;
    options.body = report.toJson();
    options.headers.set(u"Content-Type"_s, u"application/json"_s);
    options.retry = HttpRetry::off;
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw reportSubmitFailure(failure);
    }
    co_return ReportReceipt::fromJson(response.data.toObject());
}

QCoro::Task<QList<ReportStatus>> TolvanReportClient::listMine()
{
    RequestOptions options;
    options.path = u"/me/reports"_s;
    options.queryParameters = {{u"limit"_s, u"20"_s}};
    options.retry = HttpRetry::off;
    const std::shared_ptr<HttpClient> http = m_http;
    HttpResponse response;
    try {
        response = co_await http->send(std::move(options));
    } catch (const HttpFailure &failure) {
        throw reportSubmitFailure(failure);
    }
    QList<ReportStatus> out;
    if (response.data.isNull() || response.data.isUndefined())
        co_return out;
    if (!response.data.isArray())
        throw FormatError("The list of reports is not a list");
    const QJsonArray list = response.data.toArray();
    for (const QJsonValue &item : list) {
        if (!item.isObject())
            throw FormatError("A listed report is not an object");
        out.append(ReportStatus::fromJson(item.toObject()));
    }
    co_return out;
}

} // namespace korvo
