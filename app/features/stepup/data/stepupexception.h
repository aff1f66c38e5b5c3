#pragma once
// The failure of a step-up, security or command-challenge call: the mapped
// transport failure plus what the backend said about the challenge.

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace korvo {

// Not an AppException: it carries one as its cause.
class StepUpException : public std::exception {
public:
    StepUpException(std::shared_ptr<const AppException> cause, std::optional<int> status,
                    std::optional<QString> code, std::optional<QString> detail, std::optional<int> attemptsLeft,
                    std::optional<std::chrono::seconds> retryAfter);

    [[nodiscard]] const std::shared_ptr<const AppException> &cause() const { return m_cause; }
    [[nodiscard]] std::optional<int> status() const { return m_status; }
    [[nodiscard]] const std::optional<QString> &code() const { return m_code; }
    [[nodiscard]] const std::optional<QString> &detail() const { return m_detail; }
    [[nodiscard]] std::optional<int> attemptsLeft() const { return m_attemptsLeft; }
    [[nodiscard]] std::optional<std::chrono::seconds> retryAfter() const { return m_retryAfter; }

    // "StepUpException(<status or null>, <code or ->: <detail or cause message>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    std::shared_ptr<const AppException> m_cause;
    std::optional<int> m_status;
    std::optional<QString> m_code;
    std::optional<QString> m_detail;
    std::optional<int> m_attemptsLeft;
    std::optional<std::chrono::seconds> m_retryAfter;
    QByteArray m_what;
};

// The StepUpException of a failed HTTP call: status, code, detail, attempts
// left and the wait read from the answer's body.
[[nodiscard]] StepUpException stepUpFailure(const HttpFailure &failure);

} // namespace korvo
