#pragma once
// What the partner team screen says: the partner's label, the title, the
// card for someone who may not see the team, the summary line and the
// empty roster's texts, and which roles the viewer manages there.

#include "domain/entities/flclaims.h"
#include "features/team/data/teammember.h"
#include "features/team/state/teamlayout.h"
#include "features/team/state/teamroster.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// The slug in capitals.
[[nodiscard]] QString partnerFallbackLabel(const QString &slug);
// The name of the first partner with the slug, else the fallback label.
[[nodiscard]] QString partnerLabelFor(const QString &slug, const QList<PartnerSummary> &partners);
// "<label> team" at stacked density, else "Team · <label>".
[[nodiscard]] QString partnerTitle(const QString &label, TeamRowDensity density);
[[nodiscard]] QString partnerNoAccessTitle(const QString &label);
[[nodiscard]] QString partnerNoAccessSubtitle(const QString &label);
// "<n> member(s)", then " · <k> can manage this team" when k > 0.
[[nodiscard]] QString partnerSummary(const TeamRoster &roster);
[[nodiscard]] QString partnerEmptyTitle(const QString &label);
[[nodiscard]] QString partnerEmptySubtitle(const QString &label);
// A super admin manages every role; otherwise roles strictly below the
// viewer's partner role, and none without one.
[[nodiscard]] bool partnerMayManageRole(const std::optional<FlClaims> &claims, const QString &slug, FlRole role);

} // namespace korvo
