/*
 * Answers three routes from state held in memory: filing a report, listing the caller's own
 * reports, and switching on a refusal that blocks filing. Filing and listing find the user through
 * the claims of the sign-in token and share one list per e-mail, while task numbers come from a
 * single counter across users. The refusal is set through a separate route that asks for the dev
 * token, and it leaves listing untouched.
 */
#include "reportroutes.h"

#include "devalertroutes.h"
#include "identityserver.h"
#include "signinroutes.h"

#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <algorithm>

namespace korvo::dev {
using namespace Qt::StringLiterals;
using Method = QHttpServerRequest::Method;
using Status = QHttpServerResponder::StatusCode;

namespace {

QHttpServerResponse reportDetail(const QString &text, Status status)
{
    return QHttpServerResponse(QJsonObject{{u"detail"_s, text}}, status);
}

} // namespace

ReportRoutes::ReportRoutes(QHttpServer &server, IdentityServer &identity, QByteArray devToken, Printer print,
                           Clock &clock)
    : m_identity(identity)
    , m_devToken(std::move(devToken))
    , m_print(std::move(print))
    , m_clock(clock)
{
    // The handlers capture this, so the object must stay at its address for as long as the server
    // may call them.
    server.route(u"/me/reports"_s, Method::Post, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.callerOf(request);
        if (!claims)
            return reportDetail(u"not_authenticated"_s, Status::Unauthorized);
        // Checked before the body is read, so new and repeated reports are turned away alike and
        // nothing is stored; an id first sent during a refusal still counts as new afterwards.
        if (m_refusal)
            return QHttpServerResponse(m_refusal->body, Status(m_refusal->status));
        // Malformed JSON or a non-object becomes an empty object, which then fails the reportId
        // check.
        const QJsonObject report = QJsonDocument::fromJson(request.body()).object();
        const QString id = report.value(u"reportId"_s).toString();
        if (id.isEmpty())
            return QHttpServerResponse(QJsonObject{{u"detail"_s, u"A report needs a reportId."_s}, {u"terminal"_s, true}},
                                       Status::BadRequest);
        const QString email = claims->value(u"email"_s).toString();
        // Creates an empty list for a first-time user. The reference holds because nothing else is
        // inserted into the hash before the append.
        QList<Filed> &mine = m_reports[email];
        const auto known = std::find_if(mine.begin(), mine.end(), [&](const Filed &f) {
            return f.receipt.value(u"reportId"_s).toString() == id;
        });
        if (known != mine.end()) {
            // The flag is set on a copy, so the stored receipt keeps "duplicate": false.
            QJsonObject again = known->receipt;
            again.insert(u"duplicate"_s, true);
            m_print(u"field report "_s + again.value(u"humanId"_s).toString() + u" from "_s + email
                    + u" again (duplicate)"_s);
            return QHttpServerResponse(again, Status::Ok);
        }
        // Taken after the duplicate check, so a repeat uses up no number: the first new report is
        // FR-101 and the next FR-102, even from another user.
        const int task = m_nextTask++;
        const QString humanId = u"FR-%1"_s.arg(task);
        // The default covers a missing or non-text category; an empty text is kept as it is.
        const QString category = report.value(u"category"_s).toString(u"other"_s);
        const QString message = report.value(u"message"_s).toString();
        const QJsonObject receipt{{u"reportId"_s, id},
                                  {u"taskNumber"_s, task},
                                  {u"humanId"_s, humanId},
                                  {u"slackPosted"_s, false},
                                  {u"duplicate"_s, false}};
        const QJsonObject status{{u"reportId"_s, id},
                                 {u"humanId"_s, humanId},
                                 {u"taskNumber"_s, task},
                                 {u"category"_s, category},
                                 {u"message"_s, message},
                                 {u"statusName"_s, u"Open"_s},
                                 {u"statusCategory"_s, u"new"_s},
                                 {u"createdAt"_s, m_clock.nowUtc().toString(Qt::ISODateWithMs)}};
        // Appending keeps the list oldest first, which the GET route relies on when it walks
        // backwards.
        mine.append(Filed{status, receipt});
        const QString picture = report.value(u"screenshotPng"_s).isString() ? u"with a picture"_s : u"without a picture"_s;
        // The printed line cuts the message to 120 characters; the stored one stays whole.
        m_print(u"field report "_s + humanId + u" from "_s + email + u": "_s + category + u", "_s + picture
                + (message.isEmpty() ? QString() : u": "_s + message.left(120)));
        return QHttpServerResponse(receipt, Status::Ok);
    });

    server.route(u"/me/reports"_s, Method::Get, [this](const QHttpServerRequest &request) {
        const std::optional<QJsonObject> claims = m_identity.callerOf(request);
        if (!claims)
            return reportDetail(u"not_authenticated"_s, Status::Unauthorized);
        const QString limitText = QUrlQuery(request.url()).queryItemValue(u"limit"_s);
        bool ok = true;
        // An empty or absent limit skips the parse and leaves ok true; text such as "ten" sets it
        // to false.
        const int limit = limitText.isEmpty() ? 20 : limitText.toInt(&ok);
        if (!ok || limit < 1 || limit > 100)
            return reportDetail(u"limit must be 1 to 100"_s, Status::BadRequest);
        const QList<Filed> &mine = m_reports[claims->value(u"email"_s).toString()];
        QJsonArray out;
        // With FR-101 to FR-103 filed and limit=2, this gives FR-103, then FR-102.
        for (auto it = mine.crbegin(); it != mine.crend() && out.size() < limit; ++it)
            out.append(it->status);
        return QHttpServerResponse(out, Status::Ok);
    });

    server.route(u"/dev/reports/refuse"_s, Method::Post, [this](const QHttpServerRequest &request) {
        if (!isDevCaller(m_devToken, request))
            return reportDetail(u"forbidden"_s, Status::Forbidden);
        const QJsonObject body = QJsonDocument::fromJson(request.body()).object();
        // toInt gives 0 for a missing or non-numeric status, so an empty body lifts the refusal.
        const int status = body.value(u"status"_s).toInt();
        if (status == 0) {
            m_refusal.reset();
            m_print(u"field reports are accepted again"_s);
            return QHttpServerResponse(QJsonObject{{u"refusing"_s, false}}, Status::Ok);
        }
        if (status < 400 || status > 599)
            return reportDetail(u"status must be 400 to 599"_s, Status::BadRequest);
        // A field of the wrong type is left out of the refusal body rather than converted, so
        // replies without "terminal" or "detail" can be tried too.
        QJsonObject answer;
        if (body.value(u"terminal"_s).isBool())
            answer.insert(u"terminal"_s, body.value(u"terminal"_s));
        if (body.value(u"detail"_s).isString())
            answer.insert(u"detail"_s, body.value(u"detail"_s));
        m_refusal = Refusal{status, answer};
        m_print(u"field reports are refused with %1"_s.arg(status));
        return QHttpServerResponse(QJsonObject{{u"refusing"_s, true}}, Status::Ok);
    });
}

} // namespace korvo::dev
