/*
 * Turns the roster, partner list, on-call headline and claims into the texts and structures the
 * team hub shows. The functions keep nothing between calls and work from their arguments alone. A
 * roster or headline that has not been read leaves an optional empty, so the hub does not show a
 * zero for something still unknown. The managing partner lookup feeds both the header line and the
 * People plan, and roles are compared by enum value both when they are handed out and when members
 * are managed.
 */
#include "features/team/state/teamhub.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString number(qsizetype n) { return QString::number(n); }

// The slug goes into the path unchanged, so callers check first that it is not empty and that the
// viewer may open the partner's page.
PartnerFooter footerFor(const QString &name, const QString &slug)
{
    return {name + u" team page"_s, u"Where "_s + name + u"'s own people are invited and their roles changed."_s,
            u"/team/partners/"_s + slug};
}

} // namespace

QList<FlRole> assignableRolesFor(std::optional<FlRole> role, bool superAdmin)
{
    // The order here is the order of the result, for a super admin and for anyone else.
    const QList<FlRole> all{FlRole::operatorRole, FlRole::manager, FlRole::clientAdmin};
    if (superAdmin)
        return all;
    QList<FlRole> roles;
    if (!role)
        return roles;
    for (FlRole r : all) {
        // The comparison is strict, so nobody can hand out their own role. It rests on the numeric
        // order of FlRole: reordering that enum changes who may grant what.
        if (int(r) < int(*role))
            roles.append(r);
    }
    return roles;
}

bool partnerManagesSite(const PartnerSummary &partner, const QString &slug)
{
    return std::any_of(partner.sites.cbegin(), partner.sites.cend(),
                       [&](const PartnerSite &site) { return site.slug == slug; });
}

// Returns a copy, so the result stays valid after the list is gone. When two partners hold the
// same site, the earlier one wins.
std::optional<PartnerSummary> managingPartnerOf(const QList<PartnerSummary> &partners, const QString &slug)
{
    for (const PartnerSummary &p : partners) {
        if (partnerManagesSite(p, slug))
            return p;
    }
    return std::nullopt;
}

std::array<std::optional<QString>, 3> hubTabCounts(const std::optional<TeamRoster> &roster,
                                                   const OnCallHeadline &headline)
{
    std::array<std::optional<QString>, 3> counts;
    // A loaded roster without entries still counts as "0"; the count is left out just while there
    // is no roster.
    if (roster)
        counts[0] = number(roster->entries.size());
    if (headline.state == OnCallHeadlineState::resolved) {
        counts[1] = number(headline.onCallNames.size()) + u" now"_s;
        // With one policy the count tells its steps, as in "3 steps" or "1 step"; with four it
        // reads "4 policies". Zero policies or an absent count leaves the third tab without a
        // count.
        const int policies = headline.policyCount.value_or(0);
        if (policies == 1) {
            const int steps = headline.singlePolicySteps.value_or(0);
            counts[2] = number(steps) + (steps == 1 ? u" step"_s : u" steps"_s);
        } else if (policies >= 2) {
            counts[2] = number(policies) + u" policies"_s;
        }
    }
    return counts;
}

