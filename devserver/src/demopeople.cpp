/*
 * Fills the identity server with the people who can sign in to the demo backend. Pool accounts
 * carry their rights as claims, with fl_roles mapping a site's slug to a role there, and the
 * browser's staff account goes to a separate sign-in object. Beta access is switched off last, by
 * subject, which demoSubject() works out from the user name.
 */
#include "demopeople.h"

#include "identityserver.h"

namespace korvo::dev {
using namespace Qt::StringLiterals;

QString demoSubject(const QString &username)
{
    // Only "staff" is translated, to "dev-staff"; a name such as "tom" comes back unchanged, with
    // no check that an account exists.
    return username == u"staff"_s ? QString::fromLatin1(staffSubject) : username;
}

void addDemoPeople(IdentityServer &identity, const DemoAccount &demo, const DemoAccount &manager,
                   const std::optional<DemoAccount> &operatorAccount, const std::optional<DemoAccount> &adminAccount,
                   const std::optional<DemoAccount> &superAdminAccount, const std::optional<DemoAccount> &noBetaAccount)
{
    // These slugs must match the ones demosite.cpp compares with, because a site is offered only
    // when its slug is a key here.
    const QJsonObject roles{{QLatin1String(northBasin), u"manager"_s}, {QLatin1String(southWorks), u"manager"_s}};
    identity.pool().addUser({
        .email = demo.email,
        .password = demo.password,
        .username = u"demo"_s,
        .claims = {{u"fl_roles"_s, roles}, {u"fl_super_admin"_s, false}, {u"fl_partner_roles"_s, QJsonObject()}},
    });

    identity.pool().addUser({
        .email = manager.email,
        .password = manager.password,
        .username = u"ada"_s,
        .claims = {{u"fl_roles"_s, QJsonObject{{QLatin1String(northBasin), u"manager"_s}}},
                   {u"fl_super_admin"_s, false},
                   {u"fl_partner_roles"_s, QJsonObject()}},
    });

    // An empty optional adds no user, so a server can start with just the demo and manager
    // accounts.
    if (operatorAccount) {
        identity.pool().addUser({
            .email = operatorAccount->email,
            .password = operatorAccount->password,
            .username = u"otto"_s,
            .claims = {{u"fl_roles"_s, QJsonObject{{QLatin1String(northBasin), u"operator"_s}}},
                       {u"fl_super_admin"_s, false},
                       {u"fl_partner_roles"_s, QJsonObject()}},
        });
    }

    if (adminAccount) {
        identity.pool().addUser({
            .email = adminAccount->email,
            .password = adminAccount->password,
            .username = u"ingrid"_s,
            .claims = {{u"fl_roles"_s, QJsonObject{{QLatin1String(northBasin), u"client_admin"_s}}},
                       {u"fl_super_admin"_s, false},
                       {u"fl_partner_roles"_s, QJsonObject()}},
        });
    }

    if (superAdminAccount) {
        // The roles can stay empty because demoSitesOf() lists the sites for fl_super_admin alone.
        identity.pool().addUser({
            .email = superAdminAccount->email,
            .password = superAdminAccount->password,
            .username = QLatin1String(superAdminUsername),
            .claims = {{u"fl_roles"_s, QJsonObject()},
                       {u"fl_super_admin"_s, true},
                       {u"fl_partner_roles"_s, QJsonObject()}},
        });
    }

    // The beta switch-off below runs whether or not this account is given, as it needs only the
    // user name.
    if (noBetaAccount) {
        identity.pool().addUser({
            .email = noBetaAccount->email,
            .password = noBetaAccount->password,
            .username = QLatin1String(noBetaUsername),
            .claims = {{u"fl_roles"_s, QJsonObject{{QLatin1String(southWorks), u"operator"_s}}},
                       {u"fl_super_admin"_s, false},
                       {u"fl_partner_roles"_s, QJsonObject()}},
        });
    }
    // Beta access is on for everyone else; these people are still waiting.
    for (const QString &waiting : {QString::fromLatin1(noBetaUsername), u"tom"_s, u"mia"_s, u"lena"_s})
        identity.setBetaAccess(demoSubject(waiting), false);

    // This account has no password here and is set on the browser sign-in, not added to the pool.
    // Its subject must be the one demoSubject("staff") returns, or settings made by subject would
    // miss it.
    testing::FakeAuthAccount staff;
    staff.sub = QLatin1String(staffSubject);
    staff.username = u"staff"_s;
    staff.email = QLatin1String(staffEmail);
    staff.roles = {{QLatin1String(northBasin), u"client_admin"_s}, {QLatin1String(southWorks), u"client_admin"_s}};
    staff.superAdmin = true;
    identity.browserSignIn().setAccount(staff);
}

} // namespace korvo::dev
