#pragma once
// The words of the escalation chain's changes: the step's action menu, the
// confirmations of removing a step or a destination, the labels the write
// loop puts on its consequence confirmation, and the success texts.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallchoice.h"
#include "ui/modal/korvoconfirmspec.h"

#include <QList>
#include <QSet>
#include <QString>

namespace korvo {

// What a step's menu offers.
enum class ChainStepAction { changeWait, addTarget, removeTarget, moveEarlier, moveLater, remove };

namespace escalationActionTexts {
inline const QString addLabel = QStringLiteral("Add");
inline const QString saveLabel = QStringLiteral("Save");
inline const QString takeOffAnywayLabel = QStringLiteral("Take off anyway");
inline const QString moveAnywayLabel = QStringLiteral("Move anyway");
inline const QString removeAnywayLabel = QStringLiteral("Remove anyway");
inline const QString stepMovedText = QStringLiteral("Step moved");
inline const QString stepRemovedText = QStringLiteral("Step removed");
inline const QString takeOffTitle = QStringLiteral("Take off this step");
} // namespace escalationActionTexts

// "Step <index + 1>".
[[nodiscard]] QString stepActionsTitle(int index);
// The step's menu: the wait and adding always, taking off with targets,
// the moves where the step can go, and removing last.
[[nodiscard]] QList<OnCallChoice<ChainStepAction>> stepActionChoices(const ChainPolicy &policy, int index);

// The wait offered for a new step: the last step's, else 5.
[[nodiscard]] int offeredWait(const ChainPolicy &policy);
// "<kind>:<id>" of every destination already on the step.
[[nodiscard]] QSet<QString> stepTargetKeys(const ChainStep &step);

[[nodiscard]] modal::KorvoConfirmSpec removeStepConfirm(const ChainPolicy &policy, const ChainStep &step, int index,
                                                        const QString &siteName);
// The step's destinations, each with its capitalised kind word; the value
// is the target's position on the step.
[[nodiscard]] QList<OnCallChoice<int>> removeTargetChoices(const ChainStep &step);
[[nodiscard]] modal::KorvoConfirmSpec removeTargetConfirm(const ChainStep &step, const ChainTarget &target);

[[nodiscard]] QString stepAddedText(const QString &policyName);
[[nodiscard]] QString repeatSavedText(const QString &policyName, int count);
// "Step now escalates after …".
[[nodiscard]] QString delaySavedText(int minutes);
[[nodiscard]] QString targetAddedText(const QString &label);
[[nodiscard]] QString targetRemovedText(const QString &label);

} // namespace korvo
