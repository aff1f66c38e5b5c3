#pragma once
// What the dev backend's administration routes read and change: the people
// of the demo (every member of the demo sites' and the partner's teams and
// the super admin of the dev folder) with their account state and beta
// access, and the import of the sites' verified on-call text numbers as
// people's phones for verification codes.

#include "devfolder.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace korvo::dev {

class DemoTeams;
class IdentityServer;

class AdminDirectory {
public:
    // `identity` must outlive this; `superAdmin` is the dev folder's super
    // admin, listed when given.
    AdminDirectory(IdentityServer &identity, std::shared_ptr<DemoTeams> teams,
                   std::optional<DemoAccount> superAdmin = std::nullopt);

    // {"users": [{username, email, name?, enabled, super_admin, sites [{slug,
    // name, role}], state, last_seen, last_sign_in, invited_at, sub?,
    // beta_access?}]}: team order, each person once with their highest role
    // at each site. A person who never got an account has no "sub" and no
    // "beta_access"; an account turned off reads "enabled" false and state
    // "disabled".
    [[nodiscard]] QJsonObject users() const;

    // Sets beta access of the account with subject `sub` and gives what the
    // backend now holds (super admins always keep it); none for a subject
    // nobody has.
    std::optional<bool> setBetaAccess(const QString &sub, bool enabled);

    // The import report {"dry_run", "clients": {<slug>: {...}}}: per site
    // "imported" (what a dry run would import), "skipped_existing" (people who
    // already have a phone), "unmapped" (on-call entries without an account)
    // and the numbers as shown ("would_import" on a dry run, "numbers"
    // otherwise); the maker's demo plant, which has no on-call service,
    // answers {"error": {"code", "detail"}}. Without `dryRun` the numbers
    // become the people's verified phones, so the next run imports nothing.
    QJsonObject importPhones(bool dryRun);

    // A line for the backend's output after each change.
    [[nodiscard]] const QString &lastEvent() const { return m_lastEvent; }

private:
    [[nodiscard]] bool knownSubject(const QString &sub) const;

    IdentityServer &m_identity;
    std::shared_ptr<DemoTeams> m_teams;
    std::optional<DemoAccount> m_superAdmin;
    QString m_lastEvent;
};

} // namespace korvo::dev
