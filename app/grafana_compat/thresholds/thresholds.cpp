/*
 * Finds the threshold step a value falls in and turns a field's configuration into a function from
 * value to colour and range position. getActiveThreshold and the threshold branch of
 * getScaleCalculator share one step order and one walk, so they agree on missing values, ties and
 * NaN. getScaleCalculator takes its range from the field's configuration alone; the percent range
 * helpers, which can fall back to data, are separate from it.
 */
#include "grafana_compat/thresholds/thresholds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr double thresholdsMinusInf = -std::numeric_limits<double>::infinity();

// A step without value counts as minus infinity, so it sorts before every finite number and every
// value but NaN reaches it.
double thresholdsStepKey(const ThresholdStep &step)
{
    return step.value.value_or(thresholdsMinusInf);
}


bool thresholdsIsSorted(const QList<ThresholdStep> &steps)
{
    for (qsizetype i = 1; i < steps.size(); ++i) {
        if (thresholdStepLess(steps[i], steps[i - 1]))
            return false;
    }
    return true;
}

// The index into `order` of the active step: the last step whose value is
// <= value, stopping at the first that is not (NaN included); 0 when none.
template<typename KeyAt>
qsizetype thresholdsActiveIndex(qsizetype count, double value, KeyAt keyAt)
{
    qsizetype active = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // Written as a negated >= so that NaN on either side stops the walk. With keys -inf, 0 and
        // 80, the value 79 passes two keys and gives index 1.
        if (!(value >= keyAt(i)))
            break;
        active = i;
    }
    return active;
}

} // namespace

// NaN needs its own branch: a plain < would make it equivalent to every number, which is no valid
// sort order. Here 5 goes before NaN, NaN never before 5, and two NaNs are equivalent.
bool thresholdStepLess(const ThresholdStep &a, const ThresholdStep &b)
{
    const double x = thresholdsStepKey(a);
    const double y = thresholdsStepKey(b);
    if (std::isnan(y))
        return !std::isnan(x);
    return x < y;
}

const ThresholdStep &getActiveThreshold(const QList<ThresholdStep> &steps, double value)
{
    // Lists arrive sorted almost always: walk them as they are. Otherwise walk
    // a stable sorted order of indices, so the result still refers into `steps`.
    if (thresholdsIsSorted(steps)) {
        const qsizetype i = thresholdsActiveIndex(steps.size(), value,
                                                  [&](qsizetype k) { return thresholdsStepKey(steps[k]); });
        return steps[i];
    }
    std::vector<qsizetype> order(static_cast<std::size_t>(steps.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return thresholdStepLess(steps[a], steps[b]); });
    // Walks sorted positions, then maps back through `order`. Steps valued 80, none, 50 give the
    // order 1, 2, 0; the value 60 stops at position 1, which is steps[2], the step at 50.
    const qsizetype i = thresholdsActiveIndex(steps.size(), value, [&](qsizetype k) {
        return thresholdsStepKey(steps[order[static_cast<std::size_t>(k)]]);
    });
    return steps[order[static_cast<std::size_t>(i)]];
}

