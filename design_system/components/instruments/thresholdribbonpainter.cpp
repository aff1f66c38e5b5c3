/*
 * Draws a strip of threshold bands with a needle, and places text labels under it. The target
 * value sets the scale and the highlighted band, while the shown value moves only the needle, so
 * the bands hold still during a glide. Bands, needle and labels share one linear mapping, so
 * labels line up with the strip only when given the same domain and width.
 */
#include "design_system/components/instruments/thresholdribbonpainter.h"

#include "design_system/components/status/paintedtextpainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvo::ds {

namespace {

bool ribbonSame(double a, double b) { return a == b; } // NaN never equals: a NaN value always repaints

// NaN stays NaN, so a band with a NaN end is skipped.
double ribbonClamp(double v, double lo, double hi) { return std::isnan(v) ? v : std::max(lo, std::min(v, hi)); }

} // namespace

// Two NaN values count as equal here, unlike in ribbonSame, so a label with a NaN value still
// equals its copy.
bool operator==(const RibbonLabel &a, const RibbonLabel &b)
{
    const bool sameColor = a.color.has_value() == b.color.has_value() && (!a.color || a.color->rgba() == b.color->rgba());
    return (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value))) && a.text == b.text && sameColor;
}

ThresholdRibbonPainter::ThresholdRibbonPainter(QList<GaugeBand> bands, double value, double displayValue,
                                               QColor markerColor, QColor trackColor, double inactiveOpacity,
                                               QList<double> marks)
    : m_bands(std::move(bands))
    , m_value(value)
    , m_displayValue(displayValue)
    , m_markerColor(markerColor)
    , m_trackColor(trackColor)
    , m_inactiveOpacity(inactiveOpacity)
    , m_marks(std::move(marks))
{
}

QList<RibbonBandRect> ThresholdRibbonPainter::bandRects(double width) const
{
    const BandDomain d = domain();
    const std::optional<int> active = activeBandIndex();
    QList<RibbonBandRect> out;
    for (int i = 0; i < m_bands.size(); ++i) {
        const GaugeBand &band = m_bands[i];
        // Clamping first brings infinite ends to the domain's edges: on 0 to 100 at width 200, a
        // band from 25 to infinity runs from 50 to 200.
        const double x1 = (ribbonClamp(band.from, d.min, d.max) - d.min) / (d.max - d.min) * width;
        const double x2 = (ribbonClamp(band.to, d.min, d.max) - d.min) / (d.max - d.min) * width;
        // Drops empty and reversed bands, and those wholly outside the domain, whose ends clamp to
        // the same edge. A domain of zero extent gives 0 / 0, a NaN, and drops them all.
        if (std::isnan(x1) || std::isnan(x2) || x2 <= x1)
            continue;
        QColor color = band.color;
        // With no active band the optional is empty and differs from every index, so all bands are
        // dimmed.
        if (active != i)
            color.setAlphaF(static_cast<float>(color.alphaF() * m_inactiveOpacity));
        out.append({x1, x2, color});
    }
    return out;
}

std::optional<double> ThresholdRibbonPainter::needleX(double width) const
{
    if (!std::isfinite(m_displayValue))
        return std::nullopt;
    const BandDomain d = domain();
    return ribbonClamp((m_displayValue - d.min) / (d.max - d.min) * width, 0, width);
}

void ThresholdRibbonPainter::paint(QPainter &painter, QSizeF size) const
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(0, 0, w, h), h / 2, h / 2);
    painter.setClipPath(track);
    painter.fillRect(QRectF(0, 0, w, h), m_trackColor);
    for (const RibbonBandRect &rect : bandRects(w))
        painter.fillRect(QRectF(rect.x1, 0, rect.x2 - rect.x1, h), rect.color);
    // The clip rounds only the track and bands. The dot has a radius of 3 and would lose its outer
    // half at x = 0 if the clip stayed on.
    painter.setClipping(false);
    if (const std::optional<double> x = needleX(w)) {
        painter.fillRect(QRectF(*x - 1, 0, 2, h), m_markerColor);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_markerColor);
        painter.drawEllipse(QPointF(*x, h / 2), 3, 3);
    }
    painter.restore();
}

bool ThresholdRibbonPainter::shouldRepaint(const ThresholdRibbonPainter &old) const
{
    if (!ribbonSame(m_value, old.m_value) || !ribbonSame(m_displayValue, old.m_displayValue)
        || m_markerColor.rgba() != old.m_markerColor.rgba() || m_trackColor.rgba() != old.m_trackColor.rgba()
        || m_inactiveOpacity != old.m_inactiveOpacity)
        return true;
    // The marks are not drawn, but they feed the domain and can shift the bands.
    return !(m_bands == old.m_bands) || m_marks != old.m_marks;
}

ThresholdRibbonPainter ThresholdRibbonPainter::withDisplayValue(double displayValue) const
{
    ThresholdRibbonPainter copy = *this;
    copy.m_displayValue = displayValue;
    return copy;
}

double ribbonLabelLeft(double value, double textWidth, double rowWidth, const BandDomain &domain)
{
    const double f = ribbonClamp((value - domain.min) / (domain.max - domain.min), 0, 1);
    // The inner clamp gives the furthest left edge that fits, or 0 when the text is wider than the
    // row. For a 40-wide text in a 200-wide row, a middle value starts at 80, the lowest at 0
    // instead of -20, the highest at 160 instead of 180.
    return ribbonClamp(f * rowWidth - textWidth / 2, 0, ribbonClamp(rowWidth - textWidth, 0, rowWidth));
}

RibbonLabelRow ribbonLabelRow(const QList<RibbonLabel> &labels, const BandDomain &domain, double rowWidth,
                              const QFont &font, const QColor &defaultColor)
{
    RibbonLabelRow row;
    for (const RibbonLabel &label : labels) {
        if (!std::isfinite(label.value))
            continue;
        PaintedTextPainter text(label.text, font, 1);
        text.layout();
        const double left = ribbonLabelLeft(label.value, text.width(), rowWidth, domain);
        row.height = std::max(row.height, text.height());
        row.right = std::max(row.right, left + text.width());
        row.labels.append({QPointF(left, 0), text.width(), label.text, label.color.value_or(defaultColor)});
    }
    return row;
}

} // namespace korvo::ds
