#pragma once

// The safety meaning of a dashboard colour: alarm, warning or neutral, judged
// by the theme's own alarm and warning colours, then by the dashboard colour
// name that produced the colour, then by its hue and saturation.

#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QString>

#include <optional>

namespace korvo {

// Ordered by severity: a later member is more severe.
enum class SafetyFamily { neutral, warning, alarm };

// 0 for neutral, 1 for warning, 2 for alarm.
[[nodiscard]] constexpr int severityRank(SafetyFamily family) { return static_cast<int>(family); }

// Which evidence decided: a theme colour, the colour name, or the hue.
enum class SafetyFamilyVia { token, name, hex };

// "SafetyFamily.alarm", "SafetyFamilyVia.token".
[[nodiscard]] QString toString(SafetyFamily family);
[[nodiscard]] QString toString(SafetyFamilyVia via);

struct SafetyFamilyDecision {
    SafetyFamily family = SafetyFamily::neutral;
    SafetyFamilyVia via = SafetyFamilyVia::hex;

    // "SafetyFamilyDecision(SafetyFamily.alarm via SafetyFamilyVia.token)"
    [[nodiscard]] QString toString() const;

    friend bool operator==(const SafetyFamilyDecision &, const SafetyFamilyDecision &) = default;
};

// The family of classifySafetyFamily. Pass the dashboard colour name as
// grafanaName when the colour was resolved from one.
[[nodiscard]] SafetyFamily familyOf(const ds::FernloColors &colors, const QColor &color,
                                    const std::optional<QString> &grafanaName = {});

// The first that applies: the critical or deep critical colour (ARGB, alpha
// included) is alarm and the warning colour is warning (via token); a name
// that is not a literal decides by its base hue name (via name); otherwise
// hue and saturation (via hex).
[[nodiscard]] SafetyFamilyDecision classifySafetyFamily(const ds::FernloColors &colors,
                                                        const std::optional<QString> &name, const QColor &color);

// The name in lower case without one leading "super-light-", "light-",
// "semi-dark-" or "dark-".
[[nodiscard]] QString grafanaColorBase(const QString &name);

// True when the text starts with "#" or contains "rgb" (case-sensitive).
[[nodiscard]] bool isGrafanaColorLiteral(const QString &text);

struct Hsl {
    double hue;         // degrees, 0 up to but excluding 360
    double saturation;  // HSL saturation, 0..1
};

// Hue and saturation of the 8-bit red, green and blue channels; alpha ignored.
[[nodiscard]] Hsl hslOf(const QColor &color);

// Neutral below saturation 0.25 (tested in whole numbers), alarm within 20
// degrees of red, warning up to 65 degrees, neutral beyond.
[[nodiscard]] SafetyFamily familyOfHsl(const QColor &color);

} // namespace korvo
