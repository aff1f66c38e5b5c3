/*
 * Puts together the administration view of the demo's people and changes their beta access and
 * phones. It keeps no list of its own: users() is built afresh on each call from the teams and the
 * identity server, and knownSubject() searches that result, so a subject is known exactly when the
 * list shows it. Roles and phones live in the shared teams, while beta access and turned-off
 * accounts live in the identity server. A completed change or import preview leaves one line in
 * m_lastEvent, replacing the one before.
 */
#include "admindirectory.h"

#include "demopeople.h"
#include "demosite.h"
#include "demoteam.h"
#include "identityserver.h"

#include <QJsonArray>

namespace korvo::dev {
using namespace Qt::StringLiterals;

namespace {

// Gives roles an order so two can be compared; a role not named here ranks 0, the lowest.
int directoryRank(const QString &role)
{
    return role == u"client_admin"_s ? 2 : role == u"manager"_s ? 1 : 0;
}

// Converted to UTC first, so the text ends in Z whatever zone the value had. A missing time
// becomes a JSON null and its key stays in the object.
QJsonValue isoOrNull(const std::optional<QDateTime> &at)
{
    return at ? QJsonValue(at->toUTC().toString(Qt::ISODate)) : QJsonValue();
}

// One verified text number of a site's on-call set-up, and whose it is
// (empty: no sign-in account matches the entry).
struct OnCallNumber {
    const char *site;
    const char *label;
    const char *username;
    const char *number;
};

constexpr OnCallNumber kOnCallNumbers[] = {
    {northBasin, "Ada Brandt", "ada", "+15550142"},
    {northBasin, "Ingrid Holm", "ingrid", "+15557731"},
    {northBasin, "Otto Kern", "otto", "+15550187"},
    {northBasin, "Marek Nowak", "marek", "+15550123"},
    {northBasin, "Night desk (shared phone)", "", "+15550100"},
    {southWorks, "Nora Quinn", "nora", "+15550311"},
    {southWorks, "Ben Adler", "ben", "+15550377"},
    {southWorks, "Contractor pager 2", "", "+15550399"},
};

} // namespace

AdminDirectory::AdminDirectory(IdentityServer &identity, std::shared_ptr<DemoTeams> teams,
                               std::optional<DemoAccount> superAdmin)
    : m_identity(identity)
    , m_teams(std::move(teams))
    , m_superAdmin(std::move(superAdmin))
{
}

QJsonObject AdminDirectory::users() const
{
    // Kept beside the hashes because a QHash has no dependable order, and the list must follow the
    // teams.
    QStringList order;
    QHash<QString, QJsonObject> people;
    QHash<QString, QJsonObject> roles; // username -> site -> role
    // Records a person the first time the username turns up. Later memberships can still raise a
    // site role in the loop below, but the details taken here stay.
    const auto note = [&](const DemoTeamMember &member) {
        if (people.contains(member.username))
            return;
        order.append(member.username);
        const bool hasAccount = member.state != u"not_invited"_s;
        const QString sub = demoSubject(member.username);
        const bool superAdmin = member.origin == u"staff"_s;
        // An account turned off at the identity server overrides what the team entry says, so a
        // member enabled in the team still reads as disabled. People who were not invited are not
        // looked up, as they have no account.
        const bool off = hasAccount && m_identity.isDisabled(sub);
        QJsonObject person{{u"username"_s, member.username},
                           {u"email"_s, member.email},
                           {u"enabled"_s, member.enabled && !off},
                           {u"super_admin"_s, superAdmin},
                           {u"state"_s, off ? u"disabled"_s : member.state},
                           {u"last_seen"_s, isoOrNull(member.lastSeen)},
                           {u"last_sign_in"_s, isoOrNull(member.lastSignIn)},
                           {u"invited_at"_s, isoOrNull(member.invitedAt)}};
        if (!member.name.isEmpty())
            person.insert(u"name"_s, member.name);
        if (hasAccount) {
            person.insert(u"sub"_s, sub);
            person.insert(u"beta_access"_s, superAdmin || m_identity.hasBetaAccess(sub));
        }
        people.insert(member.username, person);
    };
    for (const QString &site : {QString::fromLatin1(northBasin), QString::fromLatin1(southWorks)}) {
        for (const DemoTeamMember &member : m_teams->membersOf({false, site})) {
            note(member);
            QJsonObject &held = roles[member.username];
            // Only a strictly higher rank replaces the role held: manager (1) followed by
            // client_admin (2) ends as client_admin, and so does the opposite order.
            if (!held.contains(site) || directoryRank(held.value(site).toString()) < directoryRank(member.role))
                held.insert(site, member.role);
        }
    }
    // The partner's people get no role entry here, so one who is in neither site's team is listed
    // with an empty sites array.
    for (const DemoTeamMember &member : m_teams->membersOf({true, QLatin1String(demoPartner)}))
        note(member);

    QJsonArray users;
    for (const QString &username : std::as_const(order)) {
        QJsonObject person = people.value(username);
        QJsonArray sites;
        const QJsonObject held = roles.value(username);
        // Walks the sites in fixed order again instead of the keys of held, because a QJsonObject
        // sorts its keys.
        for (const QString &site : {QString::fromLatin1(northBasin), QString::fromLatin1(southWorks)}) {
            if (held.contains(site))
                sites.append(QJsonObject{{u"slug"_s, site}, {u"name"_s, demoSiteName(site)}, {u"role"_s, held.value(site)}});
        }
        person.insert(u"sites"_s, sites);
        users.append(person);
    }
    const QString admin = QLatin1String(superAdminUsername);
    // This row does not go through note(): the username also serves as the subject, and there are
    // no sites to list.
    if (m_superAdmin) {
        users.append(QJsonObject{{u"username"_s, admin},
                                 {u"email"_s, m_superAdmin->email},
                                 {u"name"_s, u"Vera Lindgren"_s},
                                 {u"enabled"_s, !m_identity.isDisabled(admin)},
                                 {u"super_admin"_s, true},
                                 {u"sites"_s, QJsonArray()},
                                 {u"state"_s, m_identity.isDisabled(admin) ? u"disabled"_s : u"active"_s},
                                 {u"last_seen"_s, QJsonValue()},
                                 {u"sub"_s, admin},
                                 {u"beta_access"_s, true}});
    }
    return QJsonObject{{u"users"_s, users}};
}

bool AdminDirectory::knownSubject(const QString &sub) const
{
    for (const QJsonValue &user : users().value(u"users"_s).toArray()) {
        if (user.toObject().value(u"sub"_s).toString() == sub)
            return true;
    }
    return false;
}

std::optional<bool> AdminDirectory::setBetaAccess(const QString &sub, bool enabled)
{
    // The empty check is needed: people without an account have no "sub", which knownSubject()
    // reads as an empty text, so an empty subject would match them.
    if (sub.isEmpty() || !knownSubject(sub))
        return std::nullopt;
    // Staff and the super admin always keep beta access.
    if (sub == QLatin1String(staffSubject) || (m_superAdmin && sub == QLatin1String(superAdminUsername))) {
        // Asking to turn it off is not treated as an error. The identity server is left alone and
        // the caller gets true, the value that still holds.
        m_lastEvent = u"beta access of %1 stays on (super admin)"_s.arg(sub);
        return true;
    }
    m_identity.setBetaAccess(sub, enabled);
    m_lastEvent = u"beta access of %1 turned %2"_s.arg(sub, enabled ? u"on"_s : u"off"_s);
    return enabled;
}

QJsonObject AdminDirectory::importPhones(bool dryRun)
{
    QJsonObject clients;
    int total = 0;
    for (const QString &site : {QString::fromLatin1(northBasin), QString::fromLatin1(southWorks)}) {
        int imported = 0;
        int skipped = 0;
        QJsonArray unmapped;
        QJsonArray numbers;
        // Each entry of the site goes one of three ways: no username, phone already there, or to
        // import. If nobody has a phone yet, the first site imports 4 and the second 2, each with
        // one unmapped entry, and total is 6.
        for (const OnCallNumber &entry : kOnCallNumbers) {
            if (site != QLatin1String(entry.site))
                continue;
            const QString username = QLatin1String(entry.username);
            if (username.isEmpty()) {
                unmapped.append(QLatin1String(entry.label));
            } else if (m_teams->hasPhone(site, username)) {
                ++skipped;
            } else {
                // Counted and listed on a dry run too, so the preview shows the same figures as
                // the real run; only storing the number is skipped. The report gets the masked
                // text, the teams the full number.
                ++imported;
                numbers.append(maskedPhoneText(QLatin1String(entry.number)));
                if (!dryRun)
                    m_teams->importPhone(site, username, QLatin1String(entry.number));
            }
        }
        total += imported;
        clients.insert(site, QJsonObject{{u"imported"_s, imported},
                                         {u"skipped_existing"_s, skipped},
                                         {u"unmapped"_s, unmapped},
                                         {dryRun ? u"would_import"_s : u"numbers"_s, numbers}});
    }
    // Added outside the loop as a fixed answer, so it does not count towards total.
    clients.insert(QLatin1String(demoPlant),
                   QJsonObject{{u"error"_s, QJsonObject{{u"code"_s, u"oncall_not_connected"_s},
                                                        {u"detail"_s, u"The demo plant has no on-call service"_s}}}});
    m_lastEvent = dryRun ? u"phone import preview: %1 to import"_s.arg(total) : u"phone import: %1 imported"_s.arg(total);
    return QJsonObject{{u"dry_run"_s, dryRun}, {u"clients"_s, clients}};
}

} // namespace korvo::dev
