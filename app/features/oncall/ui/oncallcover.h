#pragma once
// Cover: a time-boxed swap on one schedule, booked from the board view with
// its consequence confirmed, refused conflicts told, and an Undo.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "ui/modal/snackbar.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace korvo {
class ProviderContainer;
}

namespace korvo::teamui {

// The cover flow for `schedule` from `now`; `comingOff` is the person whose
// shift is covered, if one was chosen. Marks the view busy while it writes.
QCoro::Task<> coverShift(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context, OnCallBoard board,
                         BoardSchedule schedule, QDateTime now, std::optional<BoardPerson> comingOff);

// Cancels a booked cover: one deleteCover through the board of `siteId`,
// its outcome on `messenger` ("Cover cancelled", the refusal's message or
// the team sentence). Leaves the view's busy state alone.
QCoro::Task<> undoCover(modal::SnackBarMessenger messenger, ProviderContainer *container, QString siteId,
                        QString coverId, QString scheduleId);

} // namespace korvo::teamui