// The first two tiles depend on the statistics and the last two on the headline, so either half
// can be filled while the other still waits or has failed. The tile order is fixed, since the code
// below fills the tiles by index.
std::array<TeamStatTileSpec, 4> teamStatTiles(const std::optional<TeamStats> &stats, bool failed,
                                               const OnCallHeadline &headline)
{
    std::array<TeamStatTileSpec, 4> tiles;
    tiles[0] = {u"Members"_s, u"team-stat-members"_s, {}, {}, false, TeamTab::people};
    tiles[1] = {u"Can manage"_s, u"team-stat-can-manage"_s, {}, {}, false, TeamTab::people};
    tiles[2] = {u"On call now"_s, u"team-stat-on-call"_s, {}, {}, false, TeamTab::onCall};
    tiles[3] = {u"Can't be reached"_s, u"team-stat-unreachable"_s, {}, {}, false, TeamTab::onCall};
    if (stats) {
        tiles[0].value = number(stats->memberCount);
        tiles[0].detail = stats->memberBreakdown;
        tiles[1].value = number(stats->canManageCount);
        tiles[1].detail = stats->canManageBreakdown;
    } else {
        // The failed flag matters only without statistics; figures that are present are shown even
        // when it is set.
        const QString detail = failed ? u"Couldn't read the team"_s : u"Reading the team…"_s;
        tiles[0].detail = detail;
        tiles[1].detail = detail;
    }
    switch (headline.state) {
    case OnCallHeadlineState::loading:
        tiles[2].detail = u"Reading the alerting system…"_s;
        tiles[3].detail = u"Reading the alerting system…"_s;
        break;
    // Unlike loading, which leaves the value empty, a failed read puts a word in its place, so
    // that it can't be taken for a count of zero.
    case OnCallHeadlineState::unknown:
        for (int i : {2, 3}) {
            tiles[size_t(i)].value = u"Unknown"_s;
            tiles[size_t(i)].detail = u"Couldn't read the alerting system"_s;
        }
        break;
    case OnCallHeadlineState::resolved: {
        // With nobody on call the list of unreachable people is empty too, and "Everyone on call
        // can be reached" would then read as good news. The flag picks the other text.
        const bool nobodyOnCall = headline.onCallNames.isEmpty();
        tiles[2].value = number(headline.onCallNames.size());
        tiles[2].detail = formatNameList(headline.onCallNames).value_or(u"Nobody is on call"_s);
        tiles[3].value = number(headline.unreachableNames.size());
        if (headline.unreachableNames.isEmpty()) {
            tiles[3].detail = nobodyOnCall ? u"Nobody is on call"_s : u"Everyone on call can be reached"_s;
        } else {
            tiles[3].detail = formatNameList(headline.unreachableNames);
            // The one place that raises attention: at least one person on call can't be reached.
            tiles[3].attention = true;
        }
        break;
    }
    }
    return tiles;
}

// Works in two stages: find how many people are on call at a site known to be unreachable, then
// choose the wording by that number. A count of 0 says nobody is scheduled, 1 uses the singular,
// and 3 gives "3 people are on call at" the site, "but none of them has a working way to be
// alerted."
std::optional<SiteOnCallRow> siteOnCallRowFor(const std::optional<OnCallBoard> &board, const OnCallIndex &index,
                                              const QString &siteName)
{
    std::optional<qsizetype> n;
    // A board that is absent, unknown or silent on reachability falls through to the snapshot. One
    // that does answer is final, even when the snapshot disagrees.
    if (board && !board->unknown && board->siteReachable.has_value()) {
        if (*board->siteReachable)
            return std::nullopt;
        n = board->onCallNow().size();
    } else if (const auto &snapshot = index.snapshot()) {
        // Reachability must be an explicit false. An unset value gives no row, as does a missing
        // count, so the warning never rests on a guess.
        if (snapshot->siteReachable != std::optional<bool>(false) || !snapshot->onCallCount)
            return std::nullopt;
        n = *snapshot->onCallCount;
    } else {
        return std::nullopt;
    }
    if (*n <= 0)
        return SiteOnCallRow{u"No one is on call"_s, u"An alarm from "_s + siteName
                                                         + u" would not reach anybody right now. Nobody is scheduled on call."_s};
    if (*n == 1)
        return SiteOnCallRow{u"No one on call can be reached"_s,
                             u"1 person is on call at "_s + siteName
                                 + u", but they have no working way to be alerted."_s};
    return SiteOnCallRow{u"No one on call can be reached"_s,
                         number(*n) + u" people are on call at "_s + siteName
                             + u", but none of them has a working way to be alerted."_s};
}

QString hubHeaderLine(const QString &siteName, const std::optional<TeamRoster> &roster,
                      const QList<PartnerSummary> &partners, const QString &slug)
{
    // Stays empty until the roster has loaded, so the line starts as the bare site name even if
    // the partner list is already there.
    std::optional<QString> partner;
    if (roster) {
        // Kept apart from the label because the first partner member settles the search: if that
        // member has no label, the partner list is not consulted and the site name stands alone.
        bool found = false;
        for (const RosterEntry &entry : roster->entries) {
            if (entry.member.origin == MemberOrigin::partner) {
                partner = entry.member.originLabel;
                found = true;
                break;
            }
        }
        if (!found) {
            if (const auto managing = managingPartnerOf(partners, slug))
                partner = managing->name;
        }
    }
    return partner ? siteName + u" · managed with "_s + *partner : siteName;
}

