#pragma once
// The escalation section's writes: steps added, moved, removed, re-timed and
// re-targeted, and the chain's repeat. Each refuses on the demo account,
// collects in its pickers, then runs through the view's write loop.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/ui/oncallboardviewmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>

namespace korvo::teamui {

QCoro::Task<> addChainStepFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               ChainPolicy policy);
QCoro::Task<> addChainStepTargetFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                     OnCallBoard board, ChainPolicy policy, ChainStep step);

// The other changes of a chain. Those reached only through a step's menu
// (removeStep, moveStep, removeStepTarget) do not refuse on the demo
// account themselves: the menu has.
namespace escalation {

QCoro::Task<> setRepeat(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy);
QCoro::Task<> setStepDelay(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                           ChainStep step);
// The step's menu, then the chosen change; `index` is the step's position.
QCoro::Task<> stepActions(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                          ChainPolicy policy, ChainStep step, int index);
QCoro::Task<> removeStep(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                         ChainStep step, int index);
QCoro::Task<> moveStep(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                       ChainStep step, int toPosition);
QCoro::Task<> removeStepTarget(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, ChainPolicy policy,
                               ChainStep step);

} // namespace escalation

} // namespace korvo::teamui
