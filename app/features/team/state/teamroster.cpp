/*
 * Turns the backend's flat member list into sorted, titled rows and derives the summary figures
 * from them. deriveRoster() first merges repeated people, then builds one entry for each, sorts
 * the entries and copies them into groups, so a group's order is that of the sorted list.
 * deriveTeamStats() works on the finished roster, including its groups, while
 * deriveOnCallHeadline() needs only the on-call board. The current time and the viewer come in as
 * arguments, so equal input gives equal output.
 */
#include "features/team/state/teamroster.h"

#include "ui/people/lastactivity.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString kPartnerFallback = u"Partner"_s;

// One person of the reply, with the record that stands for them.
struct Identity {
    TeamMember member;
    // Set as soon as a second record has the same key, even if both carry the same role.
    bool duplicate = false;
};

// Higher means more rights; dedupe() and compare() both rely on this scale. The switch has no
// default, so a compiler can warn about a role that is not handled, and a value outside the enum
// ranks lowest.
int rank(FlRole role)
{
    switch (role) {
    case FlRole::operatorRole: return 0;
    case FlRole::manager: return 1;
    case FlRole::clientAdmin: return 2;
    }
    return 0;
}

// Lower comes first, the opposite of rank(). This orders entries of equal role and enabled state;
// the groups have their own order, with staff on top.
int originOrder(MemberOrigin origin)
{
    switch (origin) {
    case MemberOrigin::site: return 0;
    case MemberOrigin::partner: return 1;
    case MemberOrigin::staff: return 2;
    }
    return 0;
}

// Merges records by username, else by the cleaned e-mail, else not at all: the index in the key
// keeps a record without either apart from the rest. The prefixes stop a username from matching an
// e-mail with the same text.
QList<Identity> dedupe(const QList<TeamMember> &members)
{
    QList<Identity> identities;
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const TeamMember &member = members.at(i);
        const QString email = member.email.trimmed().toLower();
        const QString key = !member.username.isEmpty() ? u"u:"_s + member.username
                            : !email.isEmpty()         ? u"e:"_s + email
                                                       : u"i:"_s + QString::number(i);
        const auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            // The size before the append is the position the new record is about to take; with the
            // two lines swapped, the stored index would be one too high.
            byKey.insert(key, identities.size());
            identities.append(Identity{member, false});
            continue;
        }
        Identity &kept = identities[*it];
        kept.duplicate = true;
        // Only a strictly higher role replaces the record, and it replaces it whole, in the first
        // one's position. Operator (0) then client admin (2) keeps the second; a manager (1) after
        // that changes nothing, and equal roles keep the first.
        if (rank(member.role) > rank(kept.member.role))
            kept.member = member;
    }
    return identities;
}

// Either match is enough. The empty checks matter: without them, a viewer with no username or
// e-mail would match every member who lacks the same field.
bool isSelf(const TeamMember &member, const QString &viewerEmail, const QString &viewerUsername)
{
    if (!viewerUsername.isEmpty() && viewerUsername == member.username)
        return true;
    const QString email = viewerEmail.trimmed().toLower();
    return !email.isEmpty() && email == member.email.trimmed().toLower();
}

// A label that is missing, empty or blank gives the fallback, so all unlabelled partner members
// end up in one group.
QString partnerLabelOf(const TeamMember &member)
{
    const QString label = member.originLabel.value_or(QString()).trimmed();
    return label.isEmpty() ? kPartnerFallback : label;
}

// The roster order; true when a comes first.
bool compare(const RosterEntry &a, const RosterEntry &b)
{
    // Each test decides only when the two values differ, so every key breaks the ties of the one
    // before it. Equal entries give false both ways, which the sort requires of its comparison.
    if (a.member.role != b.member.role)
        return rank(a.member.role) > rank(b.member.role);
    if (a.member.enabled != b.member.enabled)
        return a.member.enabled;
    if (a.member.origin != b.member.origin)
        return originOrder(a.member.origin) < originOrder(b.member.origin);
    // Lower case is needed because QString compares by character code, where "Zoe" would come
    // before "ana".
    const QString idA = a.identifier().trimmed().toLower();
    const QString idB = b.identifier().trimmed().toLower();
    if (idA != idB)
        return idA < idB;
    const QString mailA = a.member.email.trimmed().toLower();
    const QString mailB = b.member.email.trimmed().toLower();
    if (mailA != mailB)
        return mailA < mailB;
    return a.member.username < b.member.username;
}

