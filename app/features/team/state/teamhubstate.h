#pragma once
// The team hub's state: which page shows (no site, not a manager, the hub),
// the site, the roles the viewer may give, what the header, statistics, tab
// counts and site on-call row say, and the site's roster with the People
// tab's plan as it loads (kept while it loads again and beside a failed
// reload). Built from the current site, the claims, the site's lists and
// on-call state, the partners, the viewer and the clock by pure builders.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "data/sites/site.h"
#include "domain/entities/flclaims.h"
#include "domain/session/effectiveidentity.h"
#include "features/oncall/data/oncallboard.h"
#include "features/team/data/teammember.h"
#include "features/oncall/state/oncallindex.h"
#include "features/team/state/teamhub.h"
#include "features/team/state/teamroster.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace korvo {

enum class TeamHubPage { noSite, notManager, hub };

struct HubRoster {
    TeamRoster roster;
    // The time the roster's texts were made for.
    QDateTime now;
    PeoplePlan plan;

    // The People tab's empty card: no entries at all.
    [[nodiscard]] bool isEmpty() const { return plan.empty; }
    bool operator==(const HubRoster &) const = default;
};

struct TeamHubState {
    TeamHubPage page = TeamHubPage::noSite;
    std::optional<QString> slug;
    QString siteName;
    // The page's card when it is not the hub.
    QString cardTitle;
    QString cardSubtitle;
    // The rest is the hub's.
    QList<FlRole> assignable;
    QString headerLine;
    std::array<std::optional<QString>, 3> counts;
    std::array<TeamStatTileSpec, 4> tiles;
    std::optional<SiteOnCallRow> siteOnCall;
    bool showInvite = false;
    AsyncValue<HubRoster> roster;

    bool operator==(const TeamHubState &) const = default;
};

struct TeamHubInputs {
    std::optional<QString> slug;
    std::optional<FlClaims> claims;
    std::optional<Site> site;
    // Only read on the hub page.
    AsyncValue<QList<TeamMember>> list;
    OnCallIndex index = OnCallIndex::empty();
    QList<PartnerSummary> partners;
    AsyncValue<OnCallBoard> board;
    std::optional<EffectiveIdentity> viewer;
    QDateTime now;
};

// Whether the inputs make the hub page (else a card): a site, and claims that manage its team.
[[nodiscard]] bool isHubPage(const TeamHubInputs &in);
[[nodiscard]] TeamHubState teamHubState(const TeamHubInputs &in);

// The hub of the current site; reads the site's lists only on the hub page.
extern const Provider<TeamHubState> teamHubStateProvider;

} // namespace korvo
