#pragma once
// What stands at the chosen site right now, in a headline and one sentence:
// the alert list's hero says it. A pure function of its inputs, recomputed
// on every change of the alerts, the clock or the shown rows.

#include "data/alerts/alert.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace korvo {

// Only allClear changes the hero's look.
enum class AlarmVerdictKind { allClear, quiet, acknowledged, standing };

// One piece of the verdict's sentence; the pieces join without separators.
struct AlarmVerdictPhrase {
    bool emphasis = false;
    QString text;

    friend bool operator==(const AlarmVerdictPhrase &, const AlarmVerdictPhrase &) = default;
};

struct AlarmVerdict {
    QString headline;
    AlarmVerdictKind kind = AlarmVerdictKind::allClear;
    QList<AlarmVerdictPhrase> phrases;

    // The phrases joined, as the sentence reads.
    [[nodiscard]] QString sentence() const;

    friend bool operator==(const AlarmVerdict &, const AlarmVerdict &) = default;
};

// `alerts` in the active alerts' order (unacknowledged first, then critical
// first, then newest first); `shownAlertIds` the fingerprints of the rows the
// list shows in its active and acknowledged groups. Never fails.
[[nodiscard]] AlarmVerdict alarmVerdict(const QList<Alert> &alerts, int unwatchedCount,
                                        const std::optional<QDateTime> &lastResolvedAt, const QDateTime &now,
                                        const QSet<QString> &shownAlertIds);

// When the last alert was resolved, on the local calendar: the clock alone
// today, "yesterday at <clock>", else "<day name> at <clock>".
[[nodiscard]] QString resolvedWhen(const QDateTime &resolvedAt, const QDateTime &now);

} // namespace korvo