double basisSpline(std::span<const double> values, double t)
{
    const auto n = static_cast<qsizetype>(values.size());
    if (n == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (n == 1)
        return values[0];
    qsizetype i = 0;
    if (std::isnan(t) || t <= 0) {
        t = 0;
    } else if (t >= 1) {
        i = n - 2;
        t = 1;
    } else {
        i = static_cast<qsizetype>(std::floor(t * static_cast<double>(n - 1)));
    }
    const auto at = [&](qsizetype k) { return values[static_cast<std::size_t>(k)]; };
    const double a = at(i);
    const double b = at(i + 1);
    // A missing neighbour at either end is extrapolated in a straight line, which makes the curve
    // start exactly on the first value and end on the last.
    const double before = i > 0 ? at(i - 1) : 2 * a - b;
    const double after = i < n - 2 ? at(i + 2) : 2 * b - a;
    // The position inside segment i: with three values, t = 0.75 gives i = 1 and s = 0.5.
    const double s = (t - static_cast<double>(i) / static_cast<double>(n - 1)) * static_cast<double>(n - 1);
    const double s2 = s * s;
    const double s3 = s2 * s;
    // The four weights add up to 6, hence the division. At s = 0 they are 1, 4, 1, 0, so an inner
    // value pulls the curve without being reached: 115, 250, 242 at t = 0.5 give 1357 / 6, about
    // 226.
    return ((1 - 3 * s + 3 * s2 - s3) * before + (4 - 6 * s2 + 3 * s3) * a + (1 + 3 * s + 3 * s2 - 3 * s3) * b
            + s3 * after)
           / 6;
}

PercentThresholdRange percentThresholdRange(std::optional<double> min, std::optional<double> max,
                                            std::optional<double> dataMin, std::optional<double> dataMax)
{
    // Each end falls back by itself: with only a data minimum of 20, the range is 20 to 21.
    const double lower = min.value_or(dataMin.value_or(0.0));
    const double upper = max.value_or(dataMax.value_or(lower + 1.0));
    return PercentThresholdRange{lower, upper};
}

double percentStepValue(double percent, const PercentThresholdRange &range)
{
    // 25 percent on 40 to 80 is 0.25 * 40 + 40 = 50, and percentOfRange turns 50 back into 25.
    return percent / 100.0 * (range.upper - range.lower) + range.lower;
}

double percentOfRange(double value, const PercentThresholdRange &range)
{
    const double x = (value - range.lower) / (range.upper - range.lower) * 100.0;
    return std::isnan(x) ? 0.0 : x;
}

QString continuousGrYlRd(double t)
{
    static constexpr std::array<double, 3> reds{115, 250, 242};
    static constexpr std::array<double, 3> greens{191, 222, 73};
    static constexpr std::array<double, 3> blues{105, 42, 92};
    const auto channel = [t](std::span<const double> control) {
        const double rounded = std::floor(basisSpline(control, t) + 0.5);
        return static_cast<int>(std::min(255.0, std::max(0.0, rounded)));
    };
    return u"rgb(%1, %2, %3)"_s.arg(channel(reds)).arg(channel(greens)).arg(channel(blues));
}

ScaleCalculator getScaleCalculator(const Field &field, const KorvoGrafanaTheme &theme)
{
    const std::optional<FieldConfigDefaults> &config = field.config();
    double min = 0;
    double max = 100;
    // Configured ends count only for number fields; other fields are placed on 0 to 100.
    if (field.type() == FieldType::number && config) {
        min = config->min.value_or(0);
        max = config->max.value_or(100);
    }
    const double delta = max - min;
    const auto percentOf = [min, delta](double value) {
        if (value == thresholdsMinusInf)
            return 0.0;
        // With min equal to max, a value at min is 0 / 0 and becomes 0, while other finite values
        // give an infinite position.
        const double p = (value - min) / delta;
        return std::isnan(p) ? 0.0 : p;
    };

    const QString mode = config && config->color ? config->color->mode : u"thresholds"_s;
    if (mode == u"fixed"_s) {
        const std::optional<QString> &fixed = config->color->fixedColor;
        const QString color = theme.getColorByName(fixed ? *fixed : u"#808080"_s);
        return [percentOf, color](double value) { return ScaleColor{color, percentOf(value)}; };
    }
    if (mode == u"continuous-GrYlRd"_s) {
        return [percentOf](double value) {
            const double percent = percentOf(value);
            return ScaleColor{continuousGrYlRd(percent), percent};
        };
    }

    if (!config || !config->thresholds || config->thresholds->steps.isEmpty()) {
        const QString color = theme.getColorByName(u"#808080"_s);
        return [percentOf, color](double value) { return ScaleColor{color, percentOf(value)}; };
    }
    QList<ThresholdStep> sorted = config->thresholds->steps;
    // A stable sort keeps steps of equal value in list order, so the later one wins, as in
    // getActiveThreshold.
    std::stable_sort(sorted.begin(), sorted.end(), thresholdStepLess);
    std::vector<double> keys;
    QStringList colors;
    keys.reserve(static_cast<std::size_t>(sorted.size()));
    colors.reserve(sorted.size());
    for (const ThresholdStep &step : std::as_const(sorted)) {
        keys.push_back(thresholdsStepKey(step));
        colors.append(theme.getColorByName(step.color));
    }
    const bool percentage = config->thresholds->mode == ThresholdsMode::percentage;
    // The closure holds copies, so it does not depend on `field` or `theme` staying alive. Keys
    // and colours share indices, and the early return above ensures there is at least one.
    return [percentOf, keys = std::move(keys), colors, percentage](double value) {
        const double percent = percentOf(value);
        // Percentage steps are compared with the position in percent: on 0 to 200, the value 50
        // becomes 25 and reaches a step at 20.
        const double v = percentage ? percent * 100 : value;
        const qsizetype i = thresholdsActiveIndex(static_cast<qsizetype>(keys.size()), v,
                                                  [&](qsizetype k) { return keys[static_cast<std::size_t>(k)]; });
        return ScaleColor{colors[i], percent};
    };
}

} // namespace korvo
