/*
 * Carries out the changes to an escalation chain as coroutines, each going from checks to a picker
 * or confirmation and then to a write. The write is a lambda around one client call, handed
 * through runChainWrite to the view's run(), together with a confirm label and a success text.
 * Every call carries the fingerprint of the policy copy the flow started with. Since view and
 * context can vanish during any wait, both are tested again after each picker or dialog.
 * stepActions is the hub that sends a menu choice on to the flow for it.
 */
#include "features/oncall/ui/escalationactions.h"

#include "features/oncall/state/escalationactiontexts.h"
#include "features/oncall/state/escalationsection.h"
#include "ui/people/teamerrors.h"
#include "features/oncall/ui/escalationpickers.h"
#include "features/oncall/ui/oncallpickers.h"
#include "ui/modal/modalhelpers.h"

namespace korvo::teamui {


namespace {

// The view is tested for null before isAttached() is called on it. A view that still exists but is
// detached counts as gone, so the flow ends without a message.
bool escalationGone(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context)
{
    return view.isNull() || context.isNull() || !view->isAttached();
}

// True when the action stops here: the view has gone, or the demo account
// was refused (with its message shown).
bool escalationRefused(const QPointer<OnCallBoardViewModel> &view, const QPointer<QQuickItem> &context)
{
    // The order matters: the demo check reads view->container(), which is reached only once view
    // and context are known to exist.
    return escalationGone(view, context) || refuseTeamWriteOnDemo(context.data(), view->container());
}

QCoro::Task<> runChainWrite(QPointer<OnCallBoardViewModel> view, QString confirmLabel, OnCallWrite write,
                       QString successText)
{
    // The callers have already tested the view, yet this coroutine holds its own QPointer and
    // tests it once more before dereferencing.
    if (view.isNull())
        co_return;
    co_await view->run(std::move(confirmLabel), std::move(write), std::move(successText));
}

} // namespace

QCoro::Task<> addChainStepFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               ChainPolicy policy)
{
    if (escalationRefused(view, context))
        co_return;
    // offeredWait(policy) is the wait the sheet's first picker is given as its current value. The
    // board is moved because nothing after this line reads it.
    const std::optional<AddStepResult> picked =
        co_await showAddStepSheet(context, std::move(board), offeredWait(policy));
    if (!picked || escalationGone(view, context))
        co_return;
    // Taken out of the optional so that the lambda can capture a plain value by copy. Should run()
    // call the write more than once, each call sends the same step and fingerprint.
    const AddStepResult step = *picked;
    // The two flags that run() passes are left unnamed because adding takes no confirmation
    // argument. The removals further down do use the first one.
    const OnCallWrite write = [policy, step](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId, bool,
                                             bool) -> QCoro::Task<> {
        (void)co_await client->addChainStep(siteId, policy.id, step.delayMinutes, step.kind, step.targetId,
                                            policy.fingerprint);
    };
    co_await runChainWrite(view, escalationActionTexts::addLabel, write, stepAddedText(policy.name));
}

QCoro::Task<> addChainStepTargetFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                     OnCallBoard board, ChainPolicy policy, ChainStep step)
{
    if (escalationRefused(view, context))
        co_return;
    // The keys of the step's present targets are passed as the excluded set, so a destination
    // already on this step is not offered again.
    const std::optional<ChainDestination> picked =
        co_await showChainTargetPicker(context, stepTargetKeys(step), std::move(board));
    if (!picked || escalationGone(view, context))
        co_return;
    const ChainDestination target = *picked;
    const OnCallWrite write = [policy, step, target](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                                     bool, bool) -> QCoro::Task<> {
        (void)co_await client->addChainStepTarget(siteId, policy.id, step.id, target.kind, target.id,
                                                  policy.fingerprint);
    };
    // The message names the target by the label it had in the picker, while the write itself uses
    // only its kind and id.
    co_await runChainWrite(view, escalationActionTexts::addLabel, write, targetAddedText(target.label));
}

