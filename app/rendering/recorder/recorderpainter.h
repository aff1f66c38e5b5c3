#pragma once
// Draws one recorder chart onto a QPainter, every position from its
// RecorderLayout. A chart stacks three painters of this class, each in a
// layer of its own: the base (ground, axes, bands or limit rules, the
// setpoint and its deviation ribbon, the traces, the reading line, the time
// axis and the last-value pill), the breathing pen tip, and in an
// interactive chart the cursor or caliper with the readout. A cursor move or
// a breath repaints only its layer. Long series are thinned to the plot's
// device-pixel columns before they are drawn.

#include "rendering/recorder/recorderbandshading.h"
#include "rendering/recorder/recorderlayout.h"
#include "rendering/recorder/recorderseries.h"
#include "rendering/recorder/recorderstyle.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace korvo {

struct RecorderPainterInputs {
    bool compact = false;  // the tile form
    bool isStale = false;  // old data: neutral traces, no ribbons, area or glow
    std::optional<RecorderLayout> layout;
    QString leftUnit;
    QString rightUnit;
    double breath = 0;     // 0..1, the pen tip's phase
    QList<RecorderSeries> series;
    RecorderStyle style;
    std::optional<std::int64_t> cursorTimeMs;
    bool drawPenTip = true;
    QList<RecorderHistoryTrack> history;
    // Present when the chart renders as an instrument (band shading, endpoint family).
    std::optional<RecorderInstrumentPresentation> instrument;
    bool overlayOnly = false;
    std::optional<std::int64_t> pinnedTimeMs; // the caliper's anchor
    // Device pixels a logical one: the columns long series are thinned to.
    double devicePixelRatio = 1;
};

class RecorderPainter {
public:
    explicit RecorderPainter(RecorderPainterInputs inputs);

    [[nodiscard]] const RecorderPainterInputs &inputs() const { return m_in; }

    void paint(QPainter &painter) const;

    // Whether a layer that shows `old` must repaint for this one: a change of
    // layer, breath, staleness, units, form, instrument, cursor or anchor,
    // style or pixel ratio; another pen or history list (by identity); or a
    // layout with another plot, view, scales or pan domain (coverage
    // revision included).
    [[nodiscard]] bool shouldRepaint(const RecorderPainter &old) const;

    // Where the pen tip sits: the primary plotted pen's last sample, when the
    // chart is at its live end and that pen has a scale and a sample.
    [[nodiscard]] std::optional<QPointF> penTipAnchor() const;

    // Whether the chart shows its live end: no pan domain, or the view ends
    // within 1 % of its span before the domain's end.
    [[nodiscard]] static bool atLiveEnd(const RecorderLayout &layout);

private:
    RecorderPainterInputs m_in;
    // The pan domain's coverage revision when this painter was made: the
    // coverage is a live object that later fetches change.
    std::uint64_t m_coverageRevision = 0;
};

} // namespace korvo
