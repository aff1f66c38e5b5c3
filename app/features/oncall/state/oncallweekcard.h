#pragma once
// The words of the week card: day names, the read-end note, what one lane
// shows on one day and how a screen reader speaks it, and the card's fixed
// texts. The card itself only lays these out.

#include "features/oncall/state/escalationsteppertexts.h"
#include "features/oncall/state/oncallweek.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo::OnCallWeekCard {

// The marker beside an entry: a dot, the warning glyph or nothing, as the
// escalation stepper marks the people a step reaches.
using EntryMarker = EscalationStepper::EntryMarker;

// One entry as drawn: the name, the span line under it (in the warning
// colour when spanWarning), the marker and the "Cover" pill.
struct EntryLook {
    QString label;
    QString spanLine;
    EntryMarker marker = EntryMarker::none;
    bool spanWarning = false;
    bool cover = false;

    bool operator==(const EntryLook &) const = default;
};

// The contents of one lane on one day: a note alone ("Not read yet",
// "Nobody", …), or the entries followed by the read-end note when there is
// a read end.
struct CellLook {
    QString note;
    QList<EntryLook> entries;
    QString readEndNote;

    bool operator==(const CellLook &) const = default;
};

// "Today, Tue 15 Dec" for day 0, else "Wed 16 Dec".
[[nodiscard]] QString dayName(const OnCallWeek &week, int k);
// "Not read after 6:00 PM", in local time.
[[nodiscard]] QString notReadAfter(const QDateTime &instant);
// The spoken label of one lane on one day.
[[nodiscard]] QString spokenCell(const QString &laneName, const QString &dayName, const WeekCell &cell,
                                 const std::optional<QDateTime> &readEnd);
// What one lane shows on one day.
[[nodiscard]] CellLook entries(const WeekCell &cell, const std::optional<QDateTime> &readEnd);

// The grid's day header: "TODAY" or the weekday in capitals, and "15 Dec".
[[nodiscard]] QString gridDayTitle(const OnCallWeek &week, int k);
[[nodiscard]] QString gridDayDate(const OnCallWeek &week, int k);
// The list's day header: "TODAY · TUE 15 DEC" or "WED 16 DEC".
[[nodiscard]] QString listDayTitle(const OnCallWeek &week, int k);
// The grid's name cell line under the schedule's name.
[[nodiscard]] QString laneSummary(const WeekLane &lane);

// The grid needs 28 units for the names and 26 for each day.
[[nodiscard]] bool fitsGrid(double width, double unit);

// The card's fixed texts.
struct Texts {
    QString header;
    QString caption;
    QString legendReachable;
    QString legendUnreachable;
    QString legendCover;
    QString coverPill;
    QString corner;
    QString restOfWeek;
};
[[nodiscard]] const Texts &texts();

} // namespace korvo::OnCallWeekCard
