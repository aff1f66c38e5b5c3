/*
 * Turns a scale, its segments and a value into the band's shapes, then paints them. xFor() maps
 * values to x, and the rect and path functions build on it; trackFrame() and pointerFrame() gather
 * the results with their colours, and the static paint functions draw a frame without computing it
 * again. Marks and pegs follow the value itself while the pointer follows the shown value, so a
 * glide leaves the track frame as it was. Without a scale there is nothing to place: the frames
 * come out empty or absent.
 */
#include "design_system/components/instruments/instrumentbandpainter.h"

#include "design_system/components/instruments/instrumentreading.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

namespace {

// std::clamp is undefined for lo > hi; NaN stays NaN.
double bandClamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// NaN never equals itself, so a plain comparison would report a value that stays NaN as changed
// every time.
bool bandSameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Marks exactly this far apart both stay; only a smaller gap leads to thinning.
constexpr double kMarkMinGap = 3.0;
constexpr int kMarkMaxCount = 6;
constexpr double kCaretWidth = 6.0;
// The gap between the band's end and the open side of a peg.
constexpr double kPegInset = 2.0;
constexpr double kPegStroke = 1.5;

// A protected mark is an end of the active segment; thinning drops its neighbours first.
struct BandMark {
    bool isProtected = false;
    double x = 0.0;
};

// A 1-px stroke along `rect` shrunk by 0.5, as a filled outline cut to the track.
QPainterPath bandOutline(const QRectF &rect, const QPainterPath &track)
{
    // Shrinking by half the stroke width keeps the whole stroke inside the rect: for x from 10 to
    // 20 the line runs at 10.5 and 19.5 and covers 10 to 11 and 19 to 20. The result is an area to
    // fill, not a line to stroke, so it can be cut to the track's round ends.
    QPainterPath line;
    line.addRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    QPainterPathStroker stroker;
    stroker.setWidth(1.0);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setCapStyle(Qt::SquareCap);
    return stroker.createStroke(line).intersected(track);
}

} // namespace

InstrumentBandPainter::InstrumentBandPainter(std::optional<double> min, std::optional<double> max,
                                             QList<InstrumentSegment> segments, std::optional<int> activeIndex,
                                             double value, double displayValue, InstrumentBandGeometry geometry,
                                             InstrumentBandPalette palette, bool stale)
    : m_min(min)
    , m_max(max)
    , m_segments(std::move(segments))
    , m_activeIndex(activeIndex)
    , m_value(value)
    , m_displayValue(displayValue)
    , m_geometry(geometry)
    , m_palette(std::move(palette))
    , m_stale(stale)
{
}

InstrumentBandPainter InstrumentBandPainter::forReading(const InstrumentReading &reading, double displayValue,
                                                        const InstrumentBandGeometry &geometry,
                                                        const InstrumentBandPalette &palette)
{
    return {reading.domainMin(), reading.domainMax(), reading.segments(), reading.activeSegment(), reading.value(),
            displayValue, geometry, palette, reading.stale()};
}

// The strict comparison rejects equal ends, which would make xFor() divide by zero, and also a NaN
// end, since it compares false.
bool InstrumentBandPainter::hasScale() const { return m_min && m_max && *m_min < *m_max; }

// trackFrame() does not read the shown value, so the copy gives the same track and only its
// pointer moves.
InstrumentBandPainter InstrumentBandPainter::withDisplayValue(double displayValue) const
{
    InstrumentBandPainter copy = *this;
    copy.m_displayValue = displayValue;
    return copy;
}

// Linear and not clamped: on a scale of 0 to 200 and a width of 100, 50 lands at 25 and 250 at
// 125. Callers that must stay inside the band clamp for themselves.
double InstrumentBandPainter::xFor(double v, double w) const
{
    if (!hasScale())
        return std::nan("");
    return (v - *m_min) / (*m_max - *m_min) * w;
}

QRectF InstrumentBandPainter::trackRect(QSizeF size) const
{
    // The height comes from the geometry; only the width is taken from the size.
    return QRectF(QPointF(0, m_geometry.trackTop), QPointF(size.width(), m_geometry.trackTop + m_geometry.trackHeight));
}

