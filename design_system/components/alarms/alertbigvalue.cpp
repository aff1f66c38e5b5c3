/*
 * Lays out a value, its caption and its limit as flowing text and paints them. The free function
 * measures and places the pieces; the item feeds it the properties and its width, and keeps the
 * result for paint(). A changed input, a changed width or the component's completion leads to
 * relayout(), which also sets the implicit height and asks for a repaint. The order value,
 * caption, limit is fixed, and paint() picks colours by that index.
 */
#include "design_system/components/alarms/alertbigvalue.h"

#include "design_system/painters/painttally.h"

#include <QPainter>

#include <algorithm>

namespace korvo::ds {

namespace {

struct AlertBigValueMeasure {
    QFont font;
    double width = 0;
    double height = 0;
    double baseline = 0;
};

AlertBigValueMeasure alertBigValueMeasure(const TextEnvironment &environment, const QFont &style, const QString &text)
{
    // The font is read back from the painter, so the item later draws with the font these sizes
    // belong to.
    auto painter = paintedTextPainter(environment, style, text, 1);
    painter->layout();
    return {painter->font(), painter->width(), painter->height(), painter->firstBaseline()};
}

} // namespace

AlertBigValueLayout alertBigValueLayout(const TextEnvironment &environment, const QFont &valueFont,
                                        const QFont &captionFont, const QFont &limitFont, const QString &value,
                                        const QString &caption, const QString &limit, bool atLimit, double width,
                                        double unit)
{
    const AlertBigValueMeasure measures[] = {alertBigValueMeasure(environment, valueFont, value),
                                             alertBigValueMeasure(environment, captionFont, caption),
                                             alertBigValueMeasure(environment, limitFont, limit)};
    const QString texts[] = {value, caption, limit};
    AlertBigValueLayout layout;
    // The limit counts even when it is not placed, so switching atLimit leaves the shared baseline
    // where it was.
    for (const AlertBigValueMeasure &m : measures)
        layout.sharedBaseline = std::max(layout.sharedBaseline, m.baseline);
    const double b = layout.sharedBaseline;
    const double gap = 2.5 * unit;
    const double lineGap = unit;

    double x = 0;
    double lineTop = 0;
    double lineHeight = 0;
    const int count = atLimit ? 2 : 3;
    for (int i = 0; i < count; ++i) {
        const AlertBigValueMeasure &m = measures[i];
        double scale = 1;
        // With 200 measured and 160 given, the value gets scale 0.8 and a drawn width of 160. A
        // width of 0 or less leaves it unscaled.
        if (i == 0 && width > 0 && m.width > width)
            scale = width / m.width;
        const double w = m.width * scale;
        // The first piece of a line stays there even if too wide. With unit 4, width 150 and a
        // value of 90, x is 100: a caption of 50 still fits, one of 60 starts a new line.
        if (x > 0 && x + w > width) {
            lineTop += lineHeight + lineGap;
            x = 0;
            lineHeight = 0;
        }
        AlertBigValuePiece piece;
        piece.text = texts[i];
        piece.font = m.font;
        piece.scale = scale;
        piece.width = w;
        piece.baseline = m.baseline;
        // Lowers the top until the scaled baseline meets b: with b and the piece's baseline at 30
        // and scale 0.8, the top is at 6 and the baseline at 6 + 24 = 30.
        piece.topLeft = QPointF(x, lineTop + b - m.baseline * scale);
        lineHeight = std::max(lineHeight, b - m.baseline * scale + m.height * scale);
        layout.pieces.append(piece);
        x += w + gap;
    }
    layout.height = lineTop + lineHeight;
    return layout;
}

AlertBigValueItem::AlertBigValueItem(QQuickItem *parent)
    : ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

// inputsChanged goes out before relayout(), so a handler reading the layout or implicit height
// there still sees the old one.
#define KORVO_BIGVALUE_SETTER(Setter, member, Type)                                                                 \
    void AlertBigValueItem::Setter(Type v)                                                                          \
    {                                                                                                              \
        if (member == v)                                                                                           \
            return;                                                                                                \
        member = v;                                                                                                \
        Q_EMIT inputsChanged();                                                                                    \
        relayout();                                                                                                \
    }

KORVO_BIGVALUE_SETTER(setValueText, m_value, const QString &)
KORVO_BIGVALUE_SETTER(setCaption, m_caption, const QString &)
KORVO_BIGVALUE_SETTER(setLimitText, m_limit, const QString &)
KORVO_BIGVALUE_SETTER(setAtLimit, m_atLimit, bool)
KORVO_BIGVALUE_SETTER(setValueStyle, m_valueStyle, const FernloTextStyle &)
KORVO_BIGVALUE_SETTER(setCaptionStyle, m_captionStyle, const FernloTextStyle &)
KORVO_BIGVALUE_SETTER(setLimitStyle, m_limitStyle, const FernloTextStyle &)
KORVO_BIGVALUE_SETTER(setValueColor, m_valueColor, const QColor &)
KORVO_BIGVALUE_SETTER(setCaptionColor, m_captionColor, const QColor &)
KORVO_BIGVALUE_SETTER(setLimitColor, m_limitColor, const QColor &)
KORVO_BIGVALUE_SETTER(setUnit, m_unit, double)
#undef KORVO_BIGVALUE_SETTER

void AlertBigValueItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // A change of height alone does not lay out again, so the implicit height set by relayout()
    // cannot feed back into it.
    ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void AlertBigValueItem::componentComplete()
{
    ImagePaintedItem::componentComplete();
    relayout();
}

void AlertBigValueItem::relayout()
{
    // Inputs set during creation are only stored; componentComplete() then measures them once.
    if (!isComponentComplete())
        return;
    m_layout = alertBigValueLayout(textEnvironmentOf(this), m_valueStyle.font(), m_captionStyle.font(),
                                   m_limitStyle.font(), m_value, m_caption, m_limit, m_atLimit, width(), m_unit);
    setImplicitHeight(m_layout.height);
    update();
}

void AlertBigValueItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    const QColor colors[] = {m_valueColor, m_captionColor, m_limitColor};
    painter->setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < m_layout.pieces.size(); ++i) {
        const AlertBigValuePiece &piece = m_layout.pieces[i];
        painter->save();
        // Moved first, then scaled: the position is in item units, the baseline below in unscaled
        // piece units.
        painter->translate(piece.topLeft);
        painter->scale(piece.scale, piece.scale);
        painter->setFont(piece.font);
        painter->setPen(colors[i]);
        painter->drawText(QPointF(0, piece.baseline), piece.text);
        painter->restore();
    }
}

} // namespace korvo::ds

#include "moc_alertbigvalue.cpp"
