#pragma once
// What the team hub shows, computed from provider values: the roles a user
// may hand out, the tab counts, the statistics tiles, the site on-call row,
// the header line and the plan of the People tab (groups, partner footer,
// missing partner card). Pure functions; the hub's view model calls them on
// every rebuild.

#include "domain/entities/flclaims.h"
#include "features/oncall/data/oncallboard.h"
#include "features/team/data/teammember.h"
#include "features/oncall/state/oncallindex.h"
#include "features/team/state/teamroster.h"
#include "features/team/state/teamtab.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace korvo {

// The roles a user with `role` at the site may hand out: every role for a
// super admin, else those below the user's own (none without a role).
[[nodiscard]] QList<FlRole> assignableRolesFor(std::optional<FlRole> role, bool superAdmin);

// A partner manages a site when one of its sites has that slug.
[[nodiscard]] bool partnerManagesSite(const PartnerSummary &partner, const QString &slug);
// The first partner of the list that manages the site.
[[nodiscard]] std::optional<PartnerSummary> managingPartnerOf(const QList<PartnerSummary> &partners,
                                                              const QString &slug);

// The tab bar's counts, in TeamTab order.
[[nodiscard]] std::array<std::optional<QString>, 3> hubTabCounts(const std::optional<TeamRoster> &roster,
                                                                 const OnCallHeadline &headline);

struct TeamStatTileSpec {
    QString label;
    QString key;
    std::optional<QString> value;
    std::optional<QString> detail;
    bool attention = false;
    TeamTab tab = TeamTab::people;
    bool operator==(const TeamStatTileSpec &) const = default;
};
// The four tiles of the statistics strip.
[[nodiscard]] std::array<TeamStatTileSpec, 4> teamStatTiles(const std::optional<TeamStats> &stats, bool failed,
                                                             const OnCallHeadline &headline);

struct SiteOnCallRow {
    QString title;
    QString subtitle;
    bool operator==(const SiteOnCallRow &) const = default;
};
// The row that tells an alarm would reach nobody: from a known board with a
// known reachability, else from the summary's snapshot; none when the site
// can be reached or nothing says.
[[nodiscard]] std::optional<SiteOnCallRow> siteOnCallRowFor(const std::optional<OnCallBoard> &board,
                                                            const OnCallIndex &index, const QString &siteName);

// "<site name>", then " · managed with <partner>" when a partner is known.
[[nodiscard]] QString hubHeaderLine(const QString &siteName, const std::optional<TeamRoster> &roster,
                                    const QList<PartnerSummary> &partners, const QString &slug);

// May the viewer manage a member of `role` on the hub: a super admin always,
// else only roles below the viewer's own at the site.
[[nodiscard]] bool hubMayManageRole(const std::optional<FlClaims> &claims, const QString &slug, FlRole role);

// The page's own cards.
[[nodiscard]] QString noSiteTitle();
[[nodiscard]] QString noSiteSubtitle();
[[nodiscard]] QString notManagerTitle();
[[nodiscard]] QString notManagerSubtitle(const QString &siteName);

// The People tab's groups and cards.
struct PartnerFooter {
    QString title;    // "<partner> team page"
    QString subtitle; // "Where <partner>'s own people are invited and their roles changed."
    QString location; // "/team/partners/<slug>"
    bool operator==(const PartnerFooter &) const = default;
};
struct PeopleGroup {
    RosterGroup group;
    std::optional<PartnerFooter> footer;
    bool operator==(const PeopleGroup &) const = default;
};
struct MissingPartnerCard {
    QString header;
    QString caption;
    QString row; // "Nobody from <partner> on this list yet"
    std::optional<PartnerFooter> footer;
    bool operator==(const MissingPartnerCard &) const = default;
};
struct PeoplePlan {
    bool empty = false;     // the roster has no entries
    bool hasOthers = false; // staff or partner groups, or the partner is missing
    QString siteHeading;    // "This site", with others
    QString siteCountLine;  // "<n> people from <site name>", with others
    std::optional<QString> noSiteGroupRow; // "Nobody from <site name> yet"
    QList<PeopleGroup> siteGroups;
    QList<PeopleGroup> otherGroups;
    std::optional<MissingPartnerCard> missingPartner;
    bool operator==(const PeoplePlan &) const = default;
};
[[nodiscard]] PeoplePlan peoplePlanFor(const TeamRoster &roster, const QList<PartnerSummary> &partners,
                                       const QString &slug, const QString &siteName,
                                       const std::optional<FlClaims> &claims);

[[nodiscard]] QString emptyRosterTitle();
[[nodiscard]] QString inviteFirstSubtitle();

} // namespace korvo