std::optional<QRectF> InstrumentBandPainter::segmentRect(int i, QSizeF size) const
{
    if (!hasScale() || i < 0 || i >= m_segments.size())
        return std::nullopt;
    const GaugeBand &band = m_segments[i].band;
    const double w = size.width();
    // Clamping before mapping cuts a segment at the scale's ends: on 0 to 100 and a width of 200,
    // a segment from 80 to 150 covers x 160 to 200. One that lies wholly off the scale shrinks to
    // zero width, and the test below turns it, like a NaN end, into no rect.
    const double left = xFor(bandClamp(band.from, *m_min, *m_max), w);
    const double right = xFor(bandClamp(band.to, *m_min, *m_max), w);
    if (std::isnan(left) || std::isnan(right) || !(right > left))
        return std::nullopt;
    const QRectF track = trackRect(size);
    return QRectF(QPointF(left, track.top()), QPointF(right, track.bottom()));
}

std::optional<double> InstrumentBandPainter::pointerX(QSizeF size) const
{
    if (!hasScale() || !std::isfinite(m_displayValue))
        return std::nullopt;
    const double w = size.width();
    const double h = m_geometry.pointerWidth / 2;
    // A band no wider than the pointer leaves no room between the limits h and w - h, so the
    // pointer sits in the middle.
    if (w - h <= h)
        return w / 2;
    // Keeps the full pointer inside the band: with a width of 100 and a pointer 4 wide, x stays
    // within 2 to 98, so a value off the scale rests at the nearer end.
    return bandClamp(xFor(m_displayValue, w), h, w - h);
}

std::optional<QRectF> InstrumentBandPainter::pointerRect(QSizeF size) const
{
    const auto x = pointerX(size);
    if (!x)
        return std::nullopt;
    const double h = m_geometry.pointerWidth / 2;
    return QRectF(QPointF(*x - h, 0), QPointF(*x + h, m_geometry.height));
}

std::optional<QRectF> InstrumentBandPainter::keylineRect(QSizeF size) const
{
    const auto x = pointerX(size);
    if (!x)
        return std::nullopt;
    const double h = m_geometry.pointerWidth / 2;
    const double k = m_geometry.keylineWidth;
    // Adds the keyline on both sides of the pointer but cuts it at the band's ends: with x at 2, a
    // pointer 4 wide and a keyline of 2, it runs from 0 to 6 and not from -2.
    return QRectF(QPointF(std::max(*x - h - k, 0.0), 0), QPointF(std::min(*x + h + k, size.width()), m_geometry.height));
}

std::optional<QRectF> InstrumentBandPainter::caretRect(QSizeF size) const
{
    const auto x = pointerX(size);
    if (!x || m_geometry.caretHeight <= 0)
        return std::nullopt;
    const double w = size.width();
    double left = 0;
    double right = w;
    if (w > kCaretWidth) {
        // Near an end the caret's box slides inward whole and is not cut: at x 2 in a band 100
        // wide it covers 0 to 6. A band no wider than the caret gives it the full width.
        left = bandClamp(*x - kCaretWidth / 2, 0, w - kCaretWidth);
        right = left + kCaretWidth;
    }
    return QRectF(QPointF(left, 0), QPointF(right, m_geometry.caretHeight));
}

std::optional<QPolygonF> InstrumentBandPainter::caretPath(QSizeF size) const
{
    const auto rect = caretRect(size);
    if (!rect)
        return std::nullopt;
    // caretRect() returns a rect only when pointerX() has a value, so this dereference holds. The
    // tip takes the pointer's x and not the box's centre, so near an end the triangle leans: a
    // base from 0 to 6 with its tip at 2.
    const double x = *pointerX(size);
    return QPolygonF({QPointF(rect->left(), 0), QPointF(rect->right(), 0), QPointF(x, m_geometry.caretHeight)});
}

