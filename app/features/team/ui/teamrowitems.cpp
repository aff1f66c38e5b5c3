/*
 * Flattens roster entries, groups and tile specs into value types that QML can read. A group
 * builds its rows, and each row builds its pills, so one call on a group yields the whole card.
 * Optional texts become empty strings, with a flag beside them where QML must know whether there
 * was a value. Each row also carries its entry's index in the full roster, which is how a tap
 * finds the member again.
 */
#include "features/team/ui/teamrowitems.h"

#include "design_system/components/rows/korvoavatar.h"
#include "ui/people/lastactivity.h"
#include "features/team/state/memberpills.h"
#include "features/team/state/teamhub.h"
#include "features/team/state/teamroster.h"

#include <algorithm>

namespace korvo::teamui {

TeamPillItem TeamPillItem::of(const TeamPill &pill)
{
    TeamPillItem item;
    // There is no default branch, so compilers that check enum switches can point out a kind not
    // handled here; such a pill would keep the role kind it starts with.
    switch (pill.kind) {
    case TeamPill::Kind::role:
        item.kind = TeamPillKind::role;
        break;
    case TeamPill::Kind::attention:
        item.kind = TeamPillKind::attention;
        break;
    case TeamPill::Kind::unreachable:
        item.kind = TeamPillKind::unreachable;
        break;
    }
    item.label = pill.label;
    item.emphasis = int(pill.emphasis);
    item.muted = pill.muted;
    return item;
}

TeamRowItem TeamRowItem::of(const RosterEntry &entry, const QDateTime &now, bool withOnCall, bool withOrigin,
                            int index)
{
    const TeamMember &m = entry.member;
    TeamRowItem row;
    row.username = m.username;
    row.email = m.email;
    // Without a name the initials stay empty; they are not derived from the e-mail or username.
    if (m.name && !m.name->isEmpty())
        row.initials = ds::avatar::monogramOf(*m.name);
    row.presence = int(avatarPresenceFor(m.enabled, m.lastSeen, now, m.state));
    row.name = entry.identifier();
    row.secondary = entry.secondaryLine().value_or(QString());
    row.rolePill = TeamPillItem::of(rolePillFor(m.role));
    if (const auto state = rowStatePillFor(m, entry.isSelf)) {
        row.hasStatePill = true;
        row.statePill = TeamPillItem::of(*state);
    }
    if (withOrigin) {
        if (const auto origin = originPillFor(m)) {
            row.hasOriginPill = true;
            row.originPill = TeamPillItem::of(*origin);
        }
    }
    if (withOnCall) {
        const MemberOnCallState state = entry.onCall.state;
        // The first argument says on call, the second unreachable. onCallUnreachable passes true
        // and true, onCall true and false, and other states false and false.
        const QList<TeamPill> pills = korvo::onCallPills(state == MemberOnCallState::onCall
                                                      || state == MemberOnCallState::onCallUnreachable,
                                                  state == MemberOnCallState::onCallUnreachable);
        for (const TeamPill &p : pills)
            row.onCallPills.append(TeamPillItem::of(p));
    }
    row.spoken = entry.semanticLabel;
    row.dimmed = !m.enabled;
    row.index = index;
    return row;
}

TeamGroupItem TeamGroupItem::of(const RosterGroup &group, const TeamRoster &roster, const QDateTime &now,
                                bool withOnCall, bool withOrigin)
{
    TeamGroupItem item;
    item.title = group.title;
    item.caption = group.caption;
    item.count = QString::number(group.entries.size());
    for (const RosterEntry &entry : group.entries) {
        // The group holds its own entries, so the place in the roster is found by comparing
        // members. The first match counts: a member found third gets index 2. No match gives -1,
        // which TeamHubModel::openMember ignores.
        const auto at = std::find_if(roster.entries.cbegin(), roster.entries.cend(),
                                     [&](const RosterEntry &e) { return e.member == entry.member; });
        const int index = at == roster.entries.cend() ? -1 : int(at - roster.entries.cbegin());
        item.rows.append(TeamRowItem::of(entry, now, withOnCall, withOrigin, index));
    }
    return item;
}

void TeamGroupItem::setFooter(const PartnerFooter &footer)
{
    // hasFooter is set together with the texts, so a card that never had a footer given keeps it
    // false.
    hasFooter = true;
    footerTitle = footer.title;
    footerSubtitle = footer.subtitle;
    footerLocation = footer.location;
}

TeamStatTileItem TeamStatTileItem::of(const TeamStatTileSpec &spec)
{
    TeamStatTileItem item;
    item.label = spec.label;
    item.key = spec.key;
    item.value = spec.value.value_or(QString());
    // Tells a missing value from an empty one, since both leave `value` empty. The detail has no
    // such flag, so there the two look alike.
    item.hasValue = spec.value.has_value();
    item.detail = spec.detail.value_or(QString());
    item.attention = spec.attention;
    item.tab = int(spec.tab);
    return item;
}

} // namespace korvo::teamui
