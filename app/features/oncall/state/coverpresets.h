#pragma once
// The cover sheet's preset windows: four, eight and twelve hours, until six
// in the morning and until Monday morning, all starting at the moment the
// sheet opened. Ends at 06:00 are counted in whole days from today's 06:00
// on the device's clock, so across a change of summer time they land an
// hour off 06:00 and say so.

#include "features/oncall/state/oncallchoice.h"

#include <QDateTime>
#include <QList>

namespace korvo {

inline constexpr qint64 kCoverDaySeconds = 86'400;
// A cover's length unless the user picks another: four hours.
inline constexpr qint64 kCoverDefaultSeconds = 14'400;

// A cover's window, from start to end.
struct CoverWindow {
    QDateTime start;
    QDateTime end;
    // The same instants, whatever zone each is written in.
    bool operator==(const CoverWindow &) const = default;
};

// The five presets from `now`: label, the window as detail, the window as value.
[[nodiscard]] QList<OnCallChoice<CoverWindow>> coverPresets(const QDateTime &now);

// True when `preset` starts and ends at the same instants as the window.
[[nodiscard]] bool coverPresetMatches(const CoverWindow &preset, const QDateTime &start, const QDateTime &end);

} // namespace korvo
