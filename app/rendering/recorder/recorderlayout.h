#pragma once
// A recorder chart's geometry for one set of pens, size and view: the plot
// rectangle, the shown and the full time range, the value scales of both
// sides and the gutters. Every painter, the interactive chart and the
// navigator place things through it. Built only by of(); a value.

#include "rendering/recorder/recorderpansource.h"
#include "rendering/recorder/recorderseries.h"
#include "rendering/scale/nicescale.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace korvo {

// value: data is there (or the chart cannot pan); pending: inside the pan
// limits, not fetched yet; beyond: outside the pan limits.
enum class TimeState { value, pending, beyond };

// The zoomed or panned view the interactive chart keeps, epoch ms.
struct RecorderViewWindow {
    double startMs = 0.0;
    double endMs = 0.0;

    friend bool operator==(const RecorderViewWindow &, const RecorderViewWindow &) = default;
};

// One value-axis tick.
struct RecorderAxisTick {
    double value = 0.0;
    QString label;

    friend bool operator==(const RecorderAxisTick &, const RecorderAxisTick &) = default;
};

class RecorderLayout {
public:
    // What of() is given besides the pens.
    struct Input {
        QSizeF size;
        bool compact = false;
        std::optional<PanDomain> domain;
        QFont labelFont;
        QString leftUnit;
        double bottomReserve = 0.0; // kept free below the time axis (the navigator strip)
        QString rightUnit;
        std::optional<RecorderViewWindow> view;
    };

    // None when no pen is plotted, there is nothing to place in time, the pan
    // limits are unusable, or the plot would be 4 px or less either way.
    [[nodiscard]] static std::optional<RecorderLayout> of(const QList<RecorderSeries> &pens, const Input &input);

    [[nodiscard]] const QRectF &plot() const { return m_plot; }
    [[nodiscard]] double viewStartMs() const { return m_viewStartMs; }
    [[nodiscard]] double viewEndMs() const { return m_viewEndMs; }
    [[nodiscard]] double fullStartMs() const { return m_fullStartMs; }
    [[nodiscard]] double fullEndMs() const { return m_fullEndMs; }
    [[nodiscard]] const std::optional<NiceScale> &leftScale() const { return m_leftScale; }
    [[nodiscard]] const std::optional<NiceScale> &rightScale() const { return m_rightScale; }
    [[nodiscard]] double leftGutter() const { return m_leftGutter; }
    [[nodiscard]] double timeAxisHeight() const { return m_timeAxisHeight; }
    [[nodiscard]] const std::optional<PanDomain> &domain() const { return m_domain; }

    // Instants outside the view map outside the plot.
    [[nodiscard]] double xOfMs(double ms) const;
    // Not clamped into the scale; none without a scale.
    [[nodiscard]] std::optional<double> yOf(const std::optional<NiceScale> &scale, double value) const;
    // The instant at x, limited to the view, to the nearest whole ms.
    [[nodiscard]] std::int64_t timeAtX(double x) const;
    // The instant at x by the same proportion, unlimited.
    [[nodiscard]] double timeAtXUnclamped(double x) const;
    [[nodiscard]] TimeState stateAt(double ms) const;

    friend bool operator==(const RecorderLayout &, const RecorderLayout &) = default;

private:
    RecorderLayout() = default;

    QRectF m_plot;
    double m_viewStartMs = 0.0;
    double m_viewEndMs = 1.0;
    double m_fullStartMs = 0.0;
    double m_fullEndMs = 1.0;
    std::optional<NiceScale> m_leftScale;
    std::optional<NiceScale> m_rightScale;
    double m_leftGutter = 0.0;
    double m_timeAxisHeight = 26.0;
    std::optional<PanDomain> m_domain;
};

// The value scale of one side over the view: every non-setpoint pen of that
// side, shown or hidden; samples in the view, every threshold, the setpoint.
[[nodiscard]] std::optional<NiceScale> recorderAxisScale(const QList<RecorderSeries> &pens, bool rightSide,
                                                         double viewEndMs, double viewStartMs);

// The ticks of a scale with their labels, rising.
[[nodiscard]] QList<RecorderAxisTick> axisTickLabels(const QList<RecorderSeries> &pens, const NiceScale &scale,
                                                     bool rightSide, const QString &unit);

// How many time intervals (1..5) to label: `widestLabelAt(n)` measures the
// widest of the n + 1 labels.
[[nodiscard]] int fitTimeTicks(const std::function<double(int)> &widestLabelAt, double availableWidth);

// ms to the nearest whole ms, floor division safe: NaN gives 0, values
// beyond the int64 range the nearest end.
[[nodiscard]] std::int64_t roundRecorderMs(double ms);

} // namespace korvo
