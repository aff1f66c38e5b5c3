#pragma once
// The words of on-call time: lengths, moments, windows, rule clocks. Pure:
// no clock of their own, English texts, the 12-hour clock, fixed day and
// month abbreviations. Moments are shown in the device's zone, or in the
// zone given.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace korvo {

// 5 minutes, 1 minute, 1h 30m, 1 hour, 2 hours.
[[nodiscard]] QString describeMinutes(int minutes);
// "after " + describeMinutes.
[[nodiscard]] QString formatDelay(int minutes);
// Today / Tomorrow / Yesterday <clock>, else "<Wkd> <d> <Mon> <clock>", by
// calendar dates in the zone.
[[nodiscard]] QString formatDayTime(const QDateTime &time, const QDateTime &now);
[[nodiscard]] QString formatDayTime(const QDateTime &time, const QDateTime &now, const QTimeZone &zone);
// "now", "in <m>m", "in <h>h", "in <h>h <m>m", "in <n> days".
[[nodiscard]] QString formatUntil(const QDateTime &then, const QDateTime &now);
// "<start> until <end>", each as formatDayTime.
[[nodiscard]] QString formatWindow(const QDateTime &start, const QDateTime &end, const QDateTime &now);
[[nodiscard]] QString formatWindow(const QDateTime &start, const QDateTime &end, const QDateTime &now,
                                   const QTimeZone &zone);
// "Hours are in <zone>, the schedule’s own time zone."
[[nodiscard]] QString zoneNote(const QString &zone);
// "09:30" → "9:30 AM"; the text unchanged when it is no time of day.
[[nodiscard]] QString formatRuleClock(const QString &clock);
// "14 Jun", from the date's own fields.
[[nodiscard]] QString formatDayMonth(const QDateTime &date);
// "Sat", from the date's own fields.
[[nodiscard]] QString weekdayShortOf(const QDateTime &date);

} // namespace korvo