namespace escalation {

QCoro::Task<> setRepeat(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy)
{
    if (escalationRefused(view, context))
        co_return;
    // The present count goes in as the picker's current value. Picking that same count still sends
    // a write, as the two are not compared.
    const std::optional<int> picked = co_await showRepeatPicker(context, policy.repeat);
    if (!picked || escalationGone(view, context))
        co_return;
    const int count = *picked;
    const OnCallWrite write = [policy, count](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId, bool,
                                              bool) -> QCoro::Task<> {
        (void)co_await client->setChainRepeat(siteId, policy.id, count, policy.fingerprint);
    };
    // The text is made from the picked count, not from policy.repeat, which still holds the old
    // one.
    co_await runChainWrite(view, escalationActionTexts::saveLabel, write, repeatSavedText(policy.name, count));
}

QCoro::Task<> setStepDelay(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                           ChainStep step)
{
    if (escalationRefused(view, context))
        co_return;
    const std::optional<int> picked = co_await showDelayPicker(context, step.delayMinutes);
    if (!picked || escalationGone(view, context))
        co_return;
    const int minutes = *picked;
    const OnCallWrite write = [policy, step, minutes](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                                      bool, bool) -> QCoro::Task<> {
        (void)co_await client->setChainStepDelay(siteId, policy.id, step.id, minutes, policy.fingerprint);
    };
    co_await runChainWrite(view, escalationActionTexts::saveLabel, write, delaySavedText(minutes));
}

QCoro::Task<> stepActions(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                          ChainPolicy policy, ChainStep step, int index)
{
    if (escalationRefused(view, context))
        co_return;
    // The choices depend on the step's place in the chain as well as on the policy, so `index`
    // must belong to `step` in this very copy of the policy.
    const std::optional<ChainStepAction> picked =
        co_await showOnCallChoice(context, stepActionChoices(policy, index), stepActionsTitle(index),
                                  std::optional<QString>(stepSubtitle(step)));
    if (!picked || escalationGone(view, context))
        co_return;
    // Exactly one case runs, so each may move policy and step into the flow it awaits. The index
    // is a plain int and stays readable after those moves.
    switch (*picked) {
    case ChainStepAction::changeWait:
        co_await setStepDelay(view, context, std::move(policy), std::move(step));
        break;
    case ChainStepAction::addTarget:
        co_await addChainStepTargetFlow(view, context, std::move(board), std::move(policy), std::move(step));
        break;
    case ChainStepAction::removeTarget:
        co_await removeStepTarget(view, context, std::move(policy), std::move(step));
        break;
    case ChainStepAction::moveEarlier:
        // Positions count from 0, like `index`: a step at 2 is sent to 1 here, and to 3 by
        // moveLater. moveStep passes the number to the client as it is.
        co_await moveStep(view, context, std::move(policy), std::move(step), index - 1);
        break;
    case ChainStepAction::moveLater:
        co_await moveStep(view, context, std::move(policy), std::move(step), index + 1);
        break;
    case ChainStepAction::remove:
        co_await removeStep(view, context, std::move(policy), std::move(step), index);
        break;
    }
}

QCoro::Task<> removeStep(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                         ChainStep step, int index)
{
    if (escalationGone(view, context))
        co_return;
    // The dialog text needs the site name, so the view has to be tested before this line as well
    // as after the dialog.
    const modal::KorvoConfirmSpec spec = removeStepConfirm(policy, step, index, view->siteName());
    const bool confirmed = co_await modal::showKorvoConfirm(context.data(), spec);
    if (!confirmed || escalationGone(view, context))
        co_return;
    // `confirm` is supplied by run() on each call. The answer to the dialog above is not
    // forwarded; it only decides whether the write starts at all.
    const OnCallWrite write = [policy, step](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                             bool confirm, bool) -> QCoro::Task<> {
        (void)co_await client->removeChainStep(siteId, policy.id, step.id, confirm, policy.fingerprint);
    };
    co_await runChainWrite(view, escalationActionTexts::removeAnywayLabel, write,
                           escalationActionTexts::stepRemovedText);
}

QCoro::Task<> moveStep(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                       ChainStep step, int toPosition)
{
    if (escalationGone(view, context))
        co_return;
    // A move has nothing to collect and asks no question here, so it goes straight from the check
    // to the write.
    const OnCallWrite write = [policy, step, toPosition](std::shared_ptr<TolvanOnCallBoardClient> client,
                                                         QString siteId, bool, bool) -> QCoro::Task<> {
        (void)co_await client->moveChainStep(siteId, policy.id, step.id, toPosition, policy.fingerprint);
    };
    co_await runChainWrite(view, escalationActionTexts::moveAnywayLabel, write, escalationActionTexts::stepMovedText);
}

QCoro::Task<> removeStepTarget(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                               ChainStep step)
{
    if (escalationGone(view, context))
        co_return;
    // The choice comes back as an index into step.targets, not as a target.
    const std::optional<int> picked =
        co_await showOnCallChoice(context, removeTargetChoices(step), escalationActionTexts::takeOffTitle);
    // The index is checked before at(), which requires a valid one. With 2 targets, 0 and 1 pass,
    // and an empty list lets nothing through.
    if (!picked || escalationGone(view, context) || *picked < 0 || *picked >= step.targets.size())
        co_return;
    // Copied out because the dialog text, the write and the success message all need this same
    // target after further waits.
    const ChainTarget target = step.targets.at(*picked);
    const modal::KorvoConfirmSpec spec = removeTargetConfirm(step, target);
    const bool confirmed = co_await modal::showKorvoConfirm(context.data(), spec);
    if (!confirmed || escalationGone(view, context))
        co_return;
    // A target is identified by its kind and id together, within the step and the policy.
    const OnCallWrite write = [policy, step, target](std::shared_ptr<TolvanOnCallBoardClient> client, QString siteId,
                                                     bool confirm, bool) -> QCoro::Task<> {
        (void)co_await client->removeChainStepTarget(siteId, policy.id, step.id, target.kind, target.id, confirm,
                                                     policy.fingerprint);
    };
    co_await runChainWrite(view, escalationActionTexts::takeOffAnywayLabel, write, targetRemovedText(target.label));
}

} // namespace escalation

} // namespace korvo::teamui
