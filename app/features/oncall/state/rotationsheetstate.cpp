/*
 * Holds the logic behind editing a rotation: reordering its members, filling in its settings and
 * producing the record each sheet closes with. The settings state starts from an existing rotation
 * or from defaults, is turned into rows for display, and is finally read out as a result. Members
 * are matched by their user id throughout, while labels serve only for display. The participants
 * note and the participants result apply the same test, whether the current holder is still in the
 * order, so the warning and the returned record agree.
 */
#include "features/oncall/state/rotationsheetstate.h"

#include "features/oncall/state/oncalltime.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

RotaMember RotaMember::of(const RotationParticipant &participant, const QList<BoardPerson> &people)
{
    for (const BoardPerson &person : people) {
        if (person.goalertUserId == participant.goalertUserId)
            return of(person);
    }
    // Someone the board does not list keeps the rotation's own label, and their reachability stays
    // unset rather than false, so their row says unknown instead of unreachable.
    return {participant.goalertUserId, participant.label, std::nullopt};
}

RotaMember RotaMember::of(const BoardPerson &person)
{
    return {person.goalertUserId, person.label, person.reachable};
}

QStringList rotaMemberIds(const QList<RotaMember> &members)
{
    QStringList ids;
    ids.reserve(members.size());
    for (const RotaMember &member : members)
        ids.append(member.goalertUserId);
    return ids;
}

QList<RotaMemberAction> rotaMemberActions(int index, int count)
{
    QList<RotaMemberAction> actions;
    // The ends of the list lose the move that would leave it: of three members, index 0 gets down
    // and take out, index 2 gets up and take out. A sole member can only be taken out.
    if (index > 0)
        actions.append(RotaMemberAction::moveUp);
    if (index < count - 1)
        actions.append(RotaMemberAction::moveDown);
    actions.append(RotaMemberAction::takeOut);
    return actions;
}

QString rotaMemberActionLabel(RotaMemberAction action)
{
    switch (action) {
    case RotaMemberAction::moveUp:
        return u"Move up"_s;
    case RotaMemberAction::moveDown:
        return u"Move down"_s;
    case RotaMemberAction::takeOut:
        break;
    }
    // Returning after the switch gives every path a value, with take out as the fallback.
    return u"Take out of the rotation"_s;
}

void applyRotaMemberAction(QList<RotaMember> &members, int index, RotaMemberAction action)
{
    if (index < 0 || index >= members.size())
        return;
    switch (action) {
    case RotaMemberAction::moveUp:
        // The index is already known to be in range, but the neighbour may not exist: moving the
        // first member up leaves the list unchanged.
        if (index > 0)
            members.swapItemsAt(index, index - 1);
        return;
    case RotaMemberAction::moveDown:
        if (index < members.size() - 1)
            members.swapItemsAt(index, index + 1);
        return;
    case RotaMemberAction::takeOut:
        members.removeAt(index);
        return;
    }
}

QList<BoardPerson> rotaCandidates(const QList<BoardPerson> &people, const QList<RotaMember> &members)
{
    const QStringList ids = rotaMemberIds(members);
    QList<BoardPerson> out;
    for (const BoardPerson &person : people) {
        if (!ids.contains(person.goalertUserId))
            out.append(person);
    }
    return out;
}

RotaMemberRow rotaMemberRow(const RotaMember &member, int index, const std::optional<QString> &onCallId)
{
    RotaMemberRow row;
    // The label goes in last, so a "%1" inside someone's name is not taken for a placeholder.
    row.title = u"%1. %2"_s.arg(index + 1).arg(member.label);
    if (onCallId && *onCallId == member.goalertUserId)
        row.value = u"On call now"_s;
    // The optional has three outcomes: no value means unknown, false means unreachable and raises
    // attention, and true leaves the subtitle empty.
    if (!member.reachable) {
        row.subtitle = u"Whether they can be reached is unknown"_s;
    } else if (!*member.reachable) {
        row.subtitle = u"No working way to be reached"_s;
        row.attention = true;
    }
    return row;
}

QString turnLengthText(int length, RotationCadence cadence)
{
    const QString unit = rotationCadenceUnit(cadence);
    return length == 1 ? u"1 "_s + unit : u"%1 %2s"_s.arg(length).arg(unit);
}

