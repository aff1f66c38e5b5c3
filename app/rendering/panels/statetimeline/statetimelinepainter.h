#pragma once
// Draws the lanes of a state timeline: each segment's time span mapped onto
// the plot, wide segments as rounded bars with an optional centred text,
// segments narrower than one device pixel resolved by a per-pixel vote in
// which the most severe state present wins. The drawing is computed first
// as geometry (at most a few shapes per device-pixel column, however many
// states a lane holds), which the view keeps until its size or inputs change.

#include "rendering/panels/statetimeline/statetimelinelanes.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVarLengthArray>

#include <memory>
#include <optional>

class QPainter;

namespace korvo {

// A text style as the painter uses it: the font and its colour.
struct StateTimelineTextStyle {
    QFont font;
    QColor color;

    friend bool operator==(const StateTimelineTextStyle &, const StateTimelineTextStyle &) = default;
};

struct StateTimelinePainterInputs {
    double devicePixelRatio = 1;
    StateTimelineLanes lanes;
    double windowStart = 0; // epoch ms, mapped onto the plot's left edge
    double windowEnd = 0;   // epoch ms, mapped onto its right edge
    StateTimelineTextStyle labelStyle;
    StateTimelineTextStyle cellTextStyle; // the colour is chosen per segment
    bool showValue = true;
    double rowHeight = 0.8; // share of a lane (less a 4 px gap) that a bar fills
};

// The states of one device-pixel column and how much of it each colour covers.
class PixelColumn {
public:
    explicit PixelColumn(qint64 index) : m_index(index) {}

    [[nodiscard]] qint64 index() const { return m_index; }
    // Adds coverage (logical pixels) of the segment's colour; the colour keeps
    // the strongest family any of its segments had.
    void add(const StateTimelineSegment &segment, double amount);
    // The colour of the strongest family, the larger coverage among equals,
    // the one met first among those; none when nothing was added.
    [[nodiscard]] std::optional<QColor> winner() const;

private:
    struct Entry {
        QRgb color;
        double amount;
        SafetyFamily family;
    };
    qint64 m_index;
    QVarLengthArray<Entry, 4> m_entries;
};

struct StateTimelineFill {
    QRectF rect;
    QColor color;
    bool rounded = false; // radius 2; square otherwise

    friend bool operator==(const StateTimelineFill &, const StateTimelineFill &) = default;
};

struct StateTimelineText {
    QPointF topLeft;
    double baseline = 0; // from the top
    QString text;
    QColor color;

    friend bool operator==(const StateTimelineText &, const StateTimelineText &) = default;
};

// What one paint draws, in logical pixels, in drawing order: labels, bars,
// segment texts, then the voted pixel columns over the bars' edges.
struct StateTimelineGeometry {
    QList<StateTimelineText> labels;
    QList<StateTimelineFill> bars;
    QList<StateTimelineText> texts;
    QList<StateTimelineFill> columns;
    double labelWidth = 0; // 64 when any lane has a name
    double laneHeight = 0;
    double barHeight = 0;
};

class StateTimelinePainter {
public:
    static constexpr double kLabelWidth = 64;
    static constexpr double kLaneGap = 4;
    static constexpr double kBarRadius = 2;
    static constexpr double kTextInset = 8;

    explicit StateTimelinePainter(StateTimelinePainterInputs inputs);

    [[nodiscard]] const StateTimelinePainterInputs &inputs() const { return m_inputs; }

    // A view handed this painter after `old` repaints only when this says so:
    // another pixel ratio, window, showValue or rowHeight, another lanes list
    // (by identity, whatever its content) or unequal text styles.
    [[nodiscard]] bool shouldRepaint(const StateTimelinePainter &old) const;

    [[nodiscard]] StateTimelineGeometry geometry(QSizeF size) const;
    void paint(QPainter &painter, const StateTimelineGeometry &geometry) const;
    void paint(QPainter &painter, QSizeF size) const { paint(painter, geometry(size)); }

    // #1A1A1A on fills with a relative luminance above 0.5, else white.
    [[nodiscard]] static QColor onColor(const QColor &fill);

private:
    struct Measured {
        QString text; // the label after eliding
        double width = 0;
        double height = 0;
        double baseline = 0;
    };
    struct Caches;

    void addLabel(StateTimelineGeometry &g, const QString &name, double top, double height, double width) const;
    void addCellText(StateTimelineGeometry &g, const StateTimelineSegment &segment, const QRectF &rect) const;

    StateTimelinePainterInputs m_inputs;
    // Text layouts and on-colours, made once per painter.
    std::shared_ptr<Caches> m_caches;
};

} // namespace korvo
