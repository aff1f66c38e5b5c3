#pragma once
// What the On call section shows: whether each person on call now would be
// reached, the rows of a schedule card and of its shift list, and the texts
// of the section's writes. Pure: the board, the site name and now in, words
// out.

#include "features/oncall/data/oncallboard.h"
#include "ui/modal/korvoconfirmspec.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Whether a page would reach one person on call now.
struct OnCallNowReading {
    bool attention = false;
    QString detail;
    QString value;
    bool operator==(const OnCallNowReading &) const = default;
};

[[nodiscard]] OnCallNowReading onCallNowReading(const BoardPerson &person, const OnCallBoard &board);

// "Who an alarm at <site> is escalating to."
[[nodiscard]] QString onCallNowCaption(const QString &siteName);
[[nodiscard]] QString nobodyOnCallTitle();
[[nodiscard]] QString nobodyOnCallSubtitle();

// One row of a schedule card, above its shift list.
struct ScheduleCardRow {
    enum class Kind { person, rotation, noTargets, blocks };
    Kind kind = Kind::person;
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    // The person target's id (person rows only).
    QString targetId;
    bool operator==(const ScheduleCardRow &) const = default;
};

// The people with their hours, the rotations placed on it, "Nobody is on
// this schedule" without targets, and the temporary blocks in force.
[[nodiscard]] QList<ScheduleCardRow> scheduleCardRows(const BoardSchedule &schedule);
// "Always" when the first rule is all day on all seven days, "No hours"
// without rules, else nothing.
[[nodiscard]] QString scheduleTargetValue(const ScheduleTarget &target);
// "Next <days> days".
[[nodiscard]] QString shiftListTitle(int days);

// One row of a schedule's shift list.
struct ShiftRowContent {
    QString title;
    QString subtitle;
    QString value;
    bool attention = false;
    // The person whose shift it is; empty for the no-shifts row.
    QString userId;
    bool operator==(const ShiftRowContent &) const = default;
};

// The board's window start, or now when it has none.
[[nodiscard]] QDateTime shiftWindowStart(const OnCallBoard &board, const QDateTime &now);
[[nodiscard]] ShiftRowContent shiftRow(const BoardShift &shift, const QDateTime &windowStart, const QDateTime &now);
// One row per shift, or the single "Nobody is on call in this window" row.
[[nodiscard]] QList<ShiftRowContent> shiftRows(const BoardSchedule &schedule, const QDateTime &windowStart,
                                               const QDateTime &now);

// The empty cards of the section: {header, row title, row subtitle}.
struct OnCallEmptyCard {
    QString header;
    QString title;
    QString subtitle;
};
[[nodiscard]] OnCallEmptyCard noSchedulesCard();
[[nodiscard]] OnCallEmptyCard noRotationsCard();

// What a person's actions offer on a schedule.
enum class PersonAction { hours, cover, remove };
struct PersonActionChoice {
    QString label;
    QString detail;
    PersonAction value = PersonAction::hours;
};
[[nodiscard]] QList<PersonActionChoice> personActionChoices();
// "<schedule> · <hours>".
[[nodiscard]] QString personActionNote(const BoardSchedule &schedule, const ScheduleTarget &target);

namespace onCallSectionTexts {
inline const QString newSchedule = QStringLiteral("New schedule");
inline const QString newRotation = QStringLiteral("New rotation");
inline const QString onCallNowHeader = QStringLiteral("ON CALL NOW");
inline const QString addSomeone = QStringLiteral("Add someone");
inline const QString coverAShift = QStringLiteral("Cover a shift");
inline const QString deleteThisSchedule = QStringLiteral("Delete this schedule");
inline const QString addAnyway = QStringLiteral("Add anyway");
inline const QString saveAnyway = QStringLiteral("Save anyway");
inline const QString takeOffAnyway = QStringLiteral("Take off anyway");
inline const QString create = QStringLiteral("Create");
inline const QString newScheduleField = QStringLiteral("Name it, e.g. Night Shift");
inline const QString newScheduleAction = QStringLiteral("Next");
inline const QString newScheduleNote = QStringLiteral(
    "A new schedule is empty and nothing points at it yet, so it cannot change who is paged until you add people "
    "and put it on the chain.");
inline const QString newScheduleZone = QStringLiteral("UTC");
inline const QString pickerNote = QStringLiteral(
    "Everyone the alerting system knows at this site, whether or not they have signed in to Fernlo.");
} // namespace onCallSectionTexts

// "Add to <schedule>".
[[nodiscard]] QString addToScheduleTitle(const QString &scheduleName);
// "<person> added to <schedule>".
[[nodiscard]] QString personAddedText(const QString &personLabel, const QString &scheduleName);
// "<target>’s hours saved".
[[nodiscard]] QString hoursSavedText(const QString &targetLabel);
// "<target> taken off <schedule>".
[[nodiscard]] QString takenOffText(const QString &targetLabel, const QString &scheduleName);
// "<name> created".
[[nodiscard]] QString createdText(const QString &name);
// "Take <target> off <schedule>?" with what it means, confirmed by "Take off".
[[nodiscard]] modal::KorvoConfirmSpec takeOffConfirm(const QString &targetLabel, const QString &scheduleName);
// "Delete the <schedule> schedule?"
[[nodiscard]] QString deleteScheduleTitle(const QString &scheduleName);

} // namespace korvo
