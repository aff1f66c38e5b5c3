#pragma once

#include "design_system/components/status/connectionstatus.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <optional>

namespace korvo::ds {

// The words of the freshness cluster: a full label and, where the header may
// be too narrow for it, a shorter one.
struct FreshnessLabels
{
    QString full;
    std::optional<QString> tight;

    friend bool operator==(const FreshnessLabels &, const FreshnessLabels &) = default;
};

[[nodiscard]] FreshnessLabels freshnessLabels(ConnectionStatus status, const std::optional<QDateTime> &lastUpdated,
                                              const QDateTime &now);
// As above with the clock time in `zone` instead of the local zone.
[[nodiscard]] FreshnessLabels freshnessLabels(ConnectionStatus status, const std::optional<QDateTime> &lastUpdated,
                                              const QDateTime &now, const QTimeZone &zone);

// What assistive technology reads, whichever form is on screen.
[[nodiscard]] QString freshnessSpokenLabel(const FreshnessLabels &labels);

// The age ticks only while live with a known update time and animations on.
[[nodiscard]] bool freshnessWantsTick(ConnectionStatus status, bool hasLastUpdated, bool animationsDisabled);

inline constexpr int kFreshnessTickMs = 10'000;
inline constexpr double kFreshnessGap = 6;

enum class LabelForm { Full, Tight };

// The full form fits `width` when its natural width is at most that; a width
// that is not a number never fits.
[[nodiscard]] bool fullFormFits(double fullWidth, double width);
// The form shown in `width`: full when it fits, else the short one (when
// there is no short label, always full, cut with an ellipsis if need be).
[[nodiscard]] LabelForm shownLabelForm(double fullWidth, double width, bool hasTight);

} // namespace korvo::ds
