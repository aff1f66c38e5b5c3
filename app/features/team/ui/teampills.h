#pragma once
// The team pills as QML reads them: one map per pill, {kind, label,
// emphasis, muted}, drawn by TeamPillView (role, attention or unreachable).

#include "features/team/state/memberpills.h"

#include <QList>
#include <QVariantList>

namespace korvo {

[[nodiscard]] QVariantList pillsToVariant(const QList<TeamPill> &pills);

} // namespace korvo
