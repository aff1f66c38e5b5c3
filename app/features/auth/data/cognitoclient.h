#pragma once
// The user pool's JSON API: one POST per operation to the pool's regional
// endpoint, the operation named in "X-Amz-Target". Every request has a 30 s
// time-out; nothing is retried or logged (bodies carry passwords and tokens).

#include "core/kernel/clock.h"
#include "core/network/canceltoken.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace korvo {

class HttpClient;

// A refusal of the identity provider: its error type ("NotAuthorizedException")
// and its message.
class CognitoClientException : public std::runtime_error {
public:
    CognitoClientException(QString code, QString message, int statusCode);
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int statusCode() const { return m_statusCode; }

private:
    QString m_code;
    QString m_message;
    int m_statusCode;
};

// The string member `key` of an answer, or an empty string.
[[nodiscard]] QString cognitoText(const QJsonObject &object, const QString &key);

class CognitoClient {
public:
    static constexpr qint64 requestTimeoutMs = 30'000;

    // `endpoint`: "https://cognito-idp.<region>.amazonaws.com/". `timers`
    // must outlive the client.
    CognitoClient(QString endpoint, TimerFactory &timers);
    ~CognitoClient();
    CognitoClient(const CognitoClient &) = delete;
    CognitoClient &operator=(const CognitoClient &) = delete;

    // Runs `operation` ("InitiateAuth") with `params` and answers the JSON
    // object of a successful answer. Throws CognitoClientException for an
    // error answer, HttpFailure when no answer arrived, FormatError for a
    // successful answer that is not a JSON object.
    QCoro::Task<QJsonObject> request(QString operation, QJsonObject params,
                                     std::optional<CancelToken> cancel = std::nullopt);

    [[nodiscard]] const QString &endpoint() const { return m_endpoint; }

private:
    QString m_endpoint;
    std::shared_ptr<HttpClient> m_http;
};

} // namespace korvo
