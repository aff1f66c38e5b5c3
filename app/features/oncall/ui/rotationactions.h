#pragma once
// The rotation card's writes: its settings, its order, a hand-over to one
// participant and its deletion. Each refuses on the demo account, collects
// in its sheet or confirmation, then runs through the view's write loop.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/ui/oncallboardviewmodel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>

namespace korvo::teamui {

QCoro::Task<> rotationSettings(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               BoardRotation rotation, QDateTime now);
QCoro::Task<> editParticipants(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                               BoardRotation rotation);
QCoro::Task<> handOverTo(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, BoardRotation rotation,
                         RotationParticipant participant);
QCoro::Task<> deleteRotation(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                             BoardRotation rotation);

} // namespace korvo::teamui
