#pragma once
// What a can't-delete sheet links to: each blocker paired with the place on
// the board that shows it (a schedule card on the On call tab, a policy block
// on the Escalation tab), when the board still has it.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallboardview.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// A scroll target: the section that shows it and the anchor of its card.
struct OnCallJump {
    OnCallSection section = OnCallSection::onCall;
    QString anchorKey;

    bool operator==(const OnCallJump &) const = default;
};

// "schedule:<id>" and "policy:<id>": the keys the sections register their
// cards under.
[[nodiscard]] QString scheduleAnchorKey(const QString &scheduleId);
[[nodiscard]] QString policyAnchorKey(const QString &policyId);

// Where the app shows `section`: the team hub's tab, "/team?tab=oncall" or
// "/team?tab=escalation".
[[nodiscard]] QString onCallSectionLocation(OnCallSection section);

struct DependentRow {
    DeleteBlocker blocker;
    std::optional<OnCallJump> jumpTo;

    bool operator==(const DependentRow &) const = default;
};

// A schedule or policy still on `board` has a jump; a service, another kind
// or something gone from the board has none.
[[nodiscard]] std::optional<OnCallJump> jumpTo(const OnCallBoard &board, const DeleteBlocker &blocker);
// One row per blocker, in the given order.
[[nodiscard]] QList<DependentRow> dependentRows(const OnCallBoard &board, const QList<DeleteBlocker> &blockers);

// "Delete the <name> escalation policy?"
[[nodiscard]] QString deletePolicyQuestion(const QString &policyName);

} // namespace korvo
