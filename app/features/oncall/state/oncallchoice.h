#pragma once
// The entries of the on-call choice sheet, and the contents of the person
// and time-zone pickers built on it.

#include "features/oncall/data/oncallboard.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo {

// One row of the choice sheet; picking it returns value.
template <typename T>
struct OnCallChoice {
    QString label;
    std::optional<QString> detail;
    T value;
    bool attention = false;

    bool operator==(const OnCallChoice &) const = default;
};

// The row texts of a choice, without its value.
struct OnCallChoiceRow {
    QString label;
    std::optional<QString> detail;
    bool attention = false;
    bool operator==(const OnCallChoiceRow &) const = default;
};

template <typename T>
[[nodiscard]] QList<OnCallChoiceRow> choiceRows(const QList<OnCallChoice<T>> &choices)
{
    QList<OnCallChoiceRow> rows;
    rows.reserve(choices.size());
    for (const OnCallChoice<T> &choice : choices)
        rows.append({choice.label, choice.detail, choice.attention});
    return rows;
}

namespace onCallPickerTexts {
inline const QString defaultEmptyNote = QStringLiteral("Nothing to choose here.");
inline const QString personEmptyNote = QStringLiteral("Everyone at this site is already here.");
inline const QString timeZoneTitle = QStringLiteral("Time zone");
inline const QString timeZoneNote = QStringLiteral("Hours on this schedule are wall-clock time in the zone you pick. Everything else on this page is shown in "
    "your device’s time zone.");
inline const QString otherZoneLabel = QStringLiteral("Other…");
inline const QString otherZoneValue = QStringLiteral("__other__");
inline const QString otherZoneAction = QStringLiteral("Use this zone");
inline const QString otherZoneField = QStringLiteral("IANA name, e.g. America/Detroit");
inline const QString otherZoneNote = QStringLiteral("A name that isn't a real time zone is refused, and nothing changes.");
} // namespace onCallPickerTexts

// One choice per person, in the given order, with their reachability.
[[nodiscard]] QList<OnCallChoice<BoardPerson>> personChoices(const QList<BoardPerson> &people,
                                                             const QSet<QString> &boardNotPaged = {});
// The common zones, the current one after them when it is not among them.
[[nodiscard]] QStringList timeZoneList(const QString &current);
// One choice per zone, then "Other…".
[[nodiscard]] QList<OnCallChoice<QString>> timeZoneChoices(const QString &current);
// The trimmed text; a submit is allowed only when it is not empty.
[[nodiscard]] QString trimmedEntry(const QString &text);

} // namespace korvo
