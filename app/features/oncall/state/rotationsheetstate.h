#pragma once
// The editing state of the rotation sheets: the member list with its moves,
// the rotation sheet's fields with their row texts and validity, the
// participants sheet's note, and the records each sheet closes with.

#include "features/oncall/data/oncallboard.h"

#include <QDateTime>
#include <QList>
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
    bool operator==(const RotationEditorResult &) const = default;
};

struct ParticipantsEditorResult {
    std::optional<QString> keepOnCall;
    QStringList orderedUserIds;
    bool operator==(const ParticipantsEditorResult &) const = default;
};

// One entry of a member list; reachability none when unknown.
struct RotaMember {
    QString goalertUserId;
    QString label;
    std::optional<bool> reachable;

    // The board person's label and reachability when the board has them.
    [[nodiscard]] static RotaMember of(const RotationParticipant &participant, const QList<BoardPerson> &people);
    [[nodiscard]] static RotaMember of(const BoardPerson &person);
    bool operator==(const RotaMember &) const = default;
};

[[nodiscard]] QStringList rotaMemberIds(const QList<RotaMember> &members);

// What a member's row offers, in this order.
enum class RotaMemberAction { moveUp, moveDown, takeOut };
[[nodiscard]] QList<RotaMemberAction> rotaMemberActions(int index, int count);
[[nodiscard]] QString rotaMemberActionLabel(RotaMemberAction action);
// Swaps with the neighbour or removes; nothing for an index out of range.
void applyRotaMemberAction(QList<RotaMember> &members, int index, RotaMemberAction action);
// The board's people not yet in the list, in board order.
[[nodiscard]] QList<BoardPerson> rotaCandidates(const QList<BoardPerson> &people, const QList<RotaMember> &members);

// The row of one member: "<n>. <label>", "On call now", the reach subtitle.
struct RotaMemberRow {
    QString title;
    QString value;
    QString subtitle;
    bool attention = false;
    bool operator==(const RotaMemberRow &) const = default;
};
[[nodiscard]] RotaMemberRow rotaMemberRow(const RotaMember &member, int index,
                                          const std::optional<QString> &onCallId);

// "1 week", "2 weeks".
[[nodiscard]] QString turnLengthText(int length, RotationCadence cadence);
// The lengths the turn-length picker offers.
[[nodiscard]] QList<int> turnLengthChoices();

// The rotation sheet's fields.
struct RotationSheetState {
    bool isNew = true;
    QString name;
    QString timeZone;
    RotationCadence cadence = RotationCadence::weekly;
    int shiftLength = 1;
    QDateTime firstHandoff; // UTC
    bool handoffChanged = false;
    // Whether the rotation came with a next hand-off.
    bool hadHandoff = false;
    QList<RotaMember> members;

    [[nodiscard]] static RotationSheetState initial(const QDateTime &now, const QList<BoardPerson> &people,
                                                    const std::optional<BoardRotation> &current);
    // A name that is not blank and, for a new rotation, a member.
    [[nodiscard]] bool valid() const;
    [[nodiscard]] bool handoffKnown() const;
    [[nodiscard]] RotationEditorResult result() const;
};

// One row of the rotation sheet's card.
struct RotationSheetRow {
    QString title;
    QString value;
    bool attention = false;
    bool operator==(const RotationSheetRow &) const = default;
};
// Name, Time zone, Hands over, Turn length, First hand-off.
[[nodiscard]] QList<RotationSheetRow> rotationSheetRows(const RotationSheetState &state, const QDateTime &now);

// The participants sheet's note under the editor.
struct ParticipantsNote {
    QString text;
    bool warning = false;
    bool operator==(const ParticipantsNote &) const = default;
};
[[nodiscard]] ParticipantsNote participantsNote(const BoardRotation &rotation, const QList<BoardPerson> &people,
                                                const QList<RotaMember> &members);
[[nodiscard]] ParticipantsEditorResult participantsResult(const BoardRotation &rotation,
                                                          const QList<RotaMember> &members);

namespace rotationSheetTexts {
inline const QString newTitle = QStringLiteral("New rotation");
inline const QString editTitle = QStringLiteral("Rotation settings");
inline const QString create = QStringLiteral("Create rotation");
inline const QString saveSettings = QStringLiteral("Save settings");
inline const QString nameNew = QStringLiteral("Name the rotation");
inline const QString nameEdit = QStringLiteral("Rename the rotation");
inline const QString nameField = QStringLiteral("Name");
inline const QString nameAction = QStringLiteral("Use this name");
inline const QString cadenceTitle = QStringLiteral("How often does it hand over?");
inline const QString turnTitle = QStringLiteral("How long is one turn?");
inline const QString handoffHelp = QStringLiteral("First hand-off");
inline const QString editNote = QStringLiteral(
    "Who is in the rotation, and in what order, is changed from the rotation itself — the order decides who is "
    "paged right now, so it is never edited by accident alongside a cadence change.");
inline const QString saveOrder = QStringLiteral("Save the order");
inline const QString editorHeader = QStringLiteral("IN THE ROTATION");
inline const QString editorCaption = QStringLiteral("First in the list takes the first turn.");
inline const QString nobodyYet = QStringLiteral("Nobody yet");
inline const QString nobodyYetSubtitle = QStringLiteral("A rotation with nobody in it pages nobody.");
inline const QString addSomeone = QStringLiteral("Add someone");
inline const QString addTitle = QStringLiteral("Add to the rotation");
} // namespace rotationSheetTexts

// "Who is in <rotation>".
[[nodiscard]] QString participantsSheetTitle(const QString &rotationName);
// "A turn lasts one <unit> by default."
[[nodiscard]] QString cadenceDetail(RotationCadence cadence);

} // namespace korvo
