/*
 * Lays out a bank of instrument readings and paints it as pieces of text and severity glyphs. A
 * setter that finds its input changed goes through inputChanged() to relayout(), which stores the
 * pieces, band rects and tips; a new width leads there too. paint() decides no positions and draws
 * the stored pieces at their origins. Width and available height go into the layout, while the
 * implicit height comes out of it.
 */
#include "design_system/components/instruments/instrumentbankitem.h"

#include "design_system/painters/painttally.h"

#include "design_system/components/instruments/instrumentbankpanel.h"
#include "design_system/components/instruments/severityglyph.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace korvo::ds {

namespace {

// One entry of the font list that paint() builds, looked up by style; the metrics belong to the
// font beside them.
struct BankPaintFont {
    FernloTextStyle style;
    QFont font;
    QFontMetricsF metrics;
};

} // namespace

InstrumentBankItem::InstrumentBankItem(QQuickItem *parent)
    : ImagePaintedItem(parent), m_context(InstrumentPaintContext::forAppearance(AppearanceMode::dark))
{
    setAntialiasing(true);
}

void InstrumentBankItem::setReadings(const QVariantList &readings)
{
    const QList<InstrumentReading> parsed = instrumentReadingsOf(readings);
    // The list is stored even when it parses to equal readings; only a difference in the parsed
    // ones causes a new layout.
    m_readingList = readings;
    if (parsed == m_readings)
        return;
    m_readings = parsed;
    inputChanged();
}

void InstrumentBankItem::setReadings(const QList<InstrumentReading> &readings)
{
    QVariantList list;
    list.reserve(readings.size());
    for (const InstrumentReading &r : readings)
        list.append(QVariant::fromValue(r));
    // Goes through the QVariantList overload, so both ways in share one parse and one comparison.
    setReadings(list);
}

void InstrumentBankItem::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    inputChanged();
}

void InstrumentBankItem::setAvailableHeight(double height)
{
    // NaN differs from itself, so without the second test setting it again would lay everything
    // out each time.
    if (height == m_availableHeight || (std::isnan(height) && std::isnan(m_availableHeight)))
        return;
    m_availableHeight = height;
    inputChanged();
}

void InstrumentBankItem::setColors(const FernloColors &colors)
{
    if (colors == m_context.colors)
        return;
    m_context.colors = colors;
    inputChanged();
}

void InstrumentBankItem::setTypography(const FernloTypography &type)
{
    if (type == m_context.type)
        return;
    m_context.type = type;
    inputChanged();
}

void InstrumentBankItem::setEffects(const FernloEffects &effects)
{
    if (effects == m_context.effects)
        return;
    m_context.effects = effects;
    inputChanged();
}

void InstrumentBankItem::setElevation(const FernloElevation &elevation)
{
    if (elevation == m_context.elevation)
        return;
    m_context.elevation = elevation;
    inputChanged();
}

QString InstrumentBankItem::semantics() const
{
    return instrumentBankSemanticsOf(m_title, m_readings);
}

QVariantList InstrumentBankItem::tips() const
{
    QVariantList out;
    for (const Tip &tip : m_tips)
        out.append(QVariantMap{{QStringLiteral("x"), tip.rect.x()},
                               {QStringLiteral("y"), tip.rect.y()},
                               {QStringLiteral("width"), tip.rect.width()},
                               {QStringLiteral("height"), tip.rect.height()},
                               {QStringLiteral("text"), tip.text}});
    return out;
}

void InstrumentBankItem::inputChanged()
{
    // Sent before the layout runs: a directly connected handler still sees the previous layout,
    // and layoutChanged() announces the new one.
    Q_EMIT inputsChanged();
    relayout();
}

void InstrumentBankItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ImagePaintedItem::geometryChange(newGeometry, oldGeometry);
    // The height follows the layout; only the width lays the rows out anew.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void InstrumentBankItem::relayout()
{
    // Read before the members are replaced, or the comparison at the end would have no old count.
    const int oldBands = bandCount();
    // The text environment is taken afresh for each layout and put into a copy, so m_context holds
    // only what the setters gave it.
    InstrumentPaintContext context = m_context;
    context.text = textEnvironmentOf(this);
    InstrumentBankLayout layout = layoutInstrumentBank(context, m_readings, width(), m_availableHeight);
    const InstrumentBankFit &fit = layout.fit;
    m_fit = layout.fit;
    m_pieces = std::move(layout.pieces);
    m_bandRects = std::move(layout.bandRects);
    m_tips = std::move(layout.tips);

    // Can resize the item at once, so the new layout is already stored by now. geometryChange()
    // ignores a change of height alone, so this does not lead back here.
    setImplicitHeight(fit.contentHeight);
    Q_EMIT layoutChanged();
    if (bandCount() != oldBands)
        Q_EMIT bandCountChanged();
    update();
}

void InstrumentBankItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    const TextEnvironment environment = textEnvironmentOf(this);
    const bool outline = severityGlyphOutlined(m_context.effects);
    std::vector<BankPaintFont> fonts;
    for (const Piece &piece : std::as_const(m_pieces)) {
        if (piece.glyph) {
            // A family without a shape draws nothing, and the loop moves on to the next piece.
            const auto shape = severityGlyphShape(piece.glyphData.family);
            if (!shape)
                continue;
            painter->save();
            painter->translate(piece.origin);
            SeverityGlyphPainter(*shape, piece.glyphData.color, outline)
                .paint(*painter, QSizeF(piece.glyphData.size, piece.glyphData.size));
            painter->restore();
            continue;
        }
        // A handful of styles serve every row: resolve each font once.
        auto known = std::find_if(fonts.begin(), fonts.end(),
                                  [&](const BankPaintFont &f) { return f.style == piece.style.base; });
        if (known == fonts.end()) {
            const QFont font = paintedTextPainter(environment, piece.style.base.font(), QString(), 1)->font();
            fonts.push_back({piece.style.base, font, QFontMetricsF(font)});
            // Growing the vector invalidates iterators, so the entry is looked up again. The
            // references below are used only for this piece for the same reason.
            known = std::prev(fonts.end());
        }
        const QFont &font = known->font;
        const QFontMetricsF &metrics = known->metrics;
        painter->setFont(font);
        painter->setPen(piece.style.color);
        const double natural = metrics.horizontalAdvance(piece.text);
        // Half a pixel of overrun is tolerated, so rounding does not shorten text that fits: with
        // a limit of 80, a width of 80.4 is drawn whole and 81 is elided.
        const QString text = natural > piece.maxWidth + 0.5
                                 ? metrics.elidedText(piece.text, Qt::ElideRight, piece.maxWidth)
                                 : piece.text;
        // The origin is the left end of the text's baseline, not its top-left corner.
        painter->drawText(piece.origin, text);
    }
}

} // namespace korvo::ds
