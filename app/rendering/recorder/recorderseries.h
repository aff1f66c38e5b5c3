#pragma once
// The recorder's pens: one per numeric field of a time-series panel, with its
// samples, ribbon, thresholds, setpoint and formatted last value. Samples
// live in shared immutable storage, so copying a pen (a hidden copy, a copy
// with setpoint samples) copies no sample.

#include "data/sitedata/model/fieldconfig.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace korvo {

// One sample. Times are epoch ms; a missing value, low or high is NaN (the
// mapping stores only finite numbers otherwise).
struct RecorderPoint {
    static constexpr double none = std::numeric_limits<double>::quiet_NaN();

    std::int64_t timeMs = 0;
    double value = none;
    double low = none;
    double high = none;

    [[nodiscard]] bool hasValue() const { return !std::isnan(value); }
    [[nodiscard]] bool hasLow() const { return !std::isnan(low); }
    [[nodiscard]] bool hasHigh() const { return !std::isnan(high); }
    [[nodiscard]] std::optional<double> valueOrNull() const { return hasValue() ? std::optional(value) : std::nullopt; }
    // The sample's time in local time, for labels.
    [[nodiscard]] QDateTime localTime() const { return QDateTime::fromMSecsSinceEpoch(timeMs); }

    // Missing parts compare equal to each other.
    friend bool operator==(const RecorderPoint &a, const RecorderPoint &b);
};

// An immutable list of samples shared by every copy; empty by default.
class RecorderPoints {
public:
    RecorderPoints() = default;
    explicit RecorderPoints(std::vector<RecorderPoint> points);

    [[nodiscard]] std::size_t size() const { return m_points ? m_points->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] const RecorderPoint &operator[](std::size_t i) const { return (*m_points)[i]; }
    [[nodiscard]] std::span<const RecorderPoint> span() const;
    [[nodiscard]] const RecorderPoint *begin() const { return span().data(); }
    [[nodiscard]] const RecorderPoint *end() const { return span().data() + size(); }
    [[nodiscard]] const RecorderPoint &front() const { return (*m_points).front(); }
    [[nodiscard]] const RecorderPoint &back() const { return (*m_points).back(); }
    // Whether both read the same storage.
    [[nodiscard]] bool sharesWith(const RecorderPoints &other) const { return m_points && m_points == other.m_points; }

    // By value, element by element.
    friend bool operator==(const RecorderPoints &a, const RecorderPoints &b);

private:
    std::shared_ptr<const std::vector<RecorderPoint>> m_points;
};

// One threshold step: no value is the base step.
struct RecorderThreshold {
    std::optional<double> value;
    QColor color;

    friend bool operator==(const RecorderThreshold &, const RecorderThreshold &) = default;
};

// The text of a value with the given decimals, prefix and suffix included.
using RecorderValueFormat = std::function<QString(double value, int decimals)>;

// One pen. Copies share the samples.
struct RecorderSeries {
    QString label;
    QString seriesShort;
    RecorderPoints points;
    QColor color;
    std::optional<QString> unit;
    QString lastText;
    QColor lastColor;
    std::optional<int> decimals;
    bool rightAxis = false;
    QList<RecorderThreshold> thresholds;
    std::optional<double> setpoint;
    std::optional<RecorderPoints> setpointSamples;
    std::optional<double> deadband;
    bool isSetpoint = false;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> dataMin;
    std::optional<double> dataMax;
    bool visible = true;
    // Never empty in a mapped pen; plain numbers when unset.
    RecorderValueFormat format;
    FieldConfigDefaults config;

    // The last point that has a value.
    [[nodiscard]] std::optional<RecorderPoint> last() const;
    // The values of the points that have one, in order.
    [[nodiscard]] std::vector<double> finiteValues() const;
    [[nodiscard]] RecorderSeries withSetpointSamples(RecorderPoints samples) const;
    [[nodiscard]] RecorderSeries withVisible(bool visible) const;
    // The pen's format, or plain numbers with those decimals when it has none.
    [[nodiscard]] QString formatValue(double value, int decimals) const;
    // Drawn: visible and not a setpoint series.
    [[nodiscard]] bool isPlotted() const { return visible && !isSetpoint; }

    // Every field but `format` (which follows from the config's unit).
    friend bool operator==(const RecorderSeries &a, const RecorderSeries &b);
};

// One comparison track of earlier data, e.g. "30d".
struct RecorderHistoryTrack {
    QString label;
    std::chrono::milliseconds shift{0};
    QList<RecorderSeries> series;

    friend bool operator==(const RecorderHistoryTrack &, const RecorderHistoryTrack &) = default;
};

// The first pen with a setpoint or non-empty setpoint samples, else the first
// pen; null for no pens. Points into `pens`.
[[nodiscard]] const RecorderSeries *primaryRecorderPen(const QList<RecorderSeries> &pens);

} // namespace korvo
