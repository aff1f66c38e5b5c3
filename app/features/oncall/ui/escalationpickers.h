#pragma once
// The escalation step pickers: a step's wait, the chain's repeat count, a
// step's destination, and both for a new step. Each opens its choice sheet
// at once over the window of `context` and completes with the choice, or
// with nothing when dismissed. They only choose.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/escalationpickers.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QSet>

#include <optional>

namespace korvo {

[[nodiscard]] QCoro::Task<std::optional<int>> showDelayPicker(QPointer<QQuickItem> context,
                                                              std::optional<int> current);
[[nodiscard]] QCoro::Task<std::optional<int>> showRepeatPicker(QPointer<QQuickItem> context,
                                                               std::optional<int> current);
// `excluded` holds "<kind>:<id>" keys of destinations not to offer.
[[nodiscard]] QCoro::Task<std::optional<ChainDestination>> showChainTargetPicker(QPointer<QQuickItem> context,
                                                                                 QSet<QString> excluded,
                                                                                 OnCallBoard board);
// The delay picker offering `offeredWait`, then the target picker; nothing
// when either is dismissed or the context has gone between them.
[[nodiscard]] QCoro::Task<std::optional<AddStepResult>> showAddStepSheet(QPointer<QQuickItem> context,
                                                                         OnCallBoard board, int offeredWait);

} // namespace korvo
