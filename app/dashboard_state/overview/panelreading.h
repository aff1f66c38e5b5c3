#pragma once
// One overview panel judged by its current reading: the value, the text and
// colour the dashboard service shows for it, and its health graded from the
// panel's thresholds; the limit a reading is judged against, texts that set a
// reading beside a limit, and the count of healthy readings. Pure functions
// over values.

#include "data/sitedata/frames/dataframe.h"
#include "data/sitedata/model/dashboard.h"
#include "design_system/components/alarms/breachdirection.h"
#include "grafana_compat/theme/korvografanatheme.h"
#include "grafana_compat/thresholds/thresholds.h"
#include "rendering/readings/readinghealth.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace korvo {

// One panel's current reading. Compares by value (a NaN value equals NaN);
// `format` and `formatWith` follow from `config` and the theme.
struct PanelReading {
    double value = 0.0;   // NaN when the reading has no number
    QString text;         // prefix, text and suffix as the display processor gives them
    QString color;        // the display value's colour text
    HealthLevel health = HealthLevel::unknown;
    std::optional<ThresholdsConfig> thresholds; // the effective thresholds of the field
    QList<double> samples;                      // every numeric value of the field, in order
    // The merged settings of the field the reading was taken from.
    FieldConfigDefaults config;
    // Where percentage steps stand: the field's min and max, else its data's.
    PercentThresholdRange range;
    // Another value written as `text` was (same field, same settings).
    std::function<QString(double)> format;
    // The same with `decimals` decimals.
    std::function<QString(double, int)> formatWith;

    // The threshold steps in the reading's own unit: percentage steps placed
    // on `range`, in their authored order.
    [[nodiscard]] QList<ThresholdStep> absoluteSteps() const;

    // The limit written in the reading's unit and precision; see comparedTo.
    [[nodiscard]] QString comparedLimitText(double limit) const;
    // `text` without a limit; else the value's side of comparedTo.
    [[nodiscard]] QString comparedValueText(std::optional<double> limit) const;

    friend bool operator==(const PanelReading &a, const PanelReading &b);
};

// The threshold limit a reading is judged against: `above` when the reading
// stands at or above it (the active step's own value), else it stands below
// it (the next step up from an active base step).
struct BreachInfo {
    double value = 0.0;
    bool above = true;

    friend bool operator==(const BreachInfo &, const BreachInfo &) = default;
};

// How many of the overview's readings are healthy.
struct PlantHealth {
    int healthy = 0;

    friend bool operator==(const PlantHealth &, const PlantHealth &) = default;
};

// The reading of the panel's first non-time field, or none: no field
// defaults, no such field, or no value and no no-value text.
[[nodiscard]] std::optional<PanelReading> resolvePanelReading(const QList<DataFrame> &frames, const Panel &panel,
                                                              const KorvoGrafanaTheme &theme);
// The panel's reading as the overview judges it: a bar-gauge bank by the
// worst of its bars (alarm, warning, healthy, unknown; the first of equals),
// so that a bar in alarm after the first is never missed; any other panel
// as resolvePanelReading reads it.
[[nodiscard]] std::optional<PanelReading> resolveWorstPanelReading(const QList<DataFrame> &frames,
                                                                   const Panel &panel,
                                                                   const KorvoGrafanaTheme &theme);

// The boundary of a reading at alarm; none otherwise.
[[nodiscard]] std::optional<BreachInfo> breachInfoFor(const PanelReading &reading);
// The boundary of a reading at alarm or warning; none otherwise.
[[nodiscard]] std::optional<BreachInfo> boundaryInfoFor(const PanelReading &reading);
// The active step's value (above), or the next step up from an active base
// step (below); none for a NaN value, no steps, or no step above the base.
[[nodiscard]] std::optional<BreachInfo> activeBoundary(const PanelReading &reading);
// The first sample on the breached side of `info`; NaN samples never match.
[[nodiscard]] std::optional<qsizetype> breachIndexFor(const QList<double> &samples, const BreachInfo &info);

// (limit text, value text): when both would read the same while the numbers
// differ, both are written with more decimals (up to six more) until they
// differ; 79.96 shown as "80.0" beside a limit of 80 reads "79.96" beside "80.00".
[[nodiscard]] std::pair<QString, QString> comparedTo(const PanelReading &reading, double limit);
// above without a boundary; at when the value equals the limit.
[[nodiscard]] ds::BreachDirection breachDirection(const PanelReading &reading, const std::optional<BreachInfo> &info);
// The decimals of the first number in the text; 0 for none.
[[nodiscard]] int decimalsShown(const QString &text);

// "#RGB" (each digit doubled) and "#RRGGBB" are opaque; other hexadecimal
// texts read as AARRGGBB. "rgb(...)"/"rgba(...)": three integer channels
// (their low 8 bits) and an optional alpha clamped to 0..1. Anything else
// (names, blanks, nothing, unreadable digits) gives the fallback.
[[nodiscard]] QColor parsePanelColor(const std::optional<QString> &text, const QColor &fallback);

[[nodiscard]] PlantHealth computePlantHealth(const QList<HealthLevel> &levels);

// alarm 3, warning 2, healthy 1, unknown 0.
[[nodiscard]] int healthRank(HealthLevel level);

} // namespace korvo