// Only 1 takes the singular: 1 gives "1 manager" and 3 gives "3 managers".
QString counted(int n, const QString &one, const QString &many)
{
    return QString::number(n) + u' ' + (n == 1 ? one : many);
}

} // namespace

QString RosterEntry::identifier() const
{
    // A name that is set but empty counts as no name. address() makes the same test, so the e-mail
    // is not repeated below itself.
    if (displayName && !displayName->isEmpty())
        return *displayName;
    return !member.email.isEmpty() ? member.email : member.username;
}

std::optional<QString> RosterEntry::address() const
{
    if (displayName && !displayName->isEmpty() && !member.email.isEmpty())
        return member.email;
    return std::nullopt;
}

std::optional<QString> RosterEntry::secondaryLine() const
{
    QStringList parts;
    if (const std::optional<QString> a = address())
        parts << *a;
    if (activityText)
        parts << *activityText;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" · "_s);
}

qsizetype TeamRoster::canManageCount() const
{
    // Counts by the member's own role, disabled members included. The entry's canManage flag is a
    // different matter: it says what the viewer may do to that member.
    return static_cast<qsizetype>(std::count_if(entries.cbegin(), entries.cend(), [](const RosterEntry &e) {
        return e.member.role == FlRole::manager || e.member.role == FlRole::clientAdmin;
    }));
}

bool siteOriginOnly(MemberOrigin origin)
{
    return origin == MemberOrigin::site;
}

QString partnerCaption(const QString &label)
{
    return label + u" manages this site. Its people are managed on the "_s + label + u" team page, not here."_s;
}

QString rosterSemanticLabel(bool isSelf, const TeamMember &member, const QDateTime &now, const MemberOnCall &onCall)
{
    QStringList parts;
    parts << label(member.role);
    const QString address = member.email.isEmpty() ? member.username : member.email;
    parts << (member.name ? *member.name + u", "_s + address : address);
    // Without a known account state, the enabled flag supplies the word, and the last activity
    // further down is left out.
    if (member.state == AccountState::unknown)
        parts << (member.enabled ? u"active"_s : u"disabled"_s);
    else
        parts << label(member.state).toLower();
    if (isSelf)
        parts << u"you"_s;
    // Unlike the group titles, this has no fallback name: a member from elsewhere without a label
    // simply gets no "via" part.
    if (member.origin != MemberOrigin::site && member.originLabel && !member.originLabel->isEmpty())
        parts << u"via "_s + *member.originLabel;
    if (member.state != AccountState::unknown)
        parts << lastActiveSpoken(member.lastSeen, now, neverSignedIn(member.state));
    if (onCall.state == MemberOnCallState::onCall) {
        parts << u"on call"_s;
    } else if (onCall.state == MemberOnCallState::onCallUnreachable) {
        parts << u"on call"_s << u"cannot be alerted"_s;
    }
    return parts.join(u", "_s);
}

