#pragma once
// The one failure of every notify request: the mapped transport failure plus
// what the backend's error body said.

#include "core/network/appexception.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace korvo {

class HttpFailure;

// Not an AppException: it carries one.
class NotifyException : public std::exception {
public:
    NotifyException(std::shared_ptr<const AppException> error, std::optional<int> status,
                    std::optional<QString> code, std::optional<QString> message,
                    std::optional<int> attemptsRemaining, std::optional<int> retryAfter,
                    std::optional<QDateTime> cooldownEndsAt);

    [[nodiscard]] const std::shared_ptr<const AppException> &error() const { return m_error; }
    [[nodiscard]] std::optional<int> status() const { return m_status; }
    [[nodiscard]] const std::optional<QString> &code() const { return m_code; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }
    [[nodiscard]] std::optional<int> attemptsRemaining() const { return m_attemptsRemaining; }
    [[nodiscard]] std::optional<int> retryAfter() const { return m_retryAfter; }
    [[nodiscard]] const std::optional<QDateTime> &cooldownEndsAt() const { return m_cooldownEndsAt; }

    // The sentence every notify screen shows: the backend's message, else the
    // mapped failure's.
    [[nodiscard]] QString text() const;
    // "not_provisioned", "identity_ambiguous" or "identity_unresolved".
    [[nodiscard]] bool isIdentityFailure() const;
    // "NotifyException(<status or null>, <code or ->: <text>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    std::shared_ptr<const AppException> m_error;
    std::optional<int> m_status;
    std::optional<QString> m_code;
    std::optional<QString> m_message;
    std::optional<int> m_attemptsRemaining;
    std::optional<int> m_retryAfter;
    std::optional<QDateTime> m_cooldownEndsAt;
    QByteArray m_what;
};

// The NotifyException of a failed HTTP call; the fields come from the error
// body's "detail" object (a text "detail" gives the message only).
[[nodiscard]] NotifyException notifyFailure(const HttpFailure &failure);

// A write whose answer is not a readable method: the change may be stored.
[[nodiscard]] NotifyException notifyReadBackFailure();
inline const QString notifyReadBackFailedCode = QStringLiteral("read_back_failed");

} // namespace korvo
