#pragma once
// The typed failures of site data queries, on which the panel data
// pipeline's retry policy acts, and how the answers of the batch endpoint
// turn into them. None is an AppException: they carry what the retry policy
// needs, not a sentence for the user.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <exception>

namespace korvo {

class HttpFailure;

// The query's run was cancelled before it had an answer.
class QueryCancelledException : public std::exception {
public:
    // "QueryCancelledException"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override;
};

// The dashboard service gave up on the query; it may be tried again after `retryAfter`.
class QueryTimeoutException : public std::exception {
public:
    QueryTimeoutException(QString message, std::chrono::seconds retryAfter);
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] std::chrono::seconds retryAfter() const { return m_retryAfter; }
    // "QueryTimeoutException(<message>, <seconds>s)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    std::chrono::seconds m_retryAfter;
    QByteArray m_what;
};

// The dashboard service refused the query (HTTP 400 to 499); trying again does not help.
class QueryRejectedException : public std::exception {
public:
    explicit QueryRejectedException(int status);
    [[nodiscard]] int status() const { return m_status; }
    // "QueryRejectedException(HTTP <status>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_status;
    QByteArray m_what;
};

// The failure that one element of a batch answer reports, or null when it
// succeeded. Reads "status", "error", "message" and "retryAfterSeconds".
[[nodiscard]] std::exception_ptr batchItemFailure(const QJsonObject &element);

// The typed failure of a batch request that the proxy answered with a
// time-out (504 or "upstream_timeout") or a refusal (400 to 499); null for
// every other failure, which passes through as it is.
[[nodiscard]] std::exception_ptr queryFailureFromHttp(const HttpFailure &failure);

} // namespace korvo
