#pragma once
// The alert timeline's events: the site's history within the chosen window
// merged with what the standing alerts imply (their start, acknowledgement
// and shelving), without the duplicates between the two, with a marker for
// the site's last resolve when the history holds none and how long each
// resolved alert took to clear, newest first.

#include "data/alerts/alert.h"
#include "data/alerts/alerthistory.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace korvo {

// Events of one alert and kind this close together (either side, inclusive)
// are one event.
inline constexpr std::chrono::milliseconds timelineSameEventSpan{120'000};

// `alerts`: the standing alerts shown; `history`: the loaded history events
// (empty while none are loaded); `lastResolvedAt`: the site's last resolve;
// `me`: the e-mail address the app acts for (a shelving of mine reads
// "you"); the window ends at `now` and is `window` long.
[[nodiscard]] QList<AlertTimelineEvent> buildAlertTimeline(const QList<Alert> &alerts,
                                                         const QList<AlertTimelineEvent> &history,
                                                         const std::optional<QDateTime> &lastResolvedAt,
                                                         const std::optional<QString> &me, const QDateTime &now,
                                                         std::chrono::milliseconds window);

// Newest first; at one instant resolves above shelves above acknowledgements
// above fires, then by alert id. A strict weak order.
[[nodiscard]] bool timelineEventBefore(const AlertTimelineEvent &a, const AlertTimelineEvent &b);

} // namespace korvo
