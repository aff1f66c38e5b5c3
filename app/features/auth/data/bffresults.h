#pragma once
// The results of the backend's sign-in endpoints. The client turns nearly
// every failure into one of these, so that the session decides what the user
// sees.

#include "features/auth/data/authtokens.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <variant>

namespace korvo {

// The shared demo account's sign-in.
struct DemoCredential {
    QString email;
    QString password;
    bool operator==(const DemoCredential &) const = default;
};

// Browser build: POST /auth/password.
struct WebPasswordOk {
    bool operator==(const WebPasswordOk &) const = default;
};
struct WebPasswordNewPasswordRequired {
    QString challenge;
    bool operator==(const WebPasswordNewPasswordRequired &) const = default;
};
struct WebPasswordResetRequired {
    bool operator==(const WebPasswordResetRequired &) const = default;
};
struct WebPasswordFailed {
    bool operator==(const WebPasswordFailed &) const = default;
};
using WebPasswordResult =
    std::variant<WebPasswordOk, WebPasswordNewPasswordRequired, WebPasswordResetRequired, WebPasswordFailed>;

struct PasskeyOptionsOk {
    QString challengeId;
    // The WebAuthn request options, as the backend sent them.
    QJsonObject options;
    bool operator==(const PasskeyOptionsOk &) const = default;
};
struct PasskeyOptionsFailed {
    bool rateLimited = false;
    bool operator==(const PasskeyOptionsFailed &) const = default;
};
using PasskeyOptionsResult = std::variant<PasskeyOptionsOk, PasskeyOptionsFailed>;

struct PasskeyLoginTokens {
    AuthTokens tokens;
    bool operator==(const PasskeyLoginTokens &) const = default;
};
struct PasskeyLoginWebOk {
    bool operator==(const PasskeyLoginWebOk &) const = default;
};
struct PasskeyLoginTotpRequired {
    QString session;
    bool operator==(const PasskeyLoginTotpRequired &) const = default;
};
struct PasskeyLoginFailed {
    std::optional<QString> code;
    bool rateLimited = false;
    bool operator==(const PasskeyLoginFailed &) const = default;
};
using PasskeyLoginResult =
    std::variant<PasskeyLoginTokens, PasskeyLoginWebOk, PasskeyLoginTotpRequired, PasskeyLoginFailed>;

enum class InviteResult {
    // Accepted (in the browser build also signed in).
    ok,
    // Password set; signing in is still to do.
    passwordSet,
    // The invitation is invalid or expired.
    inviteInvalid,
    // The password was refused by the policy.
    passwordPolicy,
    failed,
};

// The `client` field of the passkey calls.
inline constexpr char nativePasskeyClient[] = "native";
inline constexpr char webPasskeyClient[] = "web";

} // namespace korvo
