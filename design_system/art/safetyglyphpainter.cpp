/*
 * A Quick item that holds the inputs of a safety glyph and works out its look from them whenever
 * it is asked or painted. Nothing resolved is cached, so the setters only store, repaint and
 * signal.
 */
#include "design_system/art/safetyglyphpainter.h"

#include "design_system/painters/painttally.h"

#include "design_system/art/tintedpicture.h"

namespace korvo::ds {

// Dark colours apply until setColors supplies others.
SafetyGlyphPainter::SafetyGlyphPainter(QQuickItem *parent)
    : ImagePaintedItem(parent)
    , m_colors(FernloColors::forAppearance(AppearanceMode::dark))
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void SafetyGlyphPainter::changed()
{
    // One signal serves all look properties, because the resolved colour, label and key depend on
    // several inputs.
    update();
    Q_EMIT lookChanged();
}

void SafetyGlyphPainter::setSeverity(SafetySeverity severity)
{
    if (severity != m_severity) {
        m_severity = severity;
        changed();
    }
}

void SafetyGlyphPainter::setFilled(bool filled)
{
    if (filled != m_filled) {
        m_filled = filled;
        changed();
    }
}

void SafetyGlyphPainter::setSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    update();
    Q_EMIT sizeChanged();
}

void SafetyGlyphPainter::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        changed();
    }
}

void SafetyGlyphPainter::resetColor()
{
    setColor(QColor());
}

void SafetyGlyphPainter::setSemanticLabel(const QString &label)
{
    // QString treats null and empty as equal, but here null means the severity's name and empty is
    // an explicit label, so nullness is compared too.
    if (label != m_label || label.isNull() != m_label.isNull()) {
        m_label = label;
        changed();
    }
}

void SafetyGlyphPainter::setColors(const FernloColors &colors)
{
    if (!(colors == m_colors)) {
        m_colors = colors;
        changed();
    }
}

SafetyGlyphLook SafetyGlyphPainter::look() const
{
    // The invalid colour and the null label become empty optionals, which select the defaults.
    const std::optional<QColor> color = m_color.isValid() ? std::optional(m_color) : std::nullopt;
    const std::optional<QString> label = m_label.isNull() ? std::nullopt : std::optional(m_label);
    return SafetyGlyphs::look(m_severity, m_filled, color, label, m_colors);
}

void SafetyGlyphPainter::paint(QPainter *painter)
{
    PaintTally::count(this);
    const SafetyGlyphLook l = look();
    QRectF box(QPointF(), QSizeF(m_size, m_size));
    // In an item smaller than the glyph, the intersection shrinks the box, so the glyph is scaled
    // down, not cropped: size 20 in a 16 by 16 item is drawn at 16.
    box.moveCenter(boundingRect().center());
    TintedPicture::paint(*painter, l.picture, box.intersected(boundingRect()), l.color);
}

} // namespace korvo::ds

#include "moc_safetyglyphpainter.cpp"
