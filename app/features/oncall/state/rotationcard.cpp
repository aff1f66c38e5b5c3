/*
 * Turns a rotation and an instant into what its card and order strip display, plus the sentences
 * around handing over, saving and deleting. The strip is built as a chain: the current position
 * comes from the active participant, the next position is worked out from the current one, and the
 * node builder marks participants against both. Reachability comes separately, from the board's
 * people.
 */
#include "features/oncall/state/rotationcard.h"

#include "features/oncall/state/escalationtimeline.h"
#include "features/oncall/state/oncallboardtexts.h"
#include "features/oncall/state/oncalltime.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

QString rotationCardCaption(const BoardRotation &rotation)
{
    const QString zone = rotation.timeZone.isEmpty() ? u"the rotation’s own zone"_s : rotation.timeZone;
    return describeCadence(rotation) + u" · times in "_s + zone;
}

std::optional<NextHandoffRow> nextHandoffRow(const BoardRotation &rotation, const QDateTime &now)
{
    // The first time is read below, which needs a non-empty list, so a rotation without a known
    // hand-off gets no row.
    if (rotation.nextHandoffTimes.isEmpty())
        return std::nullopt;
    const QDateTime &at = rotation.nextHandoffTimes.first();
    return NextHandoffRow{formatDayTime(at, now), formatUntil(at, now)};
}

std::optional<int> stripCurrentPosition(const BoardRotation &rotation, const QDateTime &now)
{
    // A stale record counts as no holder. The next position is derived from this one, so both
    // marks disappear from the strip together.
    if (!rotation.activeParticipant || rotationPointerStale(rotation, now))
        return std::nullopt;
    return rotation.activeParticipant->position;
}

std::optional<int> stripNextPosition(const BoardRotation &rotation, const QDateTime &now)
{
    const std::optional<int> current = stripCurrentPosition(rotation, now);
    const int n = int(rotation.participants.size());
    if (!current || n < 2 || rotation.nextHandoffTimes.isEmpty())
        return std::nullopt;
    // The order wraps round: with three participants, position 2 gives (3 % 3 + 3) % 3 = 0. Adding
    // n before the second remainder keeps the result within 0 to n - 1 even for a negative
    // position, because a C++ remainder takes the sign of the dividend.
    return ((*current + 1) % n + n) % n;
}

QList<RotationStripNode> rotationStripNodes(const BoardRotation &rotation, const OnCallBoard &board,
                                            const QDateTime &now)
{
    const std::optional<int> current = stripCurrentPosition(rotation, now);
    const std::optional<int> next = stripNextPosition(rotation, now);
    QList<RotationStripNode> nodes;
    nodes.reserve(rotation.participants.size());
    for (int i = 0; i < rotation.participants.size(); ++i) {
        const RotationParticipant &p = rotation.participants.at(i);
        const std::optional<BoardPerson> person = board.person(p.goalertUserId);
        RotationStripNode node;
        node.index = i;
        node.participant = p;
        // The marks compare the participant's own position, not the loop index. Without a current
        // or next position no node is marked.
        node.current = current && p.position == *current;
        node.next = next && p.position == *next;
        if (!person) {
            node.reach = StripReach::unknown;
            node.reachNote = u"Whether they can be reached is unknown"_s;
        } else if (person->reachable) {
            node.reach = StripReach::reachable;
        } else {
            node.reach = StripReach::unreachable;
            node.reachNote = u"No working way to be reached"_s;
        }
        // A next position exists only when there is a hand-off time, so first() has an element to
        // return here.
        if (node.next)
            node.nextNote = u"Next · takes over "_s + formatDayTime(rotation.nextHandoffTimes.first(), now);
        node.avatarKey = person && person->email && !person->email->isEmpty() ? *person->email : p.label;
        // Spoken positions count from 1: the third node, when next and unreachable, reads as
        // "Position 3", its label, "next" and the reach note, joined by commas.
        QStringList spoken{u"Position %1"_s.arg(i + 1), p.label};
        if (node.current)
            spoken.append(u"on call now"_s);
        if (node.next)
            spoken.append(u"next"_s);
        if (!node.reachNote.isEmpty())
            spoken.append(node.reachNote);
        node.spoken = spoken.join(u", "_s);
        nodes.append(node);
    }
    return nodes;
}

bool rotationStripInRow(int count, double width, double unit)
{
    if (count <= 0)
        return false;
    // There is one gap fewer than there are nodes: 4 nodes at a unit of 2 need 400 for the nodes
    // and 60 for the gaps, so 460 in width.
    return width >= count * 50 * unit + (count - 1) * 10 * unit;
}

QString handOverHolderNote(const QString &rotationName)
{
    return u"They are on call in "_s + rotationName
        + u" right now. Change the order from the rotation itself to move anyone else."_s;
}

QString handOverHolderEmptyNote()
{
    return u"Nothing to change here."_s;
}

QString handOverTitle(const QString &rotationName, const QString &participantLabel)
{
    return u"Hand "_s + rotationName + u" to "_s + participantLabel + u"?"_s;
}

QString handOverMessage(const BoardRotation &rotation, const QString &participantLabel)
{
    const QString holder = rotation.activeParticipant ? rotation.activeParticipant->label : u"whoever holds it now"_s;
    return participantLabel + u" takes the pager immediately, and "_s + holder
        + u" stops being paged by this rotation. The order does not change; the next hand-off still happens on "
          "schedule."_s;
}

QString rotationSavedText(const QString &name)
{
    return name + u" saved"_s;
}

QString rotationOrderSavedText(const QString &name)
{
    return name + u" order saved"_s;
}

QString handedOverText(const QString &participantLabel, const QString &rotationName)
{
    return participantLabel + u" is on call in "_s + rotationName;
}

QString rotationDeleteQuestion(const QString &name)
{
    return u"Delete the "_s + name + u" rotation?"_s;
}

} // namespace korvo
