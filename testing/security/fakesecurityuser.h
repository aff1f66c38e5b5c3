#pragma once
// The security settings of one user as the fake backend keeps them (passkeys,
// the mobile number, the masked e-mail, the approval devices, passkey
// sign-in), their wire form, and the demo user's settings.

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::testing {

struct FakePasskey {
    QString id;
    QString name;
    QDateTime createdAt;
    std::optional<QDateTime> lastUsedAt;
    bool backedUp = false;

    [[nodiscard]] QJsonObject toJson() const;
};

struct FakePhone {
    QString masked;
    bool verified = false;
    std::optional<QDateTime> activeFrom;
    std::optional<QString> setBy;
    QString source;                       // "self", "manager", "goalert", "goalert-import"
    std::optional<QString> sourceClient;  // site slug

    [[nodiscard]] QJsonObject toJson() const;
    // Texted codes may go to it at `now`: verified and past its active-from time.
    [[nodiscard]] bool usableAt(const QDateTime &now) const;
};

struct FakeApprover {
    QString deviceId;
    QString label;
    QString platform;     // "windows", "android", "ios"...
    QDateTime enrolledAt;
    QString enrolledVia;  // "passkey_signin", "command", "security", "passkey_added"
    // The demo's "this device": takes the X-Device-Id of the first caller
    // that no other record knows.
    bool claimsCaller = false;

    [[nodiscard]] QJsonObject toJson(const QString &callerDeviceId) const;
};

struct FakeRemovedApprover {
    QString deviceId;
    QString label;
    QString platform;
    QDateTime removedAt;

    [[nodiscard]] QJsonObject toJson() const;
};

struct FakeSecurityUser {
    QString userId;        // stable handle of the account (passkey user id)
    QString emailMasked;   // where e-mailed codes go, as the backend shows it
    QList<FakePasskey> passkeys;
    std::optional<FakePhone> phone;
    QList<FakeApprover> approvers;
    QList<FakeRemovedApprover> removedApprovers;
    bool passkeyLoginEnabled = false;

    // GET /me/security; "this_device" marks the record of `callerDeviceId`.
    [[nodiscard]] QJsonObject overviewJson(const QString &callerDeviceId) const;

    // A realistic signed-in user of the demo site `siteSlug`, with times
    // relative to `now`: two passkeys, a verified on-call number, this device
    // and a phone that approve, and a tablet removed a month ago.
    [[nodiscard]] static FakeSecurityUser demo(const QString &siteSlug, const QString &emailMasked,
                                               const QDateTime &now);
};

// "demo@demo.fernlo.example" -> "d•••@demo.fernlo.example".
[[nodiscard]] QString maskEmail(const QString &email);
// UTC in ISO-8601 with a "Z", as the backend writes times.
[[nodiscard]] QString fakeUtc(const QDateTime &time);
// `prefix` and 22 characters of base64url from the system's secure source.
[[nodiscard]] QString fakeSecureId(const QString &prefix);

} // namespace korvo::testing
