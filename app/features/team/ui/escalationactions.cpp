/*
 * Both flows finish without reading their arguments, showing anything or writing anything. The
 * co_return makes each body a coroutine, so a caller can still await it, and Q_UNUSED only
 * silences warnings about the parameters.
 */
#include "features/team/ui/escalationactions.h"

namespace korvo::teamui {

QCoro::Task<> addChainStepFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               ChainPolicy policy)
{
    Q_UNUSED(view);
    Q_UNUSED(context);
    Q_UNUSED(board);
    Q_UNUSED(policy);
    co_return;
}

QCoro::Task<> addChainStepTargetFlow(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                     OnCallBoard board, ChainPolicy policy, ChainStep step)
{
    Q_UNUSED(view);
    Q_UNUSED(context);
    Q_UNUSED(board);
    Q_UNUSED(policy);
    Q_UNUSED(step);
    co_return;
}

} // namespace korvo::teamui
