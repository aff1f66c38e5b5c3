#pragma once
// The platform's passkey authenticator (WebAuthn credentials held by the
// operating system), through which sign-in, step-up, approval and the
// security section reach passkeys. This build has none: its bridge refuses.

#include "core/kernel/providers.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <memory>

namespace korvo {

// No passkey support on this platform; callers show the message.
class PasskeyUnavailableException : public std::exception {
public:
    explicit PasskeyUnavailableException(QString message);
    [[nodiscard]] const QString &message() const { return m_message; }
    // "PasskeyUnavailableException(<message>)"
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The user dismissed the platform prompt; callers return quietly.
class PasskeyCancelledException : public std::exception {
public:
    [[nodiscard]] const char *what() const noexcept override { return "PasskeyCancelledException"; }
};

// The ceremony failed; callers show the message.
class PasskeyFailedException : public std::exception {
public:
    explicit PasskeyFailedException(QString message);
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

class PasskeyBridge {
public:
    virtual ~PasskeyBridge() = default;
    // Whether this device can run a passkey ceremony.
    virtual QCoro::Task<bool> isPlatformAuthenticatorAvailable() = 0;
    // The assertion for the backend's request options, to send back unchanged.
    virtual QCoro::Task<QJsonObject> authenticate(QJsonObject requestOptions) = 0;
    // The attestation for the backend's creation options, to send back unchanged.
    virtual QCoro::Task<QJsonObject> registerCredential(QJsonObject creationOptions) = 0;
};

// The bridge of this build: no platform authenticator, every ceremony refused
// with PasskeyUnavailableException "no passkey support here".
class UnavailablePasskeyBridge final : public PasskeyBridge {
public:
    QCoro::Task<bool> isPlatformAuthenticatorAvailable() override;
    QCoro::Task<QJsonObject> authenticate(QJsonObject requestOptions) override;
    QCoro::Task<QJsonObject> registerCredential(QJsonObject creationOptions) override;
};

// The platform's bridge of this build.
[[nodiscard]] std::shared_ptr<PasskeyBridge> platformPasskeyBridge();

// The platform's bridge; tests override it.
inline const Provider<std::shared_ptr<PasskeyBridge>> passkeyBridgeProvider(
    QStringLiteral("passkeyBridgeProvider"), [](Ref &) { return platformPasskeyBridge(); });

// Whether the bridge reports a platform authenticator; kept for the run.
extern const FutureProvider<bool> passkeyAvailableProvider;

} // namespace korvo