QList<double> InstrumentBandPainter::markXs(QSizeF size) const
{
    QList<double> out;
    if (!hasScale())
        return out;
    const double w = size.width();
    // Thinning measures distances from here. A value off the scale counts as the nearer end and a
    // non-finite one as the middle. Using the value and not the shown one keeps the marks still
    // during a glide.
    const double reference = std::isfinite(m_value) ? bandClamp(xFor(m_value, w), 0, w) : w / 2;

    const InstrumentSegment *active =
        m_activeIndex && *m_activeIndex >= 0 && *m_activeIndex < m_segments.size() ? &m_segments[*m_activeIndex]
                                                                                  : nullptr;
    QList<double> seen;
    QList<BandMark> marks;
    for (const InstrumentSegment &segment : m_segments) {
        for (double v : {segment.band.from, segment.band.to}) {
            // Neighbouring segments share a boundary, which must give one mark: 0 to 40 and 40 to
            // 100 on a scale of 0 to 100 yield only 40. The scale's own ends get none.
            if (!std::isfinite(v) || !(v > *m_min && v < *m_max) || seen.contains(v))
                continue;
            seen << v;
            // Compared by value, so a boundary first met on the neighbouring segment is protected
            // as well.
            const bool isProtected = active && (v == active->band.from || v == active->band.to);
            marks << BandMark{isProtected, xFor(v, w)};
        }
    }
    // The gap test below looks only at adjacent marks, so they must be in order of x.
    std::stable_sort(marks.begin(), marks.end(), [](const BandMark &a, const BandMark &b) { return a.x < b.x; });

    const auto distance = [&](const BandMark &m) { return std::abs(m.x - reference); };
    // Too close: drop the unprotected one of the pair, else the one farther
    // from the value (the right-hand one on a tie); scan again from the left.
    for (bool removed = true; removed && marks.size() >= 2;) {
        // Each pass removes one mark or ends the loop. With unprotected marks at 10, 12 and 14 and
        // the value at 12, the first pass drops 10 and the second 14, leaving 12. Two protected
        // marks both stay, however close.
        removed = false;
        for (qsizetype i = 0; i + 1 < marks.size(); ++i) {
            const BandMark &a = marks[i];
            const BandMark &b = marks[i + 1];
            if (!(b.x - a.x < kMarkMinGap) || (a.isProtected && b.isProtected))
                continue;
            qsizetype drop = i + 1;
            if (a.isProtected != b.isProtected)
                drop = a.isProtected ? i + 1 : i;
            else if (distance(a) > distance(b))
                drop = i;
            // a and b refer into the list, so the choice is made before this removal and the scan
            // starts afresh after it.
            marks.removeAt(drop);
            removed = true;
            break;
        }
    }
    // Too many: drop the unprotected mark farthest from the value (the
    // leftmost of the farthest).
    while (marks.size() > kMarkMaxCount) {
        qsizetype drop = -1;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            if (!marks[i].isProtected && (drop < 0 || distance(marks[i]) > distance(marks[drop])))
                drop = i;
        }
        // At most two marks are protected, the active segment's ends, so a list above the limit
        // still holds one to drop; the check keeps -1 from being used as an index.
        if (drop < 0)
            break;
        marks.removeAt(drop);
    }
    for (const BandMark &m : marks)
        out << m.x;
    return out;
}

// Only neutral runs wait in pending, since only they can grow. On a width and scale of 100,
// neutral 0 to 40, neutral 40 to 70 and alarm 70 to 100 give the runs 0 to 70 and 70 to 100.
QList<QRectF> InstrumentBandPainter::mergedRuns(QSizeF size) const
{
    QList<QRectF> runs;
    std::optional<QRectF> pending;
    for (int i = 0; i < m_segments.size(); ++i) {
        const auto rect = segmentRect(i, size);
        if (!rect)
            continue;
        const bool neutral = m_segments[i].family == InstrumentFamily::neutral;
        // The tolerance absorbs rounding in the mapped edges, which could otherwise split a run at
        // a shared boundary.
        if (neutral && pending && std::abs(rect->left() - pending->right()) <= 1e-6) {
            pending->setRight(rect->right());
            continue;
        }
        // The waiting run goes out before the current one, which keeps the runs in segment order.
        if (pending)
            runs << *pending;
        pending.reset();
        if (neutral)
            pending = *rect;
        else
            runs << *rect;
    }
    if (pending)
        runs << *pending;
    return runs;
}

