#pragma once
// The rotation sheets: one names a rotation and sets its zone, cadence, turn
// length and first hand-off (and, for a new one, its first members); the
// other changes who is in a rotation and in what order. They only collect.

#include "features/team/data/oncallboard.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

struct RotationEditorResult {
    RotationCadence cadence = RotationCadence::weekly;
    QDateTime firstHandoffAt; // UTC
    bool handoffChanged = false;
    QString name;
    QStringList participants; // person ids in order
    int shiftLength = 1;
    QString timeZone;
};

struct ParticipantsEditorResult {
    std::optional<QString> keepOnCall;
    QStringList orderedUserIds;
};

// For a new rotation without `current`; nothing when cancelled or dismissed.
[[nodiscard]] QCoro::Task<std::optional<RotationEditorResult>> showRotationEditor(
    QPointer<QQuickItem> context, QDateTime now, QList<BoardPerson> people,
    std::optional<BoardRotation> current = std::nullopt);

[[nodiscard]] QCoro::Task<std::optional<ParticipantsEditorResult>> showParticipantsEditor(
    QPointer<QQuickItem> context, QList<BoardPerson> people, BoardRotation rotation);

} // namespace korvo
