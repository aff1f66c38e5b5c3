#pragma once

// Threshold steps and colour modes: which step a value is in, and the colour
// and range position a field gives each value, as the dashboard service
// colours stat values, gauges and table cells.

#include "data/sitedata/frames/field.h"
#include "data/sitedata/model/fieldconfig.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <span>

namespace korvo {

// The step in force for `value`: the last step, in ascending order of value
// (a step without value first), whose value is <= `value`; the first step for
// NaN and for values below every step. `steps` must not be empty; the result
// refers into `steps`.
[[nodiscard]] const ThresholdStep &getActiveThreshold(const QList<ThresholdStep> &steps, double value);

// The range that percentage-mode threshold steps are placed on, as the
// recorder places them: the field's min and max when set, else the lowest and
// highest value of its data, else 0 and one above the lower end.
struct PercentThresholdRange {
    double lower = 0;
    double upper = 1;

    friend bool operator==(const PercentThresholdRange &, const PercentThresholdRange &) = default;
};

[[nodiscard]] PercentThresholdRange percentThresholdRange(std::optional<double> min, std::optional<double> max,
                                                          std::optional<double> dataMin,
                                                          std::optional<double> dataMax);
// A percentage step's value in the field's own unit.
[[nodiscard]] double percentStepValue(double percent, const PercentThresholdRange &range);
// Where `value` stands in the range, in percent; 0 where that cannot be told
// (a NaN result, an empty range at its own end).
[[nodiscard]] double percentOfRange(double value, const PercentThresholdRange &range);

// The order of threshold steps: ascending by value, a step without value
// first, NaN after every number (so a stray NaN cannot break a sort).
[[nodiscard]] bool thresholdStepLess(const ThresholdStep &a, const ThresholdStep &b);

struct ScaleColor {
    QString color;   // a CSS colour text
    double percent;  // position in the field's range, not clamped

    friend bool operator==(const ScaleColor &, const ScaleColor &) = default;
};

using ScaleCalculator = std::function<ScaleColor(double)>;

// The field's colour function by its colour mode ("fixed",
// "continuous-GrYlRd", otherwise thresholds). Steps are sorted and their
// colours resolved here, once.
[[nodiscard]] ScaleCalculator getScaleCalculator(const Field &field, const KorvoGrafanaTheme &theme);

// The green-yellow-red scale at t (0..1, clamped): "rgb(r, g, b)".
[[nodiscard]] QString continuousGrYlRd(double t);

// The uniform cubic B-spline through `values` at t (clamped to 0..1). Needs at
// least two values; one gives that value, none NaN.
[[nodiscard]] double basisSpline(std::span<const double> values, double t);

} // namespace korvo