// A value exactly on an end gets no peg. The test uses the value, not the shown one, so a glide
// does not switch a peg on or off.
bool InstrumentBandPainter::pegLow() const { return hasScale() && std::isfinite(m_value) && m_value < *m_min; }

bool InstrumentBandPainter::pegHigh() const { return hasScale() && std::isfinite(m_value) && m_value > *m_max; }

QPolygonF InstrumentBandPainter::pegLowPath(QSizeF size) const
{
    Q_UNUSED(size)
    const double c = m_geometry.trackTop + m_geometry.trackHeight / 2;
    const double p = m_geometry.pegSize;
    // Points left, at negative x: for a peg size of 6 the points are at x -2, -5 and -2, with 3
    // above and below the track's centre. What draws it needs room beyond the band's box.
    return QPolygonF({QPointF(-kPegInset, c - p / 2), QPointF(-kPegInset - p / 2, c), QPointF(-kPegInset, c + p / 2)});
}

QPolygonF InstrumentBandPainter::pegHighPath(QSizeF size) const
{
    const double w = size.width();
    const double c = m_geometry.trackTop + m_geometry.trackHeight / 2;
    const double p = m_geometry.pegSize;
    // The mirror image at the right end: in a band 100 wide, a size of 6 gives x 102, 105 and 102.
    return QPolygonF(
        {QPointF(w + kPegInset, c - p / 2), QPointF(w + kPegInset + p / 2, c), QPointF(w + kPegInset, c + p / 2)});
}

InstrumentBandTrackFrame InstrumentBandPainter::trackFrame(QSizeF size) const
{
    InstrumentBandTrackFrame frame;
    // Written as negated comparisons so that a NaN size is refused too. The frame returned here
    // still has empty set, and paintTrack() then draws nothing.
    if (!(size.width() > 0) || !(size.height() > 0) || !hasScale())
        return frame;
    frame.empty = false;
    const QRectF track = trackRect(size);
    const double radius = m_geometry.trackHeight / 2;
    frame.track.addRoundedRect(track, radius, radius);
    frame.trackFill = m_palette.trackFill;

    for (int i = 0; i < m_segments.size(); ++i) {
        const auto rect = segmentRect(i, size);
        if (!rect)
            continue;
        // False for every segment when there is no active index.
        const bool active = m_activeIndex == i;
        QColor color;
        switch (m_segments[i].family) {
        case InstrumentFamily::neutral:
            color = m_palette.neutralFill;
            break;
        case InstrumentFamily::warning:
            color = active ? m_palette.warningFill : QColor();
            break;
        case InstrumentFamily::alarm:
            color = active ? m_palette.alarmFill : QColor();
            break;
        }
        if (!color.isValid())
            continue; // an inactive warning or alarm band stays bare track
        QPainterPath path;
        path.addRect(*rect);
        frame.fills << InstrumentBandTrackFrame::Shape{path.intersected(frame.track), color};
    }

    // segmentRect() also checks the index range, so m_segments can be indexed below without
    // another test.
    if (const auto rect = m_activeIndex ? segmentRect(*m_activeIndex, size) : std::nullopt) {
        const InstrumentFamily family = m_segments[*m_activeIndex].family;
        std::optional<QColor> edge;
        if (family == InstrumentFamily::alarm)
            edge = m_palette.alarmEdge;
        else if (family == InstrumentFamily::warning)
            edge = m_palette.warningEdge;
        if (edge)
            frame.outlines << InstrumentBandTrackFrame::Shape{bandOutline(*rect, frame.track), *edge};
    }
    // Added after the active edge, and so painted over it: for an active warning or alarm segment
    // both outlines have the same path and this colour ends on top.
    if (m_geometry.outlined) {
        for (const QRectF &run : mergedRuns(size))
            frame.outlines << InstrumentBandTrackFrame::Shape{bandOutline(run, frame.track), m_palette.outline};
    }

    const double centre = track.center().y();
    for (double x : markXs(size)) {
        frame.marks << QRectF(x - m_geometry.markWidth / 2, centre - m_geometry.markHeight / 2, m_geometry.markWidth,
                              m_geometry.markHeight);
    }
    frame.markColor = m_palette.mark;

    if (pegLow())
        frame.pegs << pegLowPath(size);
    if (pegHigh())
        frame.pegs << pegHighPath(size);
    frame.pegColor = m_stale ? m_palette.stalePointer : m_palette.pointer;
    return frame;
}

