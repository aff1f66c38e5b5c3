/*
 * Defines coverShift() as a coroutine that finishes without suspending and leaves its arguments
 * unread; it opens no dialog and changes no board.
 */
#include "features/team/ui/oncallcover.h"

namespace korvo::teamui {

QCoro::Task<> coverShift(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                         BoardSchedule schedule, QDateTime now, std::optional<BoardPerson> comingOff)
{
    Q_UNUSED(view);
    Q_UNUSED(context);
    Q_UNUSED(board);
    Q_UNUSED(schedule);
    Q_UNUSED(now);
    Q_UNUSED(comingOff);
    co_return;
}

} // namespace korvo::teamui
