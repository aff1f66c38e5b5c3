#pragma once
// The per-user folder that scripts/devcerts.sh fills once,
// "<XDG data home>/korvo-dev": the local CA, the servers' certificate for
// localhost and 127.0.0.1 with its key, and the demo account.

#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace korvo::dev {

// The shared demonstration account; its password is made at set-up.
struct DemoAccount {
    QString email;
    QString password;
};

class DevFolder {
public:
    explicit DevFolder(QString path = defaultPath());

    [[nodiscard]] static QString defaultPath();
    [[nodiscard]] const QString &path() const { return m_path; }

    // The servers' TLS: the certificate and its key. Throws
    // std::runtime_error naming the file that is missing or unreadable.
    [[nodiscard]] QSslConfiguration serverTls() const;
    // Throws std::runtime_error when the account file is missing or incomplete.
    [[nodiscard]] DemoAccount demoAccount() const;
    // A site manager of the dev sites with settings of their own.
    [[nodiscard]] DemoAccount managerAccount() const;
    // An operator at north-basin; none in a folder made before it existed.
    [[nodiscard]] std::optional<DemoAccount> operatorAccount() const;
    // A client admin at north-basin; none in a folder made before it existed.
    [[nodiscard]] std::optional<DemoAccount> adminAccount() const;
    // A super admin of the dev backend who signs in with a password; none in
    // a folder made before it existed.
    [[nodiscard]] std::optional<DemoAccount> superAdminAccount() const;
    // An operator at south-works without beta access; none in a folder made
    // before it existed.
    [[nodiscard]] std::optional<DemoAccount> noBetaAccount() const;
    // The dev publisher's signing key (PEM), which signs the dev update
    // host's package; none in a folder made before it existed.
    [[nodiscard]] std::optional<QByteArray> publisherKey() const;
    // A new random token for the step-up dev routes, written to
    // "dev-stepup-token" (readable by the user only) for scripts/dev-stepup.sh.
    // Throws std::runtime_error when it cannot be written.
    [[nodiscard]] QByteArray writeStepUpToken() const;

private:
    [[nodiscard]] QByteArray read(const QString &name) const;
    [[nodiscard]] DemoAccount accountIn(const QString &file) const;
    [[nodiscard]] std::optional<DemoAccount> optionalAccountIn(const QString &file) const;

    QString m_path;
};

} // namespace korvo::dev