QList<int> turnLengthChoices()
{
    return {1, 2, 3, 4, 6, 8, 12};
}

RotationSheetState RotationSheetState::initial(const QDateTime &now, const QList<BoardPerson> &people,
                                               const std::optional<BoardRotation> &current)
{
    RotationSheetState state;
    state.isNew = !current.has_value();
    state.timeZone = u"UTC"_s;
    // One day from now is a starting value. An existing rotation without a hand-off keeps it too,
    // but hadHandoff then stays false and the row reads "Not set" until handoffChanged is true.
    state.firstHandoff = now.toUTC().addSecs(24 * 3600);
    if (!current)
        return state;
    state.name = current->name;
    if (!current->timeZone.isEmpty())
        state.timeZone = current->timeZone;
    state.cadence = current->cadence.value_or(RotationCadence::weekly);
    state.shiftLength = current->shiftLength.value_or(1);
    if (!current->nextHandoffTimes.isEmpty()) {
        state.firstHandoff = current->nextHandoffTimes.first().toUTC();
        state.hadHandoff = true;
    }
    for (const RotationParticipant &participant : current->participants)
        state.members.append(RotaMember::of(participant, people));
    return state;
}

bool RotationSheetState::valid() const
{
    // Members are required only for a new rotation, so an existing one that is empty can still
    // have its settings saved.
    return !name.trimmed().isEmpty() && (!isNew || !members.isEmpty());
}

bool RotationSheetState::handoffKnown() const
{
    return handoffChanged || isNew || hadHandoff;
}

RotationEditorResult RotationSheetState::result() const
{
    // The instant is filled in even when no hand-off is known, so handoffChanged has to travel
    // with it to tell an edited time from a carried one.
    return {.cadence = cadence,
            .firstHandoffAt = firstHandoff.toUTC(),
            .handoffChanged = handoffChanged,
            .name = name.trimmed(),
            .participants = rotaMemberIds(members),
            .shiftLength = shiftLength,
            .timeZone = timeZone};
}

QList<RotationSheetRow> rotationSheetRows(const RotationSheetState &state, const QDateTime &now)
{
    const bool named = !state.name.trimmed().isEmpty();
    const bool known = state.handoffKnown();
    return {
        {u"Name"_s, named ? state.name : u"Choose"_s, !named},
        {u"Time zone"_s, state.timeZone, false},
        {u"Hands over"_s, rotationCadenceLabel(state.cadence), false},
        {u"Turn length"_s, turnLengthText(state.shiftLength, state.cadence), false},
        {u"First hand-off"_s, known ? formatDayTime(state.firstHandoff, now) : u"Not set"_s, !known},
    };
}

ParticipantsNote participantsNote(const BoardRotation &rotation, const QList<BoardPerson> &people,
                                  const QList<RotaMember> &members)
{
    if (!rotation.activeParticipant)
        return {u"Nobody is on call in this rotation yet."_s, false};
    const QString label = RotaMember::of(*rotation.activeParticipant, people).label;
    if (rotaMemberIds(members).contains(rotation.activeParticipant->goalertUserId))
        return {label + u" is on call now and stays on call after this change."_s, false};
    // Once the holder is out of the order, the note names the first member as taking the pager, or
    // "nobody" for an empty list.
    const QString next = members.isEmpty() ? u"nobody"_s : members.first().label;
    return {label + u" is on call now and is no longer in the order — saving hands the pager to "_s + next
                + u". You will be asked to confirm that."_s,
            true};
}

ParticipantsEditorResult participantsResult(const BoardRotation &rotation, const QList<RotaMember> &members)
{
    ParticipantsEditorResult result;
    result.orderedUserIds = rotaMemberIds(members);
    // keepOnCall is set only while the holder remains in the new order. It stays empty when they
    // were taken out or when nobody was on call.
    if (rotation.activeParticipant && result.orderedUserIds.contains(rotation.activeParticipant->goalertUserId))
        result.keepOnCall = rotation.activeParticipant->goalertUserId;
    return result;
}

QString participantsSheetTitle(const QString &rotationName)
{
    return u"Who is in "_s + rotationName;
}

QString cadenceDetail(RotationCadence cadence)
{
    return u"A turn lasts one "_s + rotationCadenceUnit(cadence) + u" by default."_s;
}

} // namespace korvo
