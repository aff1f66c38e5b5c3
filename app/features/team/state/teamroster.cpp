#include "features/team/state/teamroster.h"

#include "features/team/state/lastactivity.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString folded(const QString &text) { return text.trimmed().toLower(); }

bool neverSignedIn(AccountState state)
{
    return state == AccountState::notInvited || state == AccountState::invited
           || state == AccountState::inviteExpired;
}

int originOrder(MemberOrigin origin)
{
    switch (origin) {
    case MemberOrigin::site:
        return 0;
    case MemberOrigin::partner:
        return 1;
    case MemberOrigin::staff:
        break;
    }
    return 2;
}

bool isSelf(const TeamMember &m, const QString &viewerEmail, const QString &viewerUsername)
{
    if (!viewerUsername.isEmpty() && viewerUsername == m.username)
        return true;
    const QString email = folded(viewerEmail);
    return !email.isEmpty() && email == folded(m.email);
}

bool compare(const RosterEntry &a, const RosterEntry &b)
{
    if (a.member.role != b.member.role)
        return int(a.member.role) > int(b.member.role);
    if (a.member.enabled != b.member.enabled)
        return a.member.enabled;
    if (a.member.origin != b.member.origin)
        return originOrder(a.member.origin) < originOrder(b.member.origin);
    const QString ia = folded(a.identifier());
    const QString ib = folded(b.identifier());
    if (ia != ib)
        return ia < ib;
    const QString ea = folded(a.member.email);
    const QString eb = folded(b.member.email);
    if (ea != eb)
        return ea < eb;
    return a.member.username < b.member.username;
}

QString partnerLabelOf(const TeamMember &m)
{
    const QString label = m.originLabel.value_or(QString()).trimmed();
    return label.isEmpty() ? u"Partner"_s : label;
}

} // namespace

QString RosterEntry::identifier() const
{
    if (displayName && !displayName->isEmpty())
        return *displayName;
    if (!member.email.isEmpty())
        return member.email;
    return member.username;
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
    if (const auto a = address())
        parts << *a;
    if (activityText)
        parts << *activityText;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u" · "_s);
}

qsizetype TeamRoster::canManageCount() const
{
    return std::count_if(entries.cbegin(), entries.cend(), [](const RosterEntry &e) {
        return e.member.role == FlRole::manager || e.member.role == FlRole::clientAdmin;
    });
}

bool siteOriginOnly(MemberOrigin origin) { return origin == MemberOrigin::site; }

QString partnerCaption(const QString &label)
{
    return label + u" manages this site. Its people are managed on the "_s + label + u" team page, not here."_s;
}

QString rosterSemanticLabel(bool self, const TeamMember &member, const QDateTime &now, const MemberOnCall &onCall)
{
    QStringList parts;
    parts << label(member.role);
    const QString address = member.email.isEmpty() ? member.username : member.email;
    parts << (member.name ? *member.name + u", "_s + address : address);
    if (member.state == AccountState::unknown)
        parts << (member.enabled ? u"active"_s : u"disabled"_s);
    else
        parts << label(member.state).toLower();
    if (self)
        parts << u"you"_s;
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
    struct Identity {
        TeamMember member;
        bool duplicate = false;
    };
    QList<Identity> identities;
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const TeamMember &m = members[i];
        QString key;
        if (!m.username.isEmpty())
            key = u"u:"_s + m.username;
        else if (!folded(m.email).isEmpty())
            key = u"e:"_s + folded(m.email);
        else
            key = u"i:"_s + QString::number(i);
        const auto found = byKey.constFind(key);
        if (found == byKey.cend()) {
            byKey.insert(key, identities.size());
            identities.append({m, false});
            continue;
        }
        Identity &identity = identities[*found];
        identity.duplicate = true;
        if (int(m.role) > int(identity.member.role))
            identity.member = m;
    }

    qsizetype lastAdmins = 0;
    for (const Identity &id : identities) {
        if (id.member.role == FlRole::clientAdmin && id.member.enabled && id.member.origin != MemberOrigin::staff)
            ++lastAdmins;
    }

    TeamRoster roster;
    for (const Identity &id : identities) {
        const TeamMember &m = id.member;
        RosterEntry e;
        e.member = m;
        e.isSelf = isSelf(m, viewerEmail, viewerUsername);
        e.onCall = onCall.forEmail(m.email);
        e.canManage = canManageRole(m.role) && !e.isSelf && manageableOrigin(m.origin);
        e.hasDuplicateRoles = id.duplicate;
        e.isLastClientAdmin = lastAdmins == 1 && m.role == FlRole::clientAdmin && m.enabled
                              && m.origin != MemberOrigin::staff;
        e.semanticLabel = rosterSemanticLabel(e.isSelf, m, now, e.onCall);
        if (m.state != AccountState::unknown)
            e.activityText = lastActiveRowText(m.lastSeen, now, neverSignedIn(m.state));
        e.displayName = m.name;
        roster.entries.append(e);
    }
    std::stable_sort(roster.entries.begin(), roster.entries.end(), compare);

    if (groupByOrigin) {
        RosterGroup staff{RosterSection::staff, u"BRENWICK CONTROLS"_s,
                          u"Fernlo staff. Super admins with full access to every site; they are managed by Brenwick "
                          u"Controls, not here."_s,
                          {}};
        QStringList labels;
        for (const RosterEntry &e : roster.entries) {
            if (e.member.origin == MemberOrigin::staff)
                staff.entries.append(e);
            else if (e.member.origin == MemberOrigin::partner && !labels.contains(partnerLabelOf(e.member)))
                labels.append(partnerLabelOf(e.member));
        }
        if (!staff.entries.isEmpty())
            roster.groups.append(staff);
        for (const QString &l : labels) {
            RosterGroup group{RosterSection::partner, l.toUpper(), partnerCaption(l), {}};
            for (const RosterEntry &e : roster.entries) {
                if (e.member.origin == MemberOrigin::partner && partnerLabelOf(e.member) == l)
                    group.entries.append(e);
            }
            roster.groups.append(group);
        }
    }
    const struct {
        FlRole role;
        const char16_t *title;
        const char16_t *caption;
    } roles[] = {
        {FlRole::clientAdmin, u"CLIENT ADMINS", u"Everything a manager can do, plus manage managers."},
        {FlRole::manager, u"MANAGERS",
         u"Everything an operator can do, plus shelve alarms for the whole plant and manage the team."},
        {FlRole::operatorRole, u"OPERATORS", u"View dashboards and alarms, and acknowledge alerts."},
    };
    for (const auto &r : roles) {
        RosterGroup group{RosterSection::site, QString::fromUtf16(r.title), QString::fromUtf16(r.caption), {}};
        for (const RosterEntry &e : roster.entries) {
            if (e.member.role == r.role && (!groupByOrigin || e.member.origin == MemberOrigin::site))
                group.entries.append(e);
        }
        if (!group.entries.isEmpty())
            roster.groups.append(group);
    }
    return roster;
}

