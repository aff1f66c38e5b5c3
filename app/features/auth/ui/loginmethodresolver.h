#pragma once
// Which way an e-mail address signs in: through an identity provider chosen
// by its domain, or with a password.

#include "core/kernel/providers.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace korvo::auth {

struct IdpLogin {
    QString providerName;
    friend bool operator==(const IdpLogin &, const IdpLogin &) = default;
};

struct PasswordLogin {
    friend bool operator==(const PasswordLogin &, const PasswordLogin &) = default;
};

using LoginMethod = std::variant<IdpLogin, PasswordLogin>;

// The staff e-mail domains of this build (two), lower case.
[[nodiscard]] QStringList staffEmailDomains();

class LoginMethodResolver {
public:
    // `domainProviders` maps lower-case e-mail domains to provider names.
    explicit LoginMethodResolver(QHash<QString, QString> domainProviders = {},
                                 QStringList staffDomains = staffEmailDomains());

    // Staff domains sign in through "Google", mapped domains through their
    // provider, everything else (no domain included) with a password.
    [[nodiscard]] LoginMethod resolve(const QString &email) const;

    // The text after the last "@", trimmed and lower-cased; nothing without
    // an "@" or with nothing after it.
    [[nodiscard]] static std::optional<QString> domainOf(const QString &email);

private:
    QHash<QString, QString> m_domainProviders;
    QStringList m_staffDomains;
};

} // namespace korvo::auth

namespace korvo {

// No domain mapped to a provider besides the staff domains.
inline const Provider<std::shared_ptr<const auth::LoginMethodResolver>> loginMethodResolverProvider(
    QStringLiteral("loginMethodResolverProvider"),
    [](Ref &) { return std::make_shared<const auth::LoginMethodResolver>(); });

} // namespace korvo