std::optional<InstrumentBandPointerFrame> InstrumentBandPainter::pointerFrame(QSizeF size) const
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return std::nullopt;
    const auto pointer = pointerRect(size);
    if (!pointer)
        return std::nullopt;
    InstrumentBandPointerFrame frame;
    // The keyline depends on the same pointerX() as the pointer rect, so it is present whenever
    // that one is.
    frame.keyline = *keylineRect(size);
    frame.keylineColor = m_palette.keyline;
    frame.pointer = *pointer;
    frame.hollow = m_stale;
    frame.color = m_stale ? m_palette.stalePointer : m_palette.pointer;
    frame.caret = caretPath(size).value_or(QPolygonF());
    return frame;
}

void InstrumentBandPainter::paintTrack(QPainter &painter, const InstrumentBandTrackFrame &frame)
{
    if (frame.empty)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The order matters, as each layer covers the one before: track, segment fills, outlines,
    // marks. The pegs come last because they alone are stroked and need a pen.
    painter.fillPath(frame.track, frame.trackFill);
    for (const auto &fill : frame.fills)
        painter.fillPath(fill.path, fill.color);
    for (const auto &outline : frame.outlines)
        painter.fillPath(outline.path, outline.color);
    for (const QRectF &mark : frame.marks)
        painter.fillRect(mark, frame.markColor);
    if (!frame.pegs.isEmpty()) {
        painter.setPen(QPen(frame.pegColor, kPegStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        for (const QPolygonF &peg : frame.pegs)
            painter.drawPolyline(peg);
    }
    painter.restore();
}

void InstrumentBandPainter::paintPointer(QPainter &painter, const InstrumentBandPointerFrame &frame)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Goes down first to clear a gap in the segments around the pointer; inside a hollow pointer
    // it stays visible.
    painter.fillRect(frame.keyline, frame.keylineColor);
    if (frame.hollow) {
        painter.setPen(QPen(frame.color, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset keeps the outline inside the pointer's rect: for 48 to 52 the lines
        // run at 48.5 and 51.5.
        painter.drawRect(frame.pointer.adjusted(0.5, 0.5, -0.5, -0.5));
    } else {
        painter.fillRect(frame.pointer, frame.color);
    }
    if (!frame.caret.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame.color);
        painter.drawPolygon(frame.caret);
    }
    painter.restore();
}

void InstrumentBandPainter::paint(QPainter &painter, QSizeF size) const
{
    const InstrumentBandTrackFrame track = trackFrame(size);
    if (track.empty)
        return;
    // The pegs lie outside the band, where the pointer never reaches: the
    // track with its pegs first, then the pointer, looks the same as the
    // pointer before the pegs.
    paintTrack(painter, track);
    if (const auto pointer = pointerFrame(size))
        paintPointer(painter, *pointer);
}

bool InstrumentBandPainter::shouldRepaintTrack(const InstrumentBandPainter &old) const
{
    // Must list every input that trackFrame() reads; one left out could change without the track
    // being drawn again.
    return m_min != old.m_min || m_max != old.m_max || m_activeIndex != old.m_activeIndex
        || !bandSameNumber(m_value, old.m_value) || m_stale != old.m_stale || !(m_geometry == old.m_geometry)
        || !(m_palette == old.m_palette) || !(m_segments == old.m_segments);
}

bool InstrumentBandPainter::shouldRepaint(const InstrumentBandPainter &old) const
{
    return shouldRepaintTrack(old) || !bandSameNumber(m_displayValue, old.m_displayValue);
}

} // namespace korvo::ds
