#pragma once
// The user's devices as the backend lists them, and what a test push to one
// of them answered or how it failed. Values are read leniently (missing or
// null keys take fixed defaults) but a key of the wrong JSON type fails the
// read of its device.

#include "core/device/deviceplatform.h"
#include "core/network/appexception.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

namespace korvo {

struct DeviceSummary {
    QString deviceId;
    DevicePlatform platform = DevicePlatform::unknown;
    std::optional<QString> label;
    std::optional<QString> osVersion;
    std::optional<QString> appVersion;
    // "beta" when the wire value is exactly "beta", else "stable".
    QString channel = QStringLiteral("stable");
    bool alertsEnabled = true;
    std::optional<QDateTime> mutedUntil;
    // When the backend last heard from the device; epoch 0 when not given.
    QDateTime updatedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    bool hasPushToken = false;
    // None: the device has not reported it.
    std::optional<bool> notificationsEnabled;
    bool receivingPush = false;

    // Throws ModelTypeError naming the key of the wrong type.
    [[nodiscard]] static DeviceSummary fromJson(const QJsonObject &json);
    // Muted-until is set and lies after `now`.
    [[nodiscard]] bool muted(const QDateTime &now) const { return mutedUntil && *mutedUntil > now; }

    friend bool operator==(const DeviceSummary &, const DeviceSummary &) = default;
};

enum class TestPushOutcome { accepted, unregistered, failed, notificationsOff, unknown };

struct TestPushResult {
    TestPushOutcome outcome = TestPushOutcome::unknown;
    QString message; // never empty

    // A non-string "outcome" throws ModelTypeError.
    [[nodiscard]] static TestPushResult fromJson(const QJsonObject &json);
    friend bool operator==(const TestPushResult &, const TestPushResult &) = default;
};

// A test push that failed at the HTTP level. Not an AppException: it carries one.
class TestPushException : public std::exception {
public:
    TestPushException(std::shared_ptr<const AppException> error, std::optional<int> status,
                      std::optional<QString> code, std::optional<QString> message,
                      std::optional<int> retryAfterSeconds);

    [[nodiscard]] const std::shared_ptr<const AppException> &error() const { return m_error; }
    [[nodiscard]] std::optional<int> status() const { return m_status; }
    [[nodiscard]] const std::optional<QString> &code() const { return m_code; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }
    [[nodiscard]] std::optional<int> retryAfterSeconds() const { return m_retryAfterSeconds; }

    [[nodiscard]] bool isTooSoon() const { return m_code == QStringLiteral("too_soon"); }
    // The sentence shown to the user: the backend's message, else the
    // too-soon sentence, else the mapped failure's message.
    [[nodiscard]] QString text() const;
    // "TestPushException(<status>, <code or ->: <text>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    std::shared_ptr<const AppException> m_error;
    std::optional<int> m_status;
    std::optional<QString> m_code;
    std::optional<QString> m_message;
    std::optional<int> m_retryAfterSeconds;
    QByteArray m_what;
};

// "None yet", "1 device", "<n> devices".
[[nodiscard]] QString deviceCountLabel(int count);

} // namespace korvo
