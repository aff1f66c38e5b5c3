#pragma once
// The backend's raw member list as the team screens show it: one entry per
// person (a person listed twice keeps the higher role), each knowing whether
// the viewer may manage it, whether it is the viewer or the only client
// admin, its on-call state and its texts; sorted in one fixed order and
// grouped under titled groups. Also the statistics strip's figures. Pure.

#include "core/kernel/asyncvalue.h"
#include "features/oncall/data/oncallboard.h"
#include "features/team/data/teammember.h"
#include "features/oncall/state/oncallindex.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace korvo {

struct RosterEntry {
    TeamMember member;
    bool canManage = false;
    bool isSelf = false;
    bool hasDuplicateRoles = false;
    bool isLastClientAdmin = false;
    QString semanticLabel;
    MemberOnCall onCall;
    std::optional<QString> activityText;
    std::optional<QString> displayName;

    // The name, else the e-mail, else the username.
    [[nodiscard]] QString identifier() const;
    // The e-mail under a name; none when there is no name (never shown twice).
    [[nodiscard]] std::optional<QString> address() const;
    // The address and the activity, those present, joined by " · ".
    [[nodiscard]] std::optional<QString> secondaryLine() const;
    bool operator==(const RosterEntry &) const = default;
};

enum class RosterSection { staff, partner, site };

struct RosterGroup {
    RosterSection section = RosterSection::site;
    QString title;
    QString caption;
    QList<RosterEntry> entries;
    bool operator==(const RosterGroup &) const = default;
};

struct TeamRoster {
    QList<RosterEntry> entries;
    QList<RosterGroup> groups;

    // Entries whose role is manager or client admin.
    [[nodiscard]] qsizetype canManageCount() const;
    [[nodiscard]] bool isEmpty() const { return entries.isEmpty(); }
    bool operator==(const TeamRoster &) const = default;
};

struct TeamStats {
    qsizetype memberCount = 0;
    std::optional<QString> memberBreakdown;
    qsizetype canManageCount = 0;
    std::optional<QString> canManageBreakdown;
    bool operator==(const TeamStats &) const = default;
};

enum class OnCallHeadlineState { loading, unknown, resolved };

struct OnCallHeadline {
    OnCallHeadlineState state = OnCallHeadlineState::loading;
    QStringList onCallNames;
    QStringList unreachableNames;
    std::optional<int> policyCount;
    std::optional<int> singlePolicySteps;
    bool operator==(const OnCallHeadline &) const = default;
};

using RoleTest = std::function<bool(FlRole)>;
using OriginTest = std::function<bool(MemberOrigin)>;

// True for site members only: the hub manages no partner or staff entry.
[[nodiscard]] bool siteOriginOnly(MemberOrigin origin);

// The hub groups by origin with its site's on-call index; the partner screen
// manages every origin (its rights allow) and has no index.
[[nodiscard]] TeamRoster deriveRoster(const RoleTest &canManageRole, const QList<TeamMember> &members,
                                      const QDateTime &now, const QString &viewerEmail, const QString &viewerUsername,
                                      bool groupByOrigin = false, const OriginTest &manageableOrigin = siteOriginOnly,
                                      const OnCallIndex &onCall = OnCallIndex::empty());

// "<label> manages this site. Its people are managed on the <label> team page, not here."
[[nodiscard]] QString partnerCaption(const QString &label);

// The spoken description of a row: role, who, account, "you", origin, last
// activity and on-call state, joined by ", ".
[[nodiscard]] QString rosterSemanticLabel(bool isSelf, const TeamMember &member, const QDateTime &now,
                                          const MemberOnCall &onCall);

[[nodiscard]] TeamStats deriveTeamStats(const TeamRoster &roster);
[[nodiscard]] OnCallHeadline deriveOnCallHeadline(const AsyncValue<OnCallBoard> &value);
// "A · B", "A · B · +3 more"; none for no names.
[[nodiscard]] std::optional<QString> formatNameList(const QStringList &names);

} // namespace korvo
