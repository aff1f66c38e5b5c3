#pragma once
// A failed scenario call: the mapped transport failure, the HTTP status and
// the backend's own sentence ("detail"), which the section prefers.

#include "core/network/appexception.h"
#include "core/network/httpfailure.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace korvo {

// Not an AppException: it carries one as its cause.
class ScenarioException : public std::exception {
public:
    ScenarioException(std::shared_ptr<const AppException> failure, std::optional<int> status,
                      std::optional<QString> detail);

    [[nodiscard]] const std::shared_ptr<const AppException> &failure() const { return m_failure; }
    [[nodiscard]] std::optional<int> status() const { return m_status; }
    [[nodiscard]] const std::optional<QString> &detail() const { return m_detail; }

    // "ScenarioException(<status or null>, <detail or the failure's message>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    std::shared_ptr<const AppException> m_failure;
    std::optional<int> m_status;
    std::optional<QString> m_detail;
    QByteArray m_what;
};

// The ScenarioException of a failed HTTP call: mapHttpException's failure,
// the status and the flat "detail" of the answer's body.
[[nodiscard]] ScenarioException scenarioFailure(const HttpFailure &failure);

} // namespace korvo
