#pragma once
// Local days of alert times: whether a time is known at all, same day and
// yesterday, and the day names the timeline's dividers and the verdict show.
// `actorName` (a person's name from an actor text) is the alert data layer's,
// shared with the shelve stamp; it is reached through this header too.

#include "data/alerts/alertmutekeys.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace korvo {

// Every helper takes its times in the local zone first (a no-op for local
// times), so a UTC time from a reader counts on the user's own calendar.

// Later than the epoch: a source without a start time gives the epoch.
[[nodiscard]] bool isKnownTime(const QDateTime &t);
// Same year, month and day.
[[nodiscard]] bool isSameLocalDay(const QDateTime &a, const QDateTime &b);
// t falls on the calendar day before now's.
[[nodiscard]] bool isYesterday(const QDateTime &t, const QDateTime &now);
// "Tue Mar 4": English weekday and month, the day without a leading zero.
[[nodiscard]] QString alertDayName(const QDateTime &t);
// None on now's day, "Yesterday · Tue Mar 4" the day before, else the name.
[[nodiscard]] std::optional<QString> alertDayDivider(const QDateTime &t, const QDateTime &now);

} // namespace korvo
