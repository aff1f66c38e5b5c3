#pragma once

// The instrument band's drawing: geometry in plain functions, and two cached
// frames of it, the track (segments, marks, pegs) and the pointer (with its
// keyline gap and caret), so that a pointer glide repaints no track.

#include "design_system/components/instruments/instrumentbandgeometry.h"
#include "design_system/components/instruments/instrumentscale.h"

#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace korvo::ds {

class InstrumentReading;

// The track as drawn: computed once per change, painted as often as needed.
struct InstrumentBandTrackFrame {
    // A filled outline, already cut to the rounded track.
    struct Shape {
        QPainterPath path;
        QColor color;
        friend bool operator==(const Shape &, const Shape &) = default;
    };

    bool empty = true; // nothing at all is drawn
    QPainterPath track;
    QColor trackFill;
    QList<Shape> fills;    // segment fills, in segment order
    QList<Shape> outlines; // the active segment's edge, then the high-contrast runs
    QList<QRectF> marks;
    QColor markColor;
    QList<QPolygonF> pegs; // open chevrons, outside the band's box
    QColor pegColor;

    friend bool operator==(const InstrumentBandTrackFrame &, const InstrumentBandTrackFrame &) = default;
};

// The pointer as drawn, in band coordinates.
struct InstrumentBandPointerFrame {
    QRectF keyline;
    QColor keylineColor;
    QRectF pointer;
    bool hollow = false; // stale: a 1-px outline instead of a fill
    QColor color;
    QPolygonF caret;     // empty without a caret

    friend bool operator==(const InstrumentBandPointerFrame &, const InstrumentBandPointerFrame &) = default;
};

class InstrumentBandPainter {
public:
    InstrumentBandPainter() = default;
    InstrumentBandPainter(std::optional<double> min, std::optional<double> max, QList<InstrumentSegment> segments,
                          std::optional<int> activeIndex, double value, double displayValue,
                          InstrumentBandGeometry geometry, InstrumentBandPalette palette, bool stale);
    // The reading's scale, segments, active segment, value and stale flag.
    [[nodiscard]] static InstrumentBandPainter forReading(const InstrumentReading &reading, double displayValue,
                                                          const InstrumentBandGeometry &geometry,
                                                          const InstrumentBandPalette &palette);

    [[nodiscard]] std::optional<double> min() const { return m_min; }
    [[nodiscard]] std::optional<double> max() const { return m_max; }
    [[nodiscard]] const QList<InstrumentSegment> &segments() const { return m_segments; }
    [[nodiscard]] std::optional<int> activeIndex() const { return m_activeIndex; }
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double displayValue() const { return m_displayValue; }
    [[nodiscard]] const InstrumentBandGeometry &geometry() const { return m_geometry; }
    [[nodiscard]] const InstrumentBandPalette &palette() const { return m_palette; }
    [[nodiscard]] bool stale() const { return m_stale; }

    // Both ends present and min below max.
    [[nodiscard]] bool hasScale() const;
    [[nodiscard]] InstrumentBandPainter withDisplayValue(double displayValue) const;

    [[nodiscard]] double xFor(double v, double w) const;
    [[nodiscard]] QRectF trackRect(QSizeF size) const;
    [[nodiscard]] std::optional<QRectF> segmentRect(int i, QSizeF size) const;
    [[nodiscard]] std::optional<double> pointerX(QSizeF size) const;
    [[nodiscard]] std::optional<QRectF> pointerRect(QSizeF size) const;
    [[nodiscard]] std::optional<QRectF> keylineRect(QSizeF size) const;
    [[nodiscard]] std::optional<QRectF> caretRect(QSizeF size) const;
    // A downward triangle whose tip points at the track under the pointer.
    [[nodiscard]] std::optional<QPolygonF> caretPath(QSizeF size) const;
    // Boundary marks after thinning, left to right.
    [[nodiscard]] QList<double> markXs(QSizeF size) const;
    // Touching neutral segments merged; each warning and alarm segment alone.
    [[nodiscard]] QList<QRectF> mergedRuns(QSizeF size) const;
    [[nodiscard]] bool pegLow() const;
    [[nodiscard]] bool pegHigh() const;
    [[nodiscard]] QPolygonF pegLowPath(QSizeF size) const;
    [[nodiscard]] QPolygonF pegHighPath(QSizeF size) const;

    // What the track item draws, and what the pointer item draws (none
    // without a pointer or a scale).
    [[nodiscard]] InstrumentBandTrackFrame trackFrame(QSizeF size) const;
    [[nodiscard]] std::optional<InstrumentBandPointerFrame> pointerFrame(QSizeF size) const;

    static void paintTrack(QPainter &painter, const InstrumentBandTrackFrame &frame);
    static void paintPointer(QPainter &painter, const InstrumentBandPointerFrame &frame);
    // Both, in one go.
    void paint(QPainter &painter, QSizeF size) const;

    // Any input differs (two NaN values count as equal).
    [[nodiscard]] bool shouldRepaint(const InstrumentBandPainter &old) const;
    // Any input but the shown value differs: the track must be drawn again.
    [[nodiscard]] bool shouldRepaintTrack(const InstrumentBandPainter &old) const;

private:
    std::optional<double> m_min;
    std::optional<double> m_max;
    QList<InstrumentSegment> m_segments;
    std::optional<int> m_activeIndex;
    double m_value = 0.0;
    double m_displayValue = 0.0;
    InstrumentBandGeometry m_geometry;
    InstrumentBandPalette m_palette;
    bool m_stale = false;
};

} // namespace korvo::ds
