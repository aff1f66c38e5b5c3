#pragma once
// Asking the backend to delete the signed-in user's own account:
// POST /me/account-deletion, always as the signed-in user (never as a viewed
// user) and sent once. The answer is read into one of three outcomes and the
// request never fails to its caller.

#include "core/kernel/providers.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace korvo {

class HttpClient;

// The backend turned the account off and will delete it by `deleteBy`
// (none: it did not say when).
struct AccountDeletionScheduled {
    std::optional<QDateTime> deleteBy;
    bool operator==(const AccountDeletionScheduled &) const = default;
};
// The request was not confirmed: the status of the answer that failed, none
// when no answer came.
struct AccountDeletionFailed {
    std::optional<int> status;
    bool operator==(const AccountDeletionFailed &) const = default;
};
// The shared demo account cannot be deleted; `message` says so.
struct AccountDeletionDemoRefused {
    QString message;
    bool operator==(const AccountDeletionDemoRefused &) const = default;
};
using AccountDeletionResult = std::variant<AccountDeletionScheduled, AccountDeletionFailed, AccountDeletionDemoRefused>;

// The refusal's words when the backend gives none.
[[nodiscard]] QString accountDeletionDemoRefusalText();

// A text, trimmed, read as an ISO-8601 date-time (UTC when it names no zone);
// none for anything else or a text that does not read.
[[nodiscard]] std::optional<QDateTime> parseDeleteBy(const QJsonValue &value);

// The outcome of a successful answer with `status` and decoded `body`.
[[nodiscard]] AccountDeletionResult accountDeletionAnswer(int status, const QJsonValue &body);
// The outcome of a failed answer (`status` none when no answer came).
[[nodiscard]] AccountDeletionResult accountDeletionRefusal(std::optional<int> status, const QJsonValue &body);

class AccountDeletionClient {
public:
    explicit AccountDeletionClient(std::shared_ptr<HttpClient> http);

    // Never fails: every failure is AccountDeletionFailed, but for the demo
    // account's refusal.
    QCoro::Task<AccountDeletionResult> request();

    [[nodiscard]] const std::shared_ptr<HttpClient> &http() const { return m_http; }

private:
    std::shared_ptr<HttpClient> m_http;
};

// Rebuilt with the backend client; kept for the run.
extern const Provider<std::shared_ptr<AccountDeletionClient>> accountDeletionClientProvider;

} // namespace korvo
