/*
 * Builds the menu of a chain step, the confirmations shown before something is taken away, and the
 * short texts that follow a change. The functions only read the policy or step passed in and
 * change nothing on the chain. Step indexes count from 0 in the arguments and from 1 in the
 * wording.
 */
#include "features/oncall/state/escalationactiontexts.h"

#include "features/oncall/state/escalationpickers.h"
#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/oncalltime.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString stepActionsTitle(int index)
{
    return u"Step %1"_s.arg(index + 1);
}

QList<OnCallChoice<ChainStepAction>> stepActionChoices(const ChainPolicy &policy, int index)
{
    QList<OnCallChoice<ChainStepAction>> choices{
        {u"Change how long it waits"_s, std::nullopt, ChainStepAction::changeWait, false},
        {u"Add someone to this step"_s, std::nullopt, ChainStepAction::addTarget, false},
    };
    // Guards each steps.at(index) below, which must not be called out of range. An index outside
    // the chain still yields the entries that don't depend on the step's contents or position.
    const bool valid = index >= 0 && index < policy.steps.size();
    if (valid && !policy.steps.at(index).targets.isEmpty())
        choices.append({u"Take someone off this step"_s, std::nullopt, ChainStepAction::removeTarget, false});
    if (valid && index > 0)
        choices.append({u"Move earlier"_s, std::nullopt, ChainStepAction::moveEarlier, false});
    // In a chain of three, index 0 can only move later, index 1 both ways and index 2 only
    // earlier. A single step gets neither move.
    if (valid && index < policy.steps.size() - 1)
        choices.append({u"Move later"_s, std::nullopt, ChainStepAction::moveLater, false});
    choices.append(
        {u"Remove this step"_s, u"The chain skips straight to the next one."_s, ChainStepAction::remove, false});
    return choices;
}

int offeredWait(const ChainPolicy &policy)
{
    // constLast() needs a non-empty list. The same 5 stands in when the last step exists but its
    // wait is unknown.
    if (policy.steps.isEmpty())
        return 5;
    return policy.steps.constLast().delayMinutes.value_or(5);
}

QSet<QString> stepTargetKeys(const ChainStep &step)
{
    // The kind is part of each key, so a schedule and a rotation with the same id stay apart. The
    // keys have the form chainTargetChoices() looks up, so the set can serve as its excluded keys.
    QSet<QString> keys;
    for (const ChainTarget &target : step.targets)
        keys.insert(chainTargetKey(target.kind, target.id));
    return keys;
}

modal::KorvoConfirmSpec removeStepConfirm(const ChainPolicy &policy, const ChainStep &step, int index,
                                          const QString &siteName)
{
    QString message;
    // The warning depends on how many steps the chain has before the removal. The two-argument
    // arg() fills both places in one pass, so a "%2" inside a policy name is not taken for a
    // placeholder.
    if (policy.steps.size() == 1) {
        message = u"This is the only step in %1. Removing it leaves the chain empty, and an alarm at %2 would be "
                  "raised with nobody told."_s.arg(policy.name, siteName);
    } else {
        message = u"The chain skips straight from the step before it to the one after. "_s;
        // Left out when nobody is reached, as the sentence would otherwise end without a name.
        if (!step.reaches.isEmpty())
            message += u"It currently reaches "_s + step.reaches.join(u", "_s) + u'.';
    }
    return {u"Remove step %1?"_s.arg(index + 1), message, u"Remove step"_s};
}

QList<OnCallChoice<int>> removeTargetChoices(const ChainStep &step)
{
    QList<OnCallChoice<int>> choices;
    // The value is the position at the time the list is built, so it fits only as long as the
    // step's targets keep their order and number.
    for (int i = 0; i < step.targets.size(); ++i) {
        const ChainTarget &target = step.targets.at(i);
        choices.append({target.label, EscalationStepper::targetKindWord(target.kind), i, false});
    }
    return choices;
}

modal::KorvoConfirmSpec removeTargetConfirm(const ChainStep &step, const ChainTarget &target)
{
    // Counts the targets before the removal: 1 means that none is left afterwards. The step is not
    // searched for the target, so the caller passes one that is on it.
    const QString message = step.targets.size() == 1
        ? u"This is the only thing on the step, so the step will page nobody. The alerting system gives no warning "
          "when a leg of a chain goes quiet."_s
        : u"The step keeps its other destinations and stops paging %1."_s.arg(target.label);
    return {u"Take %1 off this step?"_s.arg(target.label), message, u"Take off"_s};
}

QString stepAddedText(const QString &policyName)
{
    return u"Step added to "_s + policyName;
}

QString repeatSavedText(const QString &policyName, int count)
{
    if (count == 0)
        return policyName + u" no longer repeats"_s;
    // The count is turned into a string because the arg() that takes several values at once
    // accepts only strings. A count of 1 reads "repeats 1 time", 3 reads "repeats 3 times".
    return u"%1 repeats %2 %3"_s.arg(policyName, QString::number(count), count == 1 ? u"time"_s : u"times"_s);
}

QString delaySavedText(int minutes)
{
    return u"Step now escalates "_s + formatDelay(minutes);
}

QString targetAddedText(const QString &label)
{
    return label + u" added to the step"_s;
}

QString targetRemovedText(const QString &label)
{
    return label + u" taken off the step"_s;
}

} // namespace korvo
