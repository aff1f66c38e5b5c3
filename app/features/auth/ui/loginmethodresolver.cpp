/*
 * Picks the sign-in method from an address's domain alone. The staff domains come from a
 * build-time macro and are compared in lower case, as is the domain taken from the address.
 */
#include "loginmethodresolver.h"

using namespace Qt::StringLiterals;

namespace korvo::auth {

QStringList staffEmailDomains()
{
    QStringList domains;
    for (const QString &domain : QStringLiteral(KORVO_STAFF_EMAIL_DOMAINS).split(u',', Qt::SkipEmptyParts))
        domains.append(domain.trimmed().toLower());
    return domains;
}

LoginMethodResolver::LoginMethodResolver(QHash<QString, QString> domainProviders, QStringList staffDomains)
    : m_domainProviders(std::move(domainProviders))
    , m_staffDomains(std::move(staffDomains))
{
}

LoginMethod LoginMethodResolver::resolve(const QString &email) const
{
    const std::optional<QString> domain = domainOf(email);
    if (!domain)
        return PasswordLogin{};
    // Staff domains are checked first, so a mapping for the same domain has no effect.
    if (m_staffDomains.contains(*domain))
        return IdpLogin{u"Google"_s};
    if (const auto provider = m_domainProviders.constFind(*domain); provider != m_domainProviders.cend())
        return IdpLogin{*provider};
    return PasswordLogin{};
}

std::optional<QString> LoginMethodResolver::domainOf(const QString &email)
{
    const qsizetype at = email.lastIndexOf(u'@');
    if (at < 0 || at == email.size() - 1)
        return std::nullopt;
    // Trimming can leave nothing, as with "a@ ", which passes the check above; hence the second
    // test for an empty domain.
    const QString domain = email.mid(at + 1).trimmed().toLower();
    if (domain.isEmpty())
        return std::nullopt;
    return domain;
}

} // namespace korvo::auth
