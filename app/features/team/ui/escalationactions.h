#pragma once
// The escalation section's writes: steps added, moved, removed, re-timed and
// re-targeted, and the chain's repeat. Each refuses on the demo account,
// collects in its pickers, then runs through the view's write loop.

#include "features/team/data/oncallboard.h"
#include "features/team/ui/oncallboardviewmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>

namespace korvo::teamui {

QCoro::Task<> addChainStepFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               ChainPolicy policy);
QCoro::Task<> addChainStepTargetFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                     OnCallBoard board, ChainPolicy policy, ChainStep step);

} // namespace korvo::teamui
