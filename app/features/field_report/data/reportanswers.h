#pragma once
// What the backend answers about field reports: the receipt of a filed
// report, the user's filed reports, and a refused or failed call.

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"
#include "features/field_report/data/fieldreport.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace korvo {

struct ReportReceipt {
    QString reportId;
    std::optional<qint64> taskNumber;
    std::optional<QString> humanId;
    bool slackPosted = false;
    bool duplicate = false; // the backend already had this report

    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static ReportReceipt fromJson(const QJsonObject &object);
    bool operator==(const ReportReceipt &) const = default;
};

struct ReportStatus {
    QString reportId;
    std::optional<QString> humanId;
    std::optional<qint64> taskNumber;
    ReportCategory category = ReportCategory::other;
    QString message;
    std::optional<QString> statusName;
    std::optional<QString> statusCategory; // "done", "in_progress", "cancelled", ...
    QDateTime createdAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

    [[nodiscard]] QByteArray toJson() const;
    [[nodiscard]] static ReportStatus fromJson(const QJsonObject &object);
    bool operator==(const ReportStatus &) const = default;
};

// A failed report call. Terminal: sending the same report again cannot help.
class ReportSubmitFailure : public std::exception {
public:
    ReportSubmitFailure(std::shared_ptr<const AppException> cause, std::optional<int> statusCode, bool terminal,
                        std::optional<QString> detail);

    [[nodiscard]] const std::shared_ptr<const AppException> &cause() const { return m_cause; }
    [[nodiscard]] std::optional<int> statusCode() const { return m_statusCode; }
    [[nodiscard]] bool terminal() const { return m_terminal; }
    [[nodiscard]] const std::optional<QString> &detail() const { return m_detail; }
    // The backend's explanation, else the cause's message.
    [[nodiscard]] QString explanation() const;

    // "ReportSubmitFailure(<status or null>, terminal: <true|false>, <explanation>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    std::shared_ptr<const AppException> m_cause;
    std::optional<int> m_statusCode;
    bool m_terminal = false;
    std::optional<QString> m_detail;
    QByteArray m_what;
};

// The ReportSubmitFailure of a failed HTTP call: terminal when the body says
// "terminal": true, or for a 4xx other than 401, 408 and 429.
[[nodiscard]] ReportSubmitFailure reportSubmitFailure(const HttpFailure &failure);

// A report that could neither be sent nor saved.
class ReportNotQueued : public std::exception {
public:
    [[nodiscard]] static QString text() { return QStringLiteral("the report could not be sent or saved"); }
    [[nodiscard]] const char *what() const noexcept override { return "the report could not be sent or saved"; }
};

} // namespace korvo