TeamRoster deriveRoster(const RoleTest &canManageRole, const QList<TeamMember> &members, const QDateTime &now,
                        const QString &viewerEmail, const QString &viewerUsername, bool groupByOrigin,
                        const OriginTest &manageableOrigin, const OnCallIndex &onCall)
{
    const QList<Identity> identities = dedupe(members);

    // Disabled and staff accounts do not count as client admins here. onlyAdmin holds the last one
    // found, so it means something only when admins is 1; with two admins the count is 2 and no
    // entry gets the flag.
    qsizetype onlyAdmin = -1;
    int admins = 0;
    for (qsizetype i = 0; i < identities.size(); ++i) {
        const TeamMember &m = identities.at(i).member;
        if (m.role == FlRole::clientAdmin && m.enabled && m.origin != MemberOrigin::staff) {
            ++admins;
            onlyAdmin = i;
        }
    }

    TeamRoster roster;
    roster.entries.reserve(identities.size());
    for (qsizetype i = 0; i < identities.size(); ++i) {
        const TeamMember &member = identities.at(i).member;
        RosterEntry entry;
        entry.member = member;
        entry.isSelf = isSelf(member, viewerEmail, viewerUsername);
        entry.onCall = onCall.forEmail(member.email);
        // Both tests may be empty functions, and calling an empty std::function throws, so each is
        // checked first. Without a role test nobody can be managed; without an origin test the
        // site-only rule applies. Viewers can never manage their own entry.
        entry.canManage = canManageRole && canManageRole(member.role) && !entry.isSelf
                          && (manageableOrigin ? manageableOrigin(member.origin) : siteOriginOnly(member.origin));
        entry.hasDuplicateRoles = identities.at(i).duplicate;
        // Compares positions in identities, so this has to happen before the sort moves the
        // entries.
        entry.isLastClientAdmin = admins == 1 && i == onlyAdmin;
        entry.semanticLabel = rosterSemanticLabel(entry.isSelf, member, now, entry.onCall);
        if (member.state != AccountState::unknown)
            entry.activityText = lastActiveRowText(member.lastSeen, now, neverSignedIn(member.state));
        entry.displayName = member.name;
        roster.entries.append(std::move(entry));
    }
    // Must come before the grouping, which copies entries in this order. Entries that compare
    // equal stay in the order of the reply.
    std::stable_sort(roster.entries.begin(), roster.entries.end(), compare);

    if (groupByOrigin) {
        RosterGroup staff{RosterSection::staff, u"BRENWICK CONTROLS"_s,
                          u"Fernlo staff. Super admins with full access to every site; they are managed by Brenwick Controls, not here."_s,
                          {}};
        for (const RosterEntry &e : roster.entries) {
            if (e.member.origin == MemberOrigin::staff)
                staff.entries.append(e);
        }
        if (!staff.entries.isEmpty())
            roster.groups.append(staff);

        // Labels are collected in the order of the sorted entries, so the partner with the highest
        // placed member comes first. Each label comes from a member, so no partner group can be
        // empty and no check is needed as for the staff.
        QStringList labels;
        for (const RosterEntry &e : roster.entries) {
            if (e.member.origin == MemberOrigin::partner && !labels.contains(partnerLabelOf(e.member)))
                labels << partnerLabelOf(e.member);
        }
        for (const QString &label : labels) {
            RosterGroup group{RosterSection::partner, label.toUpper(), partnerCaption(label), {}};
            for (const RosterEntry &e : roster.entries) {
                if (e.member.origin == MemberOrigin::partner && partnerLabelOf(e.member) == label)
                    group.entries.append(e);
            }
            roster.groups.append(group);
        }
    }

    struct RoleGroup {
        FlRole role;
        QString title;
        QString caption;
    };
    const RoleGroup roleGroups[] = {
        {FlRole::clientAdmin, u"CLIENT ADMINS"_s, u"Everything a manager can do, plus manage managers."_s},
        {FlRole::manager, u"MANAGERS"_s,
         u"Everything an operator can do, plus shelve alarms for the whole plant and manage the team."_s},
        {FlRole::operatorRole, u"OPERATORS"_s, u"View dashboards and alarms, and acknowledge alerts."_s},
    };
    for (const RoleGroup &rg : roleGroups) {
        RosterGroup group{RosterSection::site, rg.title, rg.caption, {}};
        for (const RosterEntry &e : roster.entries) {
            // With grouping by origin, staff and partner members already have their place above,
            // so only site members are taken and nobody is listed twice: a partner's manager
            // stands under the partner, not under MANAGERS. Without it, the role alone decides.
            if (e.member.role == rg.role && (!groupByOrigin || e.member.origin == MemberOrigin::site))
                group.entries.append(e);
        }
        if (!group.entries.isEmpty())
            roster.groups.append(group);
    }
    return roster;
}

