#pragma once
// The partner team screen's state, one per partner: the partner's label,
// whether the viewer may read its team and which roles the viewer may give
// there, and the roster as it loads (kept while it loads again and beside a
// failed reload). Built from the claims, the partners, the rights, the
// partner's list, the viewer and the clock by pure builders.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "domain/entities/flclaims.h"
#include "domain/session/effectiveidentity.h"
#include "features/team/data/teammember.h"
#include "features/team/state/teamroster.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

struct PartnerRoster {
    TeamRoster roster;
    // The time the roster's texts were made for.
    QDateTime now;
    QString summary;

    [[nodiscard]] bool isEmpty() const { return roster.isEmpty(); }
    bool operator==(const PartnerRoster &) const = default;
};

struct PartnerTeamState {
    QString label;
    bool canRead = false;
    // Empty when the viewer may not read the team.
    QList<FlRole> assignable;
    // Never loads when the viewer may not read the team.
    AsyncValue<PartnerRoster> roster;

    bool operator==(const PartnerTeamState &) const = default;
};

struct PartnerTeamInputs {
    QString partner;
    std::optional<FlClaims> claims;
    QList<PartnerSummary> partners;
    bool canRead = false;
    AsyncValue<QList<TeamMember>> list;
    std::optional<EffectiveIdentity> viewer;
    QDateTime now;
};

[[nodiscard]] PartnerTeamState partnerTeamState(const PartnerTeamInputs &in);

// Keyed by partner slug; reads the partner's list only when the viewer may.
extern const Family<Provider<PartnerTeamState>, QString> partnerTeamStateProvider;

} // namespace korvo
