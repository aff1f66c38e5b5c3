#pragma once
// The schedule hours editors' words and rules: a window in one line, the
// windows a person's current rules open as, the window sheet's state with
// its validation and preview, and the sheets' texts. Times are wall-clock
// times in the schedule's zone and are never converted.

#include "features/oncall/data/oncallboard.h"
#include "features/oncall/data/tolvanoncallboardclient.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace korvo {

// "sun" … "sat", the canonical day order of the editors.
[[nodiscard]] const QStringList &hoursDayKeys();
// "Sunday" for "sun" …; other keys unchanged.
[[nodiscard]] QString hoursDayName(const QString &key);

// "10:00 PM–6:00 AM, Mon, Tue", "All day, every day", "Never — no days selected".
[[nodiscard]] QString describe(const HoursIntent &window);

// One window per rule, in order; a rule without days opens on every day.
[[nodiscard]] HoursIntent windowFromRule(const ScheduleRule &rule);
[[nodiscard]] QList<HoursIntent> windowsFromRules(const QList<ScheduleRule> &rules);

// "7:5" → 07:05; nothing for "24:00", "06:00:00", "" or anything else.
[[nodiscard]] std::optional<QTime> parseWindowTime(const QString &text);
// 07:05 → "07:05".
[[nodiscard]] QString wireWindowTime(QTime time);
// 07:05 → "7:05 AM".
[[nodiscard]] QString shownWindowTime(QTime time);

// The window sheet's state: what it opens with, what it checks, what it says
// and what it closes with.
struct WindowDraft {
    bool allDay = true;
    QTime start{6, 0};
    QTime end{18, 0};
    QSet<QString> days;

    // A new window (none) is all day on every day, 06:00 to 18:00 once
    // turned off; unreadable times fall back to those.
    [[nodiscard]] static WindowDraft from(const std::optional<HoursIntent> &window);
    // The chosen days in canonical order.
    [[nodiscard]] QStringList orderedDays() const;
    // A timed window whose start and end are the same minute.
    [[nodiscard]] bool sameStartAndEnd() const;
    // At least one day, and not the same start and end.
    [[nodiscard]] bool valid() const;
    [[nodiscard]] QString preview(const QString &who, const QString &schedule) const;
    [[nodiscard]] HoursIntent intent() const;
    bool operator==(const WindowDraft &) const = default;
};

namespace hoursTexts {
inline const QString onCallHeader = QStringLiteral("ON CALL");
inline const QString addWindow = QStringLiteral("Add a window");
inline const QString edit = QStringLiteral("Edit");
inline const QString removeHeader = QStringLiteral("REMOVE A WINDOW");
inline const QString removeCaption = QStringLiteral("Removing one leaves every other window untouched.");
inline const QString saveHours = QStringLiteral("Save hours");
inline const QString allDay = QStringLiteral("All day");
inline const QString allDaySubtitle = QStringLiteral("On call around the clock, on the days below.");
inline const QString onCallFrom = QStringLiteral("On call from");
inline const QString onCallUntil = QStringLiteral("On call until");
inline const QString daysHeader = QStringLiteral("DAYS");
inline const QString daysCaption = QStringLiteral("Turn on each day they are on call.");
inline const QString sameStartAndEnd = QStringLiteral("A start and an end at the same time means ALL DAY in the alerting system, not "
    "zero. Turn All day on if that is what you meant.");
inline const QString addWindowAction = QStringLiteral("Add window");
inline const QString saveWindowAction = QStringLiteral("Save window");
} // namespace hoursTexts

// "When is <who> on call?"
[[nodiscard]] QString hoursSheetTitle(const QString &who);
// The "ON CALL" card's caption, chosen by how many rules the sheet opened with.
[[nodiscard]] QString hoursSheetCaption(qsizetype ruleCount, const QString &who, const QString &schedule);
// "<who> is on call: … , on <schedule>, and at no other time.", or the
// no-time-at-all warning for an empty list.
[[nodiscard]] QString hoursSummary(const QList<HoursIntent> &windows, const QString &who, const QString &schedule);
// "Add a window for <who>" or "Edit <who>’s window".
[[nodiscard]] QString windowSheetTitle(const QString &who, bool adding);

} // namespace korvo