bool hubMayManageRole(const std::optional<FlClaims> &claims, const QString &slug, FlRole role)
{
    if (!claims)
        return false;
    if (claims->superAdmin)
        return true;
    // A viewer without a role at this site manages nobody. The strict comparison also keeps people
    // from managing others of their own role.
    const auto own = claims->roleFor(slug);
    return own && int(role) < int(*own);
}

QString noSiteTitle() { return u"No site selected"_s; }
QString noSiteSubtitle() { return u"Choose a site from the header to see its team."_s; }
QString notManagerTitle() { return u"Team is for managers"_s; }
QString notManagerSubtitle(const QString &siteName)
{
    return u"Only managers and client admins can see this site's team. Ask a manager at "_s + siteName
           + u" if you need access."_s;
}
QString emptyRosterTitle() { return u"No members yet"_s; }
QString inviteFirstSubtitle() { return u"Invite the first person to this site."_s; }

// Sorts the roster's groups into site and other ones, adds a footer to the managing partner's
// group, or plans a card in its place when the roster has no partner group. The headings come last
// because they depend on whether there are others.
PeoplePlan peoplePlanFor(const TeamRoster &roster, const QList<PartnerSummary> &partners, const QString &slug,
                         const QString &siteName, const std::optional<FlClaims> &claims)
{
    PeoplePlan plan;
    plan.empty = roster.entries.isEmpty();
    const std::optional<PartnerSummary> managing = managingPartnerOf(partners, slug);
    // Gates both footers below. The empty slug check keeps the link from ending at
    // "/team/partners/".
    const bool canOpen = managing && !managing->slug.isEmpty() && claims
                         && claims->canManagePartnerTeam(managing->slug);

    // Points into the caller's roster, which outlives this call. Holds partner groups only, while
    // otherGroups takes every group that is not the site's.
    QList<const RosterGroup *> partnerGroups;
    for (const RosterGroup &group : roster.groups) {
        if (group.section == RosterSection::site) {
            plan.siteGroups.append({group, std::nullopt});
        } else {
            plan.otherGroups.append({group, std::nullopt});
            if (group.section == RosterSection::partner)
                partnerGroups.append(&group);
        }
    }
    const bool partnerMissing = managing && partnerGroups.isEmpty();
    // A missing partner counts as others, so the site heading also appears when the roster holds
    // nothing but site groups.
    plan.hasOthers = !plan.otherGroups.isEmpty() || partnerMissing;

    if (managing && canOpen) {
        for (PeopleGroup &g : plan.otherGroups) {
            if (g.group.section != RosterSection::partner)
                continue;
            // A lone partner group is taken as the managing partner's whatever its title. With
            // several, the title must equal the partner's name in upper case.
            const bool isManaging = partnerGroups.size() == 1 || g.group.title == managing->name.toUpper();
            if (!isManaging)
                continue;
            // The footer prefers the label carried by the group's first member and falls back to
            // the partner's name when that is absent or blank.
            QString name = g.group.entries.isEmpty() ? QString()
                                                     : g.group.entries.first().member.originLabel.value_or(QString())
                                                           .trimmed();
            if (name.isEmpty())
                name = managing->name;
            g.footer = footerFor(name, managing->slug);
        }
    }
    if (partnerMissing) {
        MissingPartnerCard card;
        card.header = managing->name;
        card.caption = partnerCaption(managing->name);
        card.row = u"Nobody from "_s + managing->name + u" on this list yet"_s;
        if (canOpen)
            card.footer = footerFor(managing->name, managing->slug);
        plan.missingPartner = card;
    }

    if (plan.hasOthers) {
        qsizetype siteCount = 0;
        // Counts members by their own origin rather than by group, giving "1 person from" or "5
        // people from" the site.
        for (const RosterEntry &e : roster.entries)
            siteCount += e.member.origin == MemberOrigin::site ? 1 : 0;
        plan.siteHeading = u"This site"_s;
        plan.siteCountLine = number(siteCount) + (siteCount == 1 ? u" person from "_s : u" people from "_s) + siteName;
    }
    if (plan.siteGroups.isEmpty())
        plan.noSiteGroupRow = u"Nobody from "_s + siteName + u" yet"_s;
    return plan;
}

} // namespace korvo
