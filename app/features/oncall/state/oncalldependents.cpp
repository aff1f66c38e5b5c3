/*
 * Links the blockers of a refused deletion to their cards on the board. dependentRows asks jumpTo
 * for each blocker, and jumpTo builds its anchors with the same key functions the sections use, so
 * a change of key format belongs in those functions.
 */
#include "features/oncall/state/oncalldependents.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QString scheduleAnchorKey(const QString &scheduleId)
{
    return u"schedule:"_s + scheduleId;
}

QString policyAnchorKey(const QString &policyId)
{
    return u"policy:"_s + policyId;
}

QString onCallSectionLocation(OnCallSection section)
{
    return section == OnCallSection::escalation ? u"/team?tab=escalation"_s : u"/team?tab=oncall"_s;
}

std::optional<OnCallJump> jumpTo(const OnCallBoard &board, const DeleteBlocker &blocker)
{
    // Generic because schedules and policies are different types that both have an id.
    const auto sameId = [&blocker](const auto &item) { return item.id == blocker.id; };
    // Kind and presence must both match: a schedule blocker whose id is found among the policies
    // alone gets no jump.
    if (blocker.kind == u"schedule"_s && std::ranges::any_of(board.schedules, sameId))
        return OnCallJump{OnCallSection::onCall, scheduleAnchorKey(blocker.id)};
    if (blocker.kind == u"policy"_s && std::ranges::any_of(board.policies, sameId))
        return OnCallJump{OnCallSection::escalation, policyAnchorKey(blocker.id)};
    return std::nullopt;
}

QList<DependentRow> dependentRows(const OnCallBoard &board, const QList<DeleteBlocker> &blockers)
{
    QList<DependentRow> rows;
    rows.reserve(blockers.size());
    for (const DeleteBlocker &blocker : blockers)
        rows.append(DependentRow{blocker, jumpTo(board, blocker)});
    return rows;
}

QString deletePolicyQuestion(const QString &policyName)
{
    return u"Delete the "_s + policyName + u" escalation policy?"_s;
}

} // namespace korvo
