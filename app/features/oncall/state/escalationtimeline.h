#pragma once
// Step timing of an escalation chain: when each step pages, counted in
// minutes from the alarm, and who a step would page at a given instant.
// Pure functions of the board and an instant; no wall clock of their own.

#include "features/oncall/data/oncallboard.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// One person a step would page now.
struct StepOnCallEntry {
    std::optional<QString> channels;
    bool direct = false;
    QString goalertUserId;
    QString label;
    bool notPaged = false;
    std::optional<bool> reachable;

    bool operator==(const StepOnCallEntry &) const = default;
};

struct StepOnNow {
    QList<StepOnCallEntry> entries;
    // False when a schedule or rotation of the step could not be resolved,
    // so the list may be incomplete.
    bool known = true;

    bool operator==(const StepOnNow &) const = default;
};

// Minutes from the alarm until each step pages; once a delay is missing,
// that step's and every later start is none.
[[nodiscard]] QList<std::optional<int>> stepStartMinutes(const ChainPolicy &policy);
[[nodiscard]] StepOnNow stepOnNow(const OnCallBoard &board, const ChainStep &step, const QDateTime &now);
// True when the rotation's first hand-over is not after now: its active
// participant can no longer be trusted.
[[nodiscard]] bool rotationPointerStale(const BoardRotation &rotation, const QDateTime &now);

} // namespace korvo