// Three site members and two from an unlabelled partner give a count of 5 and "3 at this site · 2
// Partner". The partner figures come from the groups, so they appear only for a roster that was
// grouped by origin.
TeamStats deriveTeamStats(const TeamRoster &roster)
{
    TeamStats stats;
    stats.memberCount = roster.entries.size();
    QStringList parts;
    int site = 0;
    int staff = 0;
    for (const RosterEntry &e : roster.entries) {
        site += e.member.origin == MemberOrigin::site ? 1 : 0;
        staff += e.member.origin == MemberOrigin::staff ? 1 : 0;
    }
    if (site > 0)
        parts << QString::number(site) + u" at this site"_s;
    for (const RosterGroup &group : roster.groups) {
        if (group.section != RosterSection::partner || group.entries.isEmpty())
            continue;
        // The label is taken from the first member because the group's title is in upper case; all
        // members of the group share the label.
        const QString label = group.entries.first().member.originLabel.value_or(QString()).trimmed();
        parts << QString::number(group.entries.size()) + u' ' + (label.isEmpty() ? kPartnerFallback : label);
    }
    if (staff > 0)
        parts << QString::number(staff) + u" Brenwick Controls"_s;
    if (!parts.isEmpty())
        stats.memberBreakdown = parts.join(u" · "_s);

    stats.canManageCount = roster.canManageCount();
    // These two roles are the ones canManageCount() counts, so a count above 0 gives at least one
    // part and the text is not empty. At 0 the breakdown stays unset.
    if (stats.canManageCount > 0) {
        int clientAdmins = 0;
        int managers = 0;
        for (const RosterEntry &e : roster.entries) {
            clientAdmins += e.member.role == FlRole::clientAdmin ? 1 : 0;
            managers += e.member.role == FlRole::manager ? 1 : 0;
        }
        QStringList manage;
        if (clientAdmins > 0)
            manage << counted(clientAdmins, u"client admin"_s, u"client admins"_s);
        if (managers > 0)
            manage << counted(managers, u"manager"_s, u"managers"_s);
        stats.canManageBreakdown = manage.join(u" · "_s);
    }
    return stats;
}

OnCallHeadline deriveOnCallHeadline(const AsyncValue<OnCallBoard> &value)
{
    OnCallHeadline headline;
    // A board that is at hand is used even if the value also carries an error; the error only
    // decides between unknown and loading when there is no board.
    const OnCallBoard *board = value.valueOrNull();
    if (!board) {
        headline.state = value.hasError() ? OnCallHeadlineState::unknown : OnCallHeadlineState::loading;
        return headline;
    }
    if (board->unknown) {
        headline.state = OnCallHeadlineState::unknown;
        return headline;
    }
    headline.state = OnCallHeadlineState::resolved;
    for (const BoardPerson &person : board->onCallNow()) {
        headline.onCallNames << person.label;
        // A person is listed here only if not reachable, not a demo account, and not marked as not
        // paged, either on the person or in the board's list. The name stays in onCallNames too,
        // so this list is always a part of that one.
        if (!person.reachable && !person.demoAccount && !person.notPaged
            && !board->notPaged.contains(person.goalertUserId))
            headline.unreachableNames << person.label;
    }
    headline.policyCount = static_cast<int>(board->policies.size());
    // The number of steps is given only for a single policy. With none or several, policyCount is
    // still set and the steps stay empty.
    if (board->policies.size() == 1)
        headline.singlePolicySteps = static_cast<int>(board->policies.first().steps.size());
    return headline;
}

std::optional<QString> formatNameList(const QStringList &names)
{
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() <= 2)
        return names.join(u" · "_s);
    // At least three names get here, so the rest is never below 1: three names end in "+1 more".
    return names.at(0) + u" · "_s + names.at(1) + u" · +"_s + QString::number(names.size() - 2) + u" more"_s;
}

} // namespace korvo
