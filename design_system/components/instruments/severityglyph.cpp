/*
 * Draws a warning or alarm mark whose shape and colour follow the instrument family. Free
 * functions map the family and theme to shape, colour and outline; SeverityGlyphPainter turns
 * those into a path, and SeverityGlyphItem holds the properties. Each setter that sees a real
 * change ends in changed(), which renews the implicit size, signals and schedules a repaint. The
 * painter is built anew in each paint that has a shape, so nothing derived is stored in the item.
 */
#include "design_system/components/instruments/severityglyph.h"

#include "design_system/painters/painttally.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace korvo::ds {

std::optional<SeverityGlyphShape> severityGlyphShape(InstrumentFamily family)
{
    switch (family) {
    case InstrumentFamily::warning:
        return SeverityGlyphShape::triangle;
    case InstrumentFamily::alarm:
        return SeverityGlyphShape::octagon;
    case InstrumentFamily::neutral:
        break;
    }
    return std::nullopt;
}

QColor severityGlyphColor(InstrumentFamily family, const FernloColors &colors)
{
    // Neutral also gets the warning colour here, but it has no shape, so the item never draws with
    // it.
    return family == InstrumentFamily::alarm ? colors.criticalText : colors.warningText;
}

bool severityGlyphOutlined(const FernloEffects &effects)
{
    return !effects.criticalEmphasis.hasGlow() && !effects.criticalEmphasis.hasFill();
}

SeverityGlyphPainter::SeverityGlyphPainter(SeverityGlyphShape shape, QColor color, bool outline)
    : m_shape(shape)
    , m_color(std::move(color))
    , m_outline(outline)
{
}

// Example for a 10 by 10 box and an inset of 0.75: the triangle runs through (5, 0.75), (9.25,
// 9.25) and (0.75, 9.25).
QPainterPath SeverityGlyphPainter::pathFor(SeverityGlyphShape shape, QSizeF size, double inset)
{
    const double i = inset;
    const double w = size.width() - 2 * i;
    const double h = size.height() - 2 * i;
    QPainterPath path;
    if (shape == SeverityGlyphShape::triangle) {
        path.moveTo(i + w / 2, i);
        path.lineTo(i + w, i + h);
        path.lineTo(i, i + h);
        path.closeSubpath();
        return path;
    }
    // The corners lie on this circle, so the octagon stays regular and centred even in an oblong
    // box.
    const double r = std::min(w, h) / 2;
    const QPointF centre(i + w / 2, i + h / 2);
    for (int k = 0; k < 8; ++k) {
        // Starting at 22.5 degrees and stepping by 45 puts flat edges at the top, bottom and
        // sides. In a 10 by 10 box the first corner is near (9.62, 6.91).
        const double a = std::numbers::pi / 8 + k * std::numbers::pi / 4;
        const QPointF p = centre + QPointF(r * std::cos(a), r * std::sin(a));
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void SeverityGlyphPainter::paint(QPainter &painter, QSizeF size) const
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_outline) {
        QPen pen(m_color, kStrokeWidth);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The stroke straddles its path, so an inset of half its width keeps the outer edge inside
        // the box.
        painter.drawPath(pathFor(m_shape, size, kStrokeWidth / 2));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawPath(pathFor(m_shape, size, 0));
    }
    painter.restore();
}

bool SeverityGlyphPainter::shouldRepaint(const SeverityGlyphPainter &previous) const
{
    return m_shape != previous.m_shape || m_color.rgba() != previous.m_color.rgba() || m_outline != previous.m_outline;
}

SeverityGlyphItem::SeverityGlyphItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
    // Sets the first implicit size, which is 0 because the family starts as neutral.
    changed();
}

void SeverityGlyphItem::setFamily(InstrumentFamily family)
{
    if (family == m_family)
        return;
    m_family = family;
    changed();
}

void SeverityGlyphItem::setColor(const QColor &color)
{
    // An invalid colour has the same RGBA as opaque black, so validity is compared too; otherwise
    // switching between unset and black would be ignored.
    if (color.rgba() == m_color.rgba() && color.isValid() == m_color.isValid())
        return;
    m_color = color;
    changed();
}

void SeverityGlyphItem::setFamilyIndex(int index)
{
    // An index other than 1 or 2 selects neutral.
    setFamily(index == 1 ? InstrumentFamily::warning : index == 2 ? InstrumentFamily::alarm : InstrumentFamily::neutral);
}

void SeverityGlyphItem::setGlyphSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    changed();
}

void SeverityGlyphItem::setTypeScale(double scale)
{
    if (scale == m_typeScale)
        return;
    m_typeScale = scale;
    changed();
}

void SeverityGlyphItem::setColors(const FernloColors &colors)
{
    if (colors == m_colors)
        return;
    m_colors = colors;
    changed();
}

void SeverityGlyphItem::setEffects(const FernloEffects &effects)
{
    if (effects == m_effects)
        return;
    m_effects = effects;
    changed();
}

double SeverityGlyphItem::side() const
{
    if (!severityGlyphShape(m_family))
        return 0;
    // An explicit size is used as it is, without the type scale. Unset, a scale of 1.5 gives 15.
    return m_size > 0 ? m_size : 10 * m_typeScale;
}

QColor SeverityGlyphItem::resolvedColor() const
{
    return m_color.isValid() ? m_color : severityGlyphColor(m_family, m_colors);
}

void SeverityGlyphItem::changed()
{
    const double s = side();
    setImplicitSize(s, s);
    Q_EMIT lookChanged();
    update();
}

void SeverityGlyphItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    const std::optional<SeverityGlyphShape> shape = severityGlyphShape(m_family);
    if (!shape)
        return;
    // Uses the item's actual size, which may differ from side() when a layout resizes it.
    SeverityGlyphPainter(*shape, resolvedColor(), severityGlyphOutlined(m_effects))
        .paint(*painter, QSizeF(width(), height()));
}

} // namespace korvo::ds
