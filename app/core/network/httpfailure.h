#pragma once
// A failed call as the HTTP client reports it: what went wrong, the answer
// when one arrived, the client's own message and the underlying cause.
// mapHttpException turns it into the app's failures.

#include "core/network/httpresponse.h"
#include "core/network/requestoptions.h"

#include <QString>

#include <exception>
#include <optional>
#include <stdexcept>

namespace korvo {

enum class HttpFailureKind {
    connectionTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    // The server answered with a status outside 200 to 299.
    badResponse,
    cancelled,
    // The connection could not be made or broke.
    connectionError,
    unknown,
};

// "connectionTimeout", "badResponse", "cancel"...
[[nodiscard]] QString httpFailureKindName(HttpFailureKind kind);
[[nodiscard]] bool isTimeout(HttpFailureKind kind);

// A body or address that could not be read or written; never worth a retry.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HttpFailure : public std::exception {
public:
    HttpFailure(HttpFailureKind kind, RequestOptions request, std::optional<HttpResponse> response = std::nullopt,
                QString message = {}, std::exception_ptr cause = nullptr);

    [[nodiscard]] HttpFailureKind kind() const { return m_kind; }
    [[nodiscard]] const RequestOptions &request() const { return m_request; }
    [[nodiscard]] const std::optional<HttpResponse> &response() const { return m_response; }
    [[nodiscard]] std::optional<int> statusCode() const;
    // Empty when the failure has no message of its own.
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] std::exception_ptr cause() const { return m_cause; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    HttpFailureKind m_kind;
    RequestOptions m_request;
    std::optional<HttpResponse> m_response;
    QString m_message;
    std::exception_ptr m_cause;
    QByteArray m_what;
};

} // namespace korvo
