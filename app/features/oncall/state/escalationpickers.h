#pragma once
// What the escalation step pickers offer: the waits, the repeat counts and
// the destinations a step can reach, as choice sheet entries. Pure; the
// sheets that show them are in ui/escalationpickers.h.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/state/oncallchoice.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace korvo {

// A destination picked for a step: a schedule, rotation or person (by
// goalertUserId).
struct ChainDestination {
    QString id;
    ChainTargetKind kind = ChainTargetKind::person;
    QString label;
    bool operator==(const ChainDestination &) const = default;
};

// A new step: its wait and its first destination.
struct AddStepResult {
    int delayMinutes = 0;
    ChainTargetKind kind = ChainTargetKind::person;
    QString targetId;
    QString targetLabel;
    bool operator==(const AddStepResult &) const = default;
};

namespace escalationPickerTexts {
inline const QString delayTitle = QStringLiteral("How long does this step wait?");
inline const QString delayNote = QStringLiteral(
    "After this step pages, the chain waits this long for an acknowledgement before it moves to the next step. "
    "On the last step, it is how long before the chain starts again — only when it repeats.");
inline const QString repeatTitle = QStringLiteral("Repeat the whole chain");
inline const QString repeatNote = QStringLiteral(
    "After the last step, the chain starts again from the top this many times before it stops escalating.");
inline const QString targetTitle = QStringLiteral("Who does this step reach?");
inline const QString targetNote =
    QStringLiteral("A schedule or a rotation reaches whoever is on it at the time. A person is always that person.");
inline const QString targetEmptyNote = QStringLiteral("Everything at this site is already on this step.");
} // namespace escalationPickerTexts

// The standard waits, with `current` among them when it is not one (a
// negative wait is no wait to offer), ascending.
[[nodiscard]] QList<int> delayOptions(std::optional<int> current);
// One "after …" choice per option; none marked as the current one.
[[nodiscard]] QList<OnCallChoice<int>> delayChoices(std::optional<int> current);
// 0 to 5; the current count carries "Set now".
[[nodiscard]] QList<OnCallChoice<int>> repeatChoices(std::optional<int> current);
// "<kind>:<id>", the kind as its wire text ("user" for a person).
[[nodiscard]] QString chainTargetKey(const QString &kind, const QString &id);
// Schedules, rotations, then people, each in board order, without the
// excluded keys.
[[nodiscard]] QList<OnCallChoice<ChainDestination>> chainTargetChoices(const OnCallBoard &board,
                                                                       const QSet<QString> &excluded);

} // namespace korvo