TeamStats deriveTeamStats(const TeamRoster &roster)
{
    TeamStats stats;
    stats.memberCount = roster.entries.size();
    QStringList parts;
    const auto countOf = [&](MemberOrigin origin) {
        return std::count_if(roster.entries.cbegin(), roster.entries.cend(),
                             [origin](const RosterEntry &e) { return e.member.origin == origin; });
    };
    if (const auto site = countOf(MemberOrigin::site); site > 0)
        parts << QString::number(site) + u" at this site"_s;
    for (const RosterGroup &g : roster.groups) {
        if (g.section == RosterSection::partner && !g.entries.isEmpty())
            parts << QString::number(g.entries.size()) + u" "_s + partnerLabelOf(g.entries.first().member);
    }
    if (const auto staff = countOf(MemberOrigin::staff); staff > 0)
        parts << QString::number(staff) + u" Brenwick Controls"_s;
    if (!parts.isEmpty())
        stats.memberBreakdown = parts.join(u" · "_s);

    stats.canManageCount = roster.canManageCount();
    if (stats.canManageCount > 0) {
        QStringList manage;
        const auto roleCount = [&](FlRole role) {
            return std::count_if(roster.entries.cbegin(), roster.entries.cend(),
                                 [role](const RosterEntry &e) { return e.member.role == role; });
        };
        if (const auto admins = roleCount(FlRole::clientAdmin); admins > 0)
            manage << QString::number(admins) + (admins == 1 ? u" client admin"_s : u" client admins"_s);
        if (const auto managers = roleCount(FlRole::manager); managers > 0)
            manage << QString::number(managers) + (managers == 1 ? u" manager"_s : u" managers"_s);
        stats.canManageBreakdown = manage.join(u" · "_s);
    }
    return stats;
}

OnCallHeadline deriveOnCallHeadline(const AsyncValue<OnCallBoard> &value)
{
    OnCallHeadline headline;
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
    for (const BoardPerson &p : board->onCallNow()) {
        headline.onCallNames << p.label;
        if (!p.reachable && !p.demoAccount && !board->notPaged.contains(p.goalertUserId))
            headline.unreachableNames << p.label;
    }
    headline.policyCount = int(board->policies.size());
    if (board->policies.size() == 1)
        headline.singlePolicySteps = int(board->policies.first().steps.size());
    return headline;
}

std::optional<QString> formatNameList(const QStringList &names)
{
    if (names.isEmpty())
        return std::nullopt;
    if (names.size() <= 2)
        return names.join(u" · "_s);
    return names[0] + u" · "_s + names[1] + u" · +"_s + QString::number(names.size() - 2) + u" more"_s;
}

} // namespace korvo
