/*
 * Lists and acknowledges on-call alerts by sending GraphQL through a replaceable transport
 * function. Each call builds its variables, awaits the transport and judges the answer's errors
 * itself, because the transport hands GraphQL errors back as data and throws for a missing site, a
 * failed request or an unreadable answer to a write. goAlertClientFor supplies the transport that
 * posts through the backend under the site's slug.
 */
#include "data/alerts/goalertclient.h"

#include "core/errors/stateerror.h"
#include "core/network/appexception.h"
#include "core/network/httpclient.h"
#include "core/network/maphttpexception.h"
#include "core/url/urlencoding.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {
Q_LOGGING_CATEGORY(lcGoAlert, "korvo.alerts.oncall")
} // namespace

const QString GoAlertClient::activeAlertsQuery = u"query ActiveAlerts($input: AlertSearchOptions) {\n"
                                                 u"  alerts(input: $input) {\n"
                                                 u"    nodes { id alertID status summary details serviceID createdAt }\n"
                                                 u"  }\n"
                                                 u"}"_s;

const QString GoAlertClient::acknowledgeMutation = u"mutation UpdateAlertsMutation($input: UpdateAlertsInput!) {\n"
                                                   u"  updateAlerts(input: $input) { id alertID status }\n"
                                                   u"}"_s;

QCoro::Task<QList<GoAlertAlert>> GoAlertClient::activeAlerts()
{
    // The filter names two statuses, so an acknowledged alert stays in the list. One request asks
    // for at most 100 alerts.
    const QJsonObject variables{
        {u"input"_s,
         QJsonObject{{u"filterByStatus"_s, QJsonArray{u"StatusUnacknowledged"_s, u"StatusAcknowledged"_s}},
                     {u"first"_s, 100}}},
    };
    // Keeps the transport alive while the call runs.
    const GraphQlTransport transport = m_transport;
    // The last argument marks a read, which the transport lets the HTTP client repeat.
    const GraphQlAnswer answer = co_await transport(activeAlertsQuery, variables, false);
    // An answer of errors alone is a failed read, not a service without alerts.
    if (!answer.errors.isEmpty() && !answer.data.value("alerts"_L1).isObject()) {
        const QString first = answer.errors.first().toObject().value("message"_L1).toString();
        throw ApiException(first.isEmpty() ? u"The on-call service could not list its alerts."_s
                                           : u"The on-call service could not list its alerts: "_s + first);
    }
    // Also reached when errors came beside an alerts object, so a partial answer still counts. An
    // entry the parser reports as an error is logged and does not fail the read.
    GoAlertAlerts read = parseGoAlertAlerts(answer.data);
    for (const QString &error : std::as_const(read.errors))
        qCWarning(lcGoAlert).noquote() << u"on-call alert left out: "_s + error;
    co_return read.alerts;
}

QCoro::Task<> GoAlertClient::acknowledge(qint64 alertID)
{
    // The id travels as a JSON number made from a double, which is exact for whole numbers up to
    // 2^53.
    const QJsonObject variables{
        {u"input"_s, QJsonObject{{u"alertIDs"_s, QJsonArray{double(alertID)}},
                                 {u"newStatus"_s, u"StatusAcknowledged"_s}}},
    };
    // A local copy, as in activeAlerts, since this client may go while the call is suspended.
    const GraphQlTransport transport = m_transport;
    const GraphQlAnswer answer = co_await transport(acknowledgeMutation, variables, true);
    // A refused mutation still answers 200: its errors say so.
    if (!answer.errors.isEmpty()) {
        const QString first = answer.errors.first().toObject().value("message"_L1).toString();
        throw ApiException(first.isEmpty() ? u"The on-call service refused the acknowledgement."_s
                                           : u"The on-call service refused the acknowledgement: "_s + first);
    }
}

std::shared_ptr<GoAlertClient> goAlertClientFor(std::shared_ptr<HttpClient> backend, QString slug)
{
    // The closure owns the backend pointer and the slug, so each copy of the transport works
    // without the GoAlertClient.
    GraphQlTransport transport = [backend = std::move(backend),
                                  slug = std::move(slug)](QString query, QJsonObject variables,
                                                          bool write) -> QCoro::Task<GraphQlAnswer> {
        // Checked before the path is built, so nothing is sent without a site; the caller meets
        // the error at its co_await.
        if (slug.isEmpty())
            throw StateError(u"no site selected — cannot reach GoAlert"_s);
        // Kept in a local because the error for an unreadable answer names it after the request is
        // done.
        const QString path = u"/goalert/"_s + QString::fromLatin1(url::encodePathSegment(slug)) + u"/graphql"_s;
        RequestOptions options;
        options.method = "POST";
        options.path = path;
        options.setJsonBody(QJsonObject{{u"query"_s, query}, {u"variables"_s, variables}});
        // An acknowledgement is sent once: after a time-out its fate is unknown.
        options.retry = write ? HttpRetry::off : HttpRetry::allowed;
        const std::shared_ptr<HttpClient> client = backend;
        HttpResponse response;
        try {
            response = co_await client->send(std::move(options));
        } catch (const HttpFailure &failure) {
            throwMapped(failure);
        }
        GraphQlAnswer answer;
        if (response.data.isObject()) {
            const QJsonObject body = response.data.toObject();
            const QJsonValue data = body.value("data"_L1);
            if (data.isObject())
                answer.data = data.toObject();
            // Absent or null means no errors. Another non-list, such as "errors": "boom", becomes
            // a single entry, so the callers' isEmpty checks still see a failure.
            const QJsonValue errors = body.value("errors"_L1);
            if (errors.isArray())
                answer.errors = errors.toArray();
            else if (!errors.isUndefined() && !errors.isNull())
                answer.errors = QJsonArray{QJsonObject{{u"message"_s, u"unreadable errors"_s}}};
        } else if (write) {
            // Without a readable answer nothing confirms the acknowledgement, so it must not pass
            // as done.
            throw ApiException(u"The on-call service's answer could not be read."_s, path);
        }
        co_return answer;
    };
    return std::make_shared<GoAlertClient>(std::move(transport));
}

} // namespace korvo
