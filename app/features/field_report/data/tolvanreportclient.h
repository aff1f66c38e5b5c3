#pragma once
// The backend's field-report endpoints: file one report (POST /me/reports)
// and list the user's recent ones (GET /me/reports?limit=20). Both are sent
// exactly once: a report is re-sent by the outbox, never by the transport.
// Every HTTP failure is thrown as a ReportSubmitFailure.

#include "core/network/httpclient.h"
#include "features/field_report/data/fieldreport.h"
#include "features/field_report/data/reportanswers.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace korvo {

class TolvanReportClient {
public:
    explicit TolvanReportClient(std::shared_ptr<HttpClient> http);
    virtual ~TolvanReportClient() = default;

    // The body is the report's JSON with its picture.
    virtual QCoro::Task<ReportReceipt> submit(FieldReport report);
    // A list element that is not an object fails the call (FormatError).
    virtual QCoro::Task<QList<ReportStatus>> listMine();

private:
    // A request to /me/reports with `options`, its failure as a ReportSubmitFailure.
    QCoro::Task<QJsonValue> call(RequestOptions options);

    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
