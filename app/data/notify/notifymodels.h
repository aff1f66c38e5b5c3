#pragma once
// The user's notification setup at one site, as the backend's notify area
// answers it: the site's message channels, the user's contact methods, push
// to the app and the site's limits. Read-only: every change is a request and
// the setup is read again afterwards.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// One message channel of the site.
struct NotifyChannel {
    QString channel; // never empty
    bool available = false;
    QString label;
    std::optional<QString> fieldId;
    std::optional<QString> inputType;
    std::optional<QString> prefix;
    std::optional<QString> hint;
    std::optional<QString> placeholder;
    std::optional<QString> disclaimer;

    // None for an element that is not an object with a channel id.
    [[nodiscard]] static std::optional<NotifyChannel> fromJson(const QJsonValue &value);
    friend bool operator==(const NotifyChannel &, const NotifyChannel &) = default;
};

enum class NotifyMethodState { live, unverified, stopped, silent, unknown };

// "live", "unverified", "stopped", "silent"; anything else (exactly) is unknown.
[[nodiscard]] NotifyMethodState notifyMethodStateFromWire(const QJsonValue &value);
[[nodiscard]] QString notifyMethodStateWire(NotifyMethodState state);

// One contact method of the user at the site.
struct NotifyMethod {
    QString id; // never empty
    QString channel;
    QString label;
    QString display;
    NotifyMethodState state = NotifyMethodState::unknown;
    bool managed = false;
    bool statusUpdates = false;
    bool statusUpdatesLocked = false;
    QList<int> firesAfterMinutes; // ascending
    std::optional<QDateTime> cooldownEndsAt; // UTC

    // None for an element that is not an object with an id.
    [[nodiscard]] static std::optional<NotifyMethod> fromJson(const QJsonValue &value);
    friend bool operator==(const NotifyMethod &, const NotifyMethod &) = default;
};

struct NotifyLimits {
    std::optional<int> methodsPerUser;
    std::optional<int> rulesPerUser;
    std::optional<int> maxDelayMinutes;
    std::optional<int> verifyAttempts;

    // All none unless the value is an object; each key only when a number.
    [[nodiscard]] static NotifyLimits fromJson(const QJsonValue &value);
    friend bool operator==(const NotifyLimits &, const NotifyLimits &) = default;
};

struct NotifySelf {
    bool unknown = true;
    std::optional<bool> reachable;
    std::optional<bool> pushEnabled;
    QList<NotifyChannel> channels;
    QList<NotifyMethod> methods;
    NotifyLimits limits;

    // Not known (a failed read, another site's answer): not "nothing set up".
    [[nodiscard]] static NotifySelf unknownForm() { return {}; }
    // The answer of a read for `site`: the unknown form unless it says
    // "unknown": false for this site (or for no named site); malformed
    // channels and methods are dropped one by one.
    [[nodiscard]] static NotifySelf fromJson(const QJsonValue &answer, const QString &site);

    [[nodiscard]] QList<NotifyChannel> unavailableChannels() const;
    // Available and with a destination input.
    [[nodiscard]] QList<NotifyChannel> addableChannels() const;
    // Not managed.
    [[nodiscard]] QList<NotifyMethod> personalMethods() const;
    // Personal and silent or stopped.
    [[nodiscard]] QList<NotifyMethod> notRoutedMethods() const;

    friend bool operator==(const NotifySelf &, const NotifySelf &) = default;
};

struct NotifyAddReceipt {
    QString id;
    bool verificationSent = false;
    std::optional<QDateTime> cooldownEndsAt;

    [[nodiscard]] static NotifyAddReceipt fromJson(const QJsonObject &answer);
    friend bool operator==(const NotifyAddReceipt &, const NotifyAddReceipt &) = default;
};

struct NotifyResendReceipt {
    // The backend sent the code it had sent before.
    bool sameCode = false;
    std::optional<QDateTime> cooldownEndsAt;

    [[nodiscard]] static NotifyResendReceipt fromJson(const QJsonObject &answer);
    friend bool operator==(const NotifyResendReceipt &, const NotifyResendReceipt &) = default;
};

struct NotifyDeleteReceipt {
    std::optional<QString> warning;

    [[nodiscard]] bool leftUnreachable() const;
    [[nodiscard]] static NotifyDeleteReceipt fromJson(const QJsonObject &answer);
    friend bool operator==(const NotifyDeleteReceipt &, const NotifyDeleteReceipt &) = default;
};

// A trimmed, non-empty ISO-8601 date-time text (local time without a zone)
// in UTC; none for anything else.
[[nodiscard]] std::optional<QDateTime> notifyTime(const QJsonValue &value);

} // namespace korvo
