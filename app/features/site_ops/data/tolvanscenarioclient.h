#pragma once
// The backend's demo-scenario endpoints under /clients/<clientId>/scenarios:
// the board (a read, with the HTTP client's retry), and trigger and cancel
// (writes, each sent exactly once). Every HTTP failure is thrown as a
// ScenarioException; a malformed answer as a FormatError. The client id and
// the scenario key are each encoded as one path segment.

#include "core/network/httpclient.h"
#include "features/site_ops/data/scenarioexception.h"
#include "features/site_ops/data/scenariomodels.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace korvo {

class TolvanScenarioClient {
public:
    explicit TolvanScenarioClient(std::shared_ptr<HttpClient> http);

    // `clock` is read once, when the answer has arrived, for the board's received-at time.
    QCoro::Task<ScenarioBoard> list(QString clientId, std::function<QDateTime()> clock);
    QCoro::Task<ScenarioReceipt> trigger(QString clientId, QString key);
    QCoro::Task<ScenarioReceipt> cancel(QString clientId, QString key);

    // "/clients/<clientId>/scenarios".
    [[nodiscard]] static QString basePath(const QString &clientId);

private:
    QCoro::Task<QJsonValue> call(QByteArray method, QString path);

    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
