#pragma once
// The on-call service's GraphQL, reached through the backend at
// /goalert/<slug>/graphql: the alert search and the acknowledgement.

#include "data/alerts/alertanswers.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

class HttpClient;

// One GraphQL answer: its `data` object (empty when absent) and its `errors`.
struct GraphQlAnswer {
    QJsonObject data;
    QJsonArray errors;
};

// Sends a query text with its variables; `write` marks a mutation, which is
// sent once (no transport retry) and whose answer must be a JSON object.
using GraphQlTransport = std::function<QCoro::Task<GraphQlAnswer>(QString query, QJsonObject variables, bool write)>;

class GoAlertClient {
public:
    explicit GoAlertClient(GraphQlTransport transport) : m_transport(std::move(transport)) {}

    // The unacknowledged and acknowledged alerts, at most 100. Nodes that
    // cannot be read are left out (with a warning); an answer of GraphQL
    // errors without an alert list throws ApiException.
    QCoro::Task<QList<GoAlertAlert>> activeAlerts();
    // Throws ApiException when the service answers with GraphQL errors.
    QCoro::Task<> acknowledge(qint64 alertID);

    static const QString activeAlertsQuery;
    static const QString acknowledgeMutation;

private:
    GraphQlTransport m_transport;
};

// The transport over the backend client for site `slug`. It throws
// StateError "no site selected — cannot reach GoAlert" for an empty slug and
// the mapped AppException for a failed request.
[[nodiscard]] std::shared_ptr<GoAlertClient> goAlertClientFor(std::shared_ptr<HttpClient> backend, QString slug);

} // namespace korvo
