#pragma once
// The layers of RecorderPainter, one function each, sharing what one paint
// call works out first: the plotted pens, the primary pen and its scale.
// For the painter's own sources only.

#include "rendering/recorder/recorderdecimate.h"
#include "rendering/recorder/recorderpainter.h"

#include <QList>
#include <QPointF>

#include <optional>

namespace korvo {

struct RecorderPaintContext {
    const RecorderPainterInputs &in;
    const RecorderLayout &layout;
    const RecorderStyle &style;
    QList<const RecorderSeries *> plotted; // visible, not setpoint series, in list order
    const RecorderSeries *primary = nullptr;
    std::optional<NiceScale> primaryScale;
    bool liveEnd = true;

    [[nodiscard]] const std::optional<NiceScale> &scaleOf(const RecorderSeries &pen) const
    {
        return pen.rightAxis ? layout.rightScale() : layout.leftScale();
    }
    // y of the value clamped into the scale.
    [[nodiscard]] static double yClamped(const RecorderLayout &layout, const NiceScale &scale, double value);
    [[nodiscard]] RecorderColumns columns() const;
    // The primary pen's last sample on the plot; none without a primary scale or sample.
    [[nodiscard]] std::optional<QPointF> penTipAnchor() const;

    // The plotted pens, the primary pen and scale of `in`; none when nothing
    // is plotted or there is no layout. `pens` keeps the plotted copies.
    [[nodiscard]] static std::optional<RecorderPaintContext> of(const RecorderPainterInputs &in);
};

// Ground, value axes, bands and limit rules.
void paintRecorderBackground(QPainter &p, const RecorderPaintContext &c);
void paintRecorderUnfetchedGround(QPainter &p, const RecorderPaintContext &c);
void paintRecorderNormalShading(QPainter &p, const RecorderPaintContext &c);
void paintRecorderLeftAxis(QPainter &p, const RecorderPaintContext &c);
void paintRecorderRightAxis(QPainter &p, const RecorderPaintContext &c);
void paintRecorderThresholdBands(QPainter &p, const RecorderPaintContext &c);
void paintRecorderLimitRules(QPainter &p, const RecorderPaintContext &c);

// Deviation ribbon, setpoint and traces.
void paintRecorderDeviationRibbon(QPainter &p, const RecorderPaintContext &c);
void paintRecorderSetpoint(QPainter &p, const RecorderPaintContext &c);
void paintRecorderTraces(QPainter &p, const RecorderPaintContext &c);

// Time axis, reading line, pill and pen tip.
void paintRecorderTimeAxis(QPainter &p, const RecorderPaintContext &c);
void paintRecorderReadingLine(QPainter &p, const RecorderPaintContext &c);
void paintRecorderPill(QPainter &p, const RecorderPaintContext &c);
void paintRecorderPenTip(QPainter &p, const RecorderPaintContext &c);

// Cursor, caliper and readout.
void paintRecorderCursor(QPainter &p, const RecorderPaintContext &c);
void paintRecorderCaliper(QPainter &p, const RecorderPaintContext &c);

} // namespace korvo
