#pragma once
// The answers of the backend's /me/security paths: the user's passkeys, the
// verification phone, the e-mail for codes and the devices that may approve
// step-ups. Readers are lenient: missing or mistyped keys give empty values.

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Where the mobile number came from.
enum class PhoneSource { self, manager, goalert, goalertImport, unknown };
// How an approval device came to be enrolled.
enum class ApproverEnrolledVia { passkeySignIn, command, security, passkeyAdded, unknown };

// "PhoneSource.goalertImport", "ApproverEnrolledVia.passkeySignIn".
[[nodiscard]] QString toString(PhoneSource source);
[[nodiscard]] QString toString(ApproverEnrolledVia via);
// Exact, case-sensitive wire values; anything else gives unknown.
[[nodiscard]] PhoneSource phoneSourceFromWire(const QJsonValue &value);
[[nodiscard]] ApproverEnrolledVia approverEnrolledViaFromWire(const QJsonValue &value);

struct PasskeySummary {
    QString id;
    QString name;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> lastUsedAt;
    // Synced by the platform (a backed-up credential).
    bool backedUp = false;

    [[nodiscard]] static PasskeySummary fromJson(const QJsonObject &json);
    bool operator==(const PasskeySummary &) const = default;
};

struct PhoneFactor {
    QString masked;
    bool verified = false;
    std::optional<QDateTime> activeFrom;
    std::optional<QString> setBy;
    PhoneSource source = PhoneSource::unknown;
    // The slug of the site the number came from; none when blank.
    std::optional<QString> sourceClient;

    // A verified number whose active-from time still lies ahead: not yet
    // usable for texted codes.
    [[nodiscard]] bool isCoolingOffAt(const QDateTime &now) const;
    [[nodiscard]] static PhoneFactor fromJson(const QJsonObject &json);
    bool operator==(const PhoneFactor &) const = default;
};

struct ApprovalDeviceSummary {
    QString deviceId;
    QString label;
    // The platform's wire value ("ios", "windows", ...).
    QString platform;
    std::optional<QDateTime> enrolledAt;
    ApproverEnrolledVia enrolledVia = ApproverEnrolledVia::unknown;
    bool thisDevice = false;

    [[nodiscard]] static ApprovalDeviceSummary fromJson(const QJsonObject &json);
    bool operator==(const ApprovalDeviceSummary &) const = default;
};

struct RemovedApprovalDevice {
    QString deviceId;
    QString label;
    QString platform;
    std::optional<QDateTime> removedAt;

    [[nodiscard]] static RemovedApprovalDevice fromJson(const QJsonObject &json);
    bool operator==(const RemovedApprovalDevice &) const = default;
};

struct SecurityOverview {
    QList<PasskeySummary> passkeys;
    std::optional<PhoneFactor> phone;
    QString emailMasked;
    QList<ApprovalDeviceSummary> approvalDevices;
    QList<RemovedApprovalDevice> removedApprovalDevices;
    bool passkeyLoginEnabled = false;

    [[nodiscard]] static SecurityOverview fromJson(const QJsonObject &json);
    bool operator==(const SecurityOverview &) const = default;
};

// The backend's offer to register one passkey: the challenge id to quote back
// and the creation options for the passkey bridge, passed on unchanged.
struct PasskeyRegistrationOptions {
    QString challengeId;
    QJsonObject options;

    [[nodiscard]] static PasskeyRegistrationOptions fromJson(const QJsonObject &json);
    bool operator==(const PasskeyRegistrationOptions &) const = default;
};

} // namespace korvo
