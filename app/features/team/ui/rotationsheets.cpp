/*
 * Defines both rotation sheets as coroutines that finish at once with an empty result and show
 * nothing. By the header's contract for the rotation editor, a caller reads that as cancelled or
 * dismissed, so it must check the optional before using it.
 */
#include "features/team/ui/rotationsheets.h"

namespace korvo {

QCoro::Task<std::optional<RotationEditorResult>> showRotationEditor(QPointer<QQuickItem> context, QDateTime now,
                                                                    QList<BoardPerson> people,
                                                                    std::optional<BoardRotation> current)
{
    Q_UNUSED(context);
    Q_UNUSED(now);
    Q_UNUSED(people);
    Q_UNUSED(current);
    co_return std::nullopt;
}

QCoro::Task<std::optional<ParticipantsEditorResult>> showParticipantsEditor(QPointer<QQuickItem> context,
                                                                            QList<BoardPerson> people,
                                                                            BoardRotation rotation)
{
    Q_UNUSED(context);
    Q_UNUSED(people);
    Q_UNUSED(rotation);
    co_return std::nullopt;
}

} // namespace korvo
