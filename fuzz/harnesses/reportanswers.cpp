// The backend's field-report answers read from the same bytes: the receipt,
// the list of the user's reports, and the refusal body of a failed call. What
// reads is written back and read again unchanged; a refusal is final exactly
// by its rules.
#include "harness.h"

#include "core/network/httpfailure.h"
#include "features/field_report/data/reportanswers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace korvo::fuzz {

int reportAnswers(const uint8_t *data, size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes(data, size));
    const QJsonObject object = document.object();

    const ReportReceipt receipt = ReportReceipt::fromJson(object);
    require(ReportReceipt::fromJson(QJsonDocument::fromJson(receipt.toJson()).object()) == receipt,
            "a receipt changed when written again");
    const QJsonArray list = document.isArray() ? document.array() : QJsonArray{object};
    for (const QJsonValue &item : list) {
        if (!item.isObject())
            continue;
        const ReportStatus status = ReportStatus::fromJson(item.toObject());
        require(status.createdAt.isValid() && status.createdAt.timeSpec() == Qt::UTC, "a status time not in UTC");
        require(ReportStatus::fromJson(QJsonDocument::fromJson(status.toJson()).object()) == status,
                "a listed report changed when written again");
    }

    for (const int code : {400, 401, 403, 408, 429, 500}) {
        HttpResponse response;
        response.statusCode = code;
        response.data = document.isArray() ? QJsonValue(document.array()) : QJsonValue(object);
        const ReportSubmitFailure failure =
            reportSubmitFailure(HttpFailure(HttpFailureKind::badResponse, RequestOptions(), response));
        const bool byStatus = code >= 400 && code <= 499 && code != 401 && code != 408 && code != 429;
        const bool saysFinal = document.isObject() && object.value(u"terminal") == QJsonValue(true);
        require(failure.terminal() == (byStatus || saysFinal), "a refusal final against its rules");
        require(failure.statusCode() == code, "a refusal lost its status");
        require(failure.toString().startsWith(u"ReportSubmitFailure("), "a refusal's text form");
    }
    return 0;
}

} // namespace korvo::fuzz
