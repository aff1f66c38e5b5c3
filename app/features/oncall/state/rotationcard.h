#pragma once
// What a rotation's card and its order strip show: the caption, the next
// hand-off, one node per participant (who holds the pager, who is next,
// who cannot be reached) and the texts of the hand-over. Pure functions of
// the board and an instant.

#include "features/oncall/data/oncallboard.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// "<cadence> · times in <zone>", or "… the rotation’s own zone".
[[nodiscard]] QString rotationCardCaption(const BoardRotation &rotation);

// The "Next hand-off" row: subtitle and value against now; none without a
// known next hand-off.
struct NextHandoffRow {
    QString subtitle;
    QString value;
    bool operator==(const NextHandoffRow &) const = default;
};
[[nodiscard]] std::optional<NextHandoffRow> nextHandoffRow(const BoardRotation &rotation, const QDateTime &now);

// The position of who holds the pager, none when nobody does or the record is
// stale at now; and the position after it, none when there is no current,
// fewer than two participants or no known hand-off.
[[nodiscard]] std::optional<int> stripCurrentPosition(const BoardRotation &rotation, const QDateTime &now);
[[nodiscard]] std::optional<int> stripNextPosition(const BoardRotation &rotation, const QDateTime &now);

enum class StripReach { reachable, unreachable, unknown };

// One node of the order strip.
struct RotationStripNode {
    int index = 0;
    RotationParticipant participant;
    bool current = false;
    bool next = false;
    StripReach reach = StripReach::unknown;
    // The reach note; empty when reachable.
    QString reachNote;
    // "Next · takes over <day time>"; empty unless next.
    QString nextNote;
    // The avatar's identity: the person's e-mail, else the participant's label.
    QString avatarKey;
    QString spoken;
    bool operator==(const RotationStripNode &) const = default;
};

[[nodiscard]] QList<RotationStripNode> rotationStripNodes(const BoardRotation &rotation, const OnCallBoard &board,
                                                          const QDateTime &now);
// Whether n nodes run in one row at this width (else they stack).
[[nodiscard]] bool rotationStripInRow(int count, double width, double unit);

// The information sheet shown for the participant who already holds the pager.
[[nodiscard]] QString handOverHolderNote(const QString &rotationName);
[[nodiscard]] QString handOverHolderEmptyNote();
// "Hand <rotation> to <participant>?" and its message.
[[nodiscard]] QString handOverTitle(const QString &rotationName, const QString &participantLabel);
[[nodiscard]] QString handOverMessage(const BoardRotation &rotation, const QString &participantLabel);

[[nodiscard]] QString rotationSavedText(const QString &name);
[[nodiscard]] QString rotationOrderSavedText(const QString &name);
[[nodiscard]] QString handedOverText(const QString &participantLabel, const QString &rotationName);
[[nodiscard]] QString rotationDeleteQuestion(const QString &name);

namespace rotationCardTexts {
inline const QString nobodyTitle = QStringLiteral("Nobody is in this rotation");
inline const QString nobodySubtitle =
    QStringLiteral("It pages no one, and any chain step pointing at it stops there.");
inline const QString nextHandoff = QStringLiteral("Next hand-off");
inline const QString changeOrder = QStringLiteral("Change the order");
inline const QString settings = QStringLiteral("Settings");
inline const QString deleteRow = QStringLiteral("Delete this rotation");
inline const QString onCallNow = QStringLiteral("On call now");
inline const QString handOver = QStringLiteral("Hand over");
inline const QString handOverAnyway = QStringLiteral("Hand over anyway");
inline const QString save = QStringLiteral("Save");
inline const QString saveAnyway = QStringLiteral("Save anyway");
// The On call section's card when the site has no rotation.
inline const QString emptyHeader = QStringLiteral("ROTATIONS");
inline const QString emptyRow = QStringLiteral("No rotations yet");
inline const QString emptyCaption =
    QStringLiteral("A rotation hands the pager from one person to the next on a cadence you set.");
} // namespace rotationCardTexts

} // namespace korvo
