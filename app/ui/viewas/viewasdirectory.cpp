/*
 * Turns one directory user into the texts and badges of a row, and narrows whole lists to the rows
 * to show. The longer texts build on the shorter ones: roleAt feeds rolesLine and subtitle, and
 * subtitleAt extends subtitle with the last activity. filterViewAsUsers runs viewas::matches over
 * the list and returns the rows together with the total that viewAsCapText reports. Nothing here
 * keeps state between calls, and the current time is a parameter.
 */
#include "ui/viewas/viewasdirectory.h"

#include "ui/people/lastactivity.h"

#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kDirectorySeparator = u" · "_s;

// The states of an account that never signed in: its activity is pending.
bool activityPending(AccountState state)
{
    return neverSignedIn(state);
}

} // namespace

namespace viewas {

bool matches(const ViewAsUser &user, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle.isEmpty())
        return true;
    // A plain substring test on lowered text: "ann" finds "Joanna". A missing name counts as
    // empty, so such a user can still be found by e-mail.
    return user.name.value_or(QString()).toLower().contains(needle) || user.email.toLower().contains(needle);
}

QString roleAt(const ViewAsUser &user, const ViewAsUserSite &site)
{
    QString role;
    // The role held at the site wins, even for a super admin; the account-wide words are used only
    // when the site has none.
    if (site.role)
        role = label(*site.role);
    else
        role = user.superAdmin ? u"Super admin"_s : u"No role"_s;
    return role + u" at "_s + site.name;
}

QString rolesLine(const ViewAsUser &user)
{
    // Tested before the sites, so a super admin with an empty site list still reads "every site"
    // and not the no-sites sentence.
    if (user.superAdmin)
        return u"Super admin \u2014 every site"_s;
    if (user.sites.isEmpty())
        return u"No sites \u2014 they can sign in but see nothing"_s;
    QStringList parts;
    parts.reserve(user.sites.size());
    for (const ViewAsUserSite &site : user.sites)
        parts.append(roleAt(user, site));
    return parts.join(kDirectorySeparator);
}

QString subtitle(const ViewAsUser &user)
{
    if (user.sites.isEmpty())
        return user.email;
    QStringList parts{user.email, roleAt(user, user.sites.first())};
    // The first site is spelled out and the others are counted: 3 sites give "+2 sites", 2 give
    // "+1 site", and 1 adds nothing.
    const qsizetype more = user.sites.size() - 1;
    if (more > 0)
        parts.append(u"+"_s + QString::number(more) + (more == 1 ? u" site"_s : u" sites"_s));
    return parts.join(kDirectorySeparator);
}

QString subtitleAt(const ViewAsUser &user, const QDateTime &now)
{
    if (user.state == AccountState::unknown)
        return subtitle(user);
    return subtitle(user) + kDirectorySeparator + lastActiveRowText(user.lastSeen, now, activityPending(user.state));
}

QString spokenPresence(const ViewAsUser &user, const QDateTime &now)
{
    if (user.state == AccountState::unknown)
        return {};
    return u", "_s + label(user.state).toLower() + u", "_s
        + lastActiveSpoken(user.lastSeen, now, activityPending(user.state));
}

std::optional<AccountState> stateBadge(const ViewAsUser &user)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point at
    // a state added later.
    switch (user.state) {
    case AccountState::notInvited:
    case AccountState::invited:
    case AccountState::inviteExpired:
    case AccountState::resetRequired:
        return user.state;
    case AccountState::active:
    case AccountState::disabled:
    case AccountState::unknown:
        break;
    }
    return std::nullopt;
}

std::optional<ViewAsChip> chip(const ViewAsUser &user)
{
    // The order ranks the badges, as one user can fit several: a disabled super admin without
    // sites shows as disabled, an enabled one as noSites.
    if (!user.enabled || user.state == AccountState::disabled)
        return ViewAsChip::disabled;
    if (user.sites.isEmpty())
        return ViewAsChip::noSites;
    if (user.superAdmin)
        return ViewAsChip::superAdmin;
    return std::nullopt;
}

} // namespace viewas

ViewAsMatches filterViewAsUsers(const QList<ViewAsUser> &users, const QString &query, const QString &myEmail,
                                const QString &myUsername)
{
    const QString me = myEmail.toLower();
    ViewAsMatches result;
    for (const ViewAsUser &user : users) {
        // The empty checks matter: without them, an unknown own address would drop each user whose
        // e-mail is empty. User names are compared exactly, e-mails in lower case.
        if (!myUsername.isEmpty() && user.username == myUsername)
            continue;
        if (!me.isEmpty() && user.email.toLower() == me)
            continue;
        if (!viewas::matches(user, query))
            continue;
        // Counted before the cap is applied, so the loop runs on past a full list: 120 matches
        // give 50 rows and a total of 120.
        ++result.total;
        if (result.rows.size() < kViewAsRowCap)
            result.rows.append(user);
    }
    return result;
}

QString viewAsCapText(const ViewAsMatches &result)
{
    return u"Showing "_s + QString::number(result.rows.size()) + u" of "_s + QString::number(result.total)
        + u" \u2014 keep typing"_s;
}

QString viewAsNoMatch(const QString &query)
{
    return u"No one matches '"_s + query + u"'"_s;
}

QString viewAsNoOneText()
{
    return u"No one to pick from"_s;
}

QList<RecentTarget> recentTargetsToShow(const QList<RecentTarget> &recent)
{
    QList<RecentTarget> shown;
    QSet<QString> seen;
    for (const RecentTarget &target : recent) {
        if (shown.size() >= kViewAsRecentCap)
            break;
        // A repeated user name is skipped without using up a place: a, b, a, c, d, e, f gives a,
        // b, c, d, e.
        if (seen.contains(target.username))
            continue;
        seen.insert(target.username);
        shown.append(target);
    }
    return shown;
}

} // namespace korvo
