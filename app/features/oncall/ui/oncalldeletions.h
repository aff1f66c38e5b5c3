#pragma once
// The frame's deletion pieces: the can't-delete sheet that lists what still
// points at an object (with links to the schedules and policies on the
// board), and the deletion of an escalation policy.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncalldependents.h"
#include "features/oncall/ui/oncallboardviewmodel.h"
#include "features/oncall/ui/oncallviewtexts.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>

#include <optional>

namespace korvo::teamui {

// The sheet's rows: each dependent's sentence and whether it links.
[[nodiscard]] QList<CantDeleteRowItem> cantDeleteSheetRows(const QList<DependentRow> &rows);

// Shows the sheet over the window of `context`. A row with a jump closes the
// sheet and completes with that jump; dismissal completes with nothing.
[[nodiscard]] QCoro::Task<std::optional<OnCallJump>> showCantDeleteSheet(QPointer<QQuickItem> context,
                                                                       QList<DependentRow> rows, QString title);

// "Delete the <name> escalation policy?", then one DELETE of the policy;
// blocked, it shows the can't-delete sheet at once.
QCoro::Task<> deleteChainPolicy(QPointer<OnCallBoardViewModel> view, QPointer<QQuickItem> context,
                                ChainPolicy policy);

} // namespace korvo::teamui
