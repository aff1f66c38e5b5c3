#pragma once
// The On call section's writes: a person added to a schedule, their hours
// changed, taken off, a schedule created or deleted, a rotation created, and
// the coverage card's repairs. Each refuses on the demo account, collects in
// its sheets (going on only while the view and its context live), then runs
// through the view's write loop or deletion flow.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/coveragecard.h"
#include "features/oncall/ui/oncallboardviewmodel.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>

namespace korvo::teamui {

// "Change their hours", "Cover their shift" or "Take them off this schedule".
QCoro::Task<> personActions(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                            BoardSchedule schedule, ScheduleTarget target);
// A person picked from those not yet on the schedule, their hours, the write.
QCoro::Task<> addPersonToSchedule(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                  OnCallBoard board, BoardSchedule schedule);
QCoro::Task<> changeHours(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, BoardSchedule schedule,
                          ScheduleTarget target);
// Confirmed first; a consequence the backend names is confirmed again.
QCoro::Task<> removePerson(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                           BoardSchedule schedule, ScheduleTarget target);
QCoro::Task<> deleteSchedule(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                             BoardSchedule schedule);
// A name, then a time zone.
QCoro::Task<> createSchedule(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context);
QCoro::Task<> createRotation(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                             QDateTime now);
// What a coverage verdict's row does when tapped.
QCoro::Task<> runCoverageRepair(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                OnCallBoard board, CoverageRepair repair);

} // namespace korvo::teamui
