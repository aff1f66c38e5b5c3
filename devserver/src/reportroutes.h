#pragma once
// Field reports on the dev backend, kept in memory per user:
// - POST /me/reports (the report's JSON): 200 {reportId, taskNumber,
//   humanId, slackPosted, duplicate}; a report id the user filed before
//   answers its first receipt with "duplicate": true and is not kept twice;
//   a body without a "reportId" text: 400 {"detail", "terminal": true}.
//   Each report prints a line.
// - GET /me/reports?limit=20: the user's reports, newest first, as
//   {reportId, humanId, taskNumber, category, message, statusName,
//   statusCategory, createdAt}; limit 1 to 100 (20 when absent).
// - POST /dev/reports/refuse {"status": n, "terminal": bool, "detail": text}
//   (loopback with the dev folder's token in "X-Dev-Token", else 403): the
//   next reports are answered with that status and body until a body
//   without a status (or status 0) turns it off; for walking the outbox.
// Without a valid ID token: 401.

#include "core/kernel/clock.h"

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

namespace korvo::dev {

class IdentityServer;

class ReportRoutes {
public:
    using Printer = std::function<void(const QString &line)>;
    // `identity` and `clock` must outlive the server's routes.
    ReportRoutes(QHttpServer &server, IdentityServer &identity, QByteArray devToken, Printer print,
                 Clock &clock = defaultClock());

private:
    struct Refusal {
        int status = 0;
        QJsonObject body;
    };
    struct Filed {
        QJsonObject status; // as the list answers it
        QJsonObject receipt;
    };

    IdentityServer &m_identity;
    QByteArray m_devToken;
    Printer m_print;
    Clock &m_clock;
    QHash<QString, QList<Filed>> m_reports; // by the user's e-mail, oldest first
    std::optional<Refusal> m_refusal;
    int m_nextTask = 101;
};

} // namespace korvo::dev
