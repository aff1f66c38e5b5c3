#include "design_system/components/instruments/instrumentbankitem.h"

#include "design_system/components/instruments/instrumentbankpanel.h"
#include "design_system/components/instruments/severityglyph.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <vector>
#include <cmath>

namespace korvo::ds {

using instrumentdetail::Line;
using instrumentdetail::Paint;

namespace {

// Texts and glyphs laid out left to right on one baseline (y 0), with the
// measured line of each so the row's height is known.
struct BankItemRow {
    const Paint *paint;
    QList<InstrumentBankItem::Piece> pieces;
    QList<Line> lines;
    double x = 0;

    void text(const QString &text, const InstrumentTextStyle &style, double maxWidth = -1)
    {
        const Line line = paint->measure(text, style);
        lines.append(line);
        if (text.isEmpty())
            return;
        InstrumentBankItem::Piece piece;
        piece.text = text;
        piece.style = style;
        piece.origin = {x, 0};
        piece.maxWidth = maxWidth >= 0 ? std::min(maxWidth, line.width) : line.width;
        pieces.append(piece);
    }
    void indicator(bool withWord)
    {
        const InstrumentIndicator &ind = paint->indicator();
        if (ind.hasGlyph) {
            InstrumentBankItem::Piece piece;
            piece.glyph = true;
            piece.glyphData = paint->glyph();
            piece.origin = {x, -piece.glyphData.baseline};
            pieces.append(piece);
            lines.append({piece.glyphData.size, piece.glyphData.size, piece.glyphData.baseline});
            x += piece.glyphData.size;
        }
        if (withWord && ind.word) {
            if (ind.hasGlyph)
                x += Paint::kLockupGap;
            text(*ind.word, paint->wordStyle());
            x += lines.last().width;
        }
    }
};

struct BankPaintFont {
    FernloTextStyle style;
    QFont font;
    QFontMetricsF metrics;
};

} // namespace

InstrumentBankItem::InstrumentBankItem(QQuickItem *parent)
    : QQuickPaintedItem(parent), m_context(InstrumentPaintContext::forAppearance(AppearanceMode::dark))
{
    setAntialiasing(true);
}

void InstrumentBankItem::setReadings(const QVariantList &readings)
{
    const QList<InstrumentReading> parsed = instrumentReadingsOf(readings);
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
    emit inputsChanged();
    relayout();
}

void InstrumentBankItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The height follows the layout; only the width lays the rows out anew.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void InstrumentBankItem::relayout()
{
    const int oldBands = bandCount();
    m_pieces.clear();
    m_tips.clear();
    m_bandRects.clear();
    m_fit.reset();

    const double inset = InstrumentBankResolver::kInset;
    const double W = width() - 2 * inset;
    InstrumentPaintContext context = m_context;
    context.text = textEnvironmentOf(this);
    const InstrumentBankResolver resolver(context, m_readings, std::max(0.0, W), m_availableHeight);
    const InstrumentBankFit fit = resolver.resolve();
    m_fit = fit;

    double y = fit.space;
    for (qsizetype i = 0; i < fit.rows.size(); ++i) {
        const InstrumentBankRow &row = fit.rows.at(i);
        const Paint &paint = resolver.paints().at(i);
        const InstrumentReading &reading = paint.reading();
        const QString &label = reading.label();

        // The lockup: indicator, gap, then value and unit, or the mapped word.
        BankItemRow lockup{&paint, {}, {}, 0};
        QRectF wordSpan;
        if (row.mappedFit) {
            lockup.indicator(false);
            if (lockup.x > 0)
                lockup.x += Paint::kLockupGap;
            const double start = lockup.x;
            lockup.text(paint.mappedTextValue(), row.mappedFit->style, row.mappedFit->maxWidth);
            lockup.x += row.lockupWidth;
            wordSpan = QRectF(start, 0, row.lockupWidth, 0);
        } else {
            lockup.indicator(row.showWord);
            if (lockup.x > 0)
                lockup.x += 6;
            lockup.text(paint.valueText(), row.valueStyle);
            lockup.x += lockup.lines.last().width + Paint::kLockupGap;
            lockup.text(paint.unitText(), paint.unit(), paint.unitSlot());
            lockup.x += paint.unitSlot();
        }

        QList<Piece> pieces;
        QList<Line> lines = lockup.lines;
        if (row.mappedInk) {
            for (Piece &p : lockup.pieces) {
                p.style.color = *row.mappedInk;
                p.glyphData.color = *row.mappedInk;
            }
        }
        double lockupX = inset;
        QRectF labelSpan;
        if (row.fits) {
            lockupX = inset + W - lockup.x;
            if (row.labelShown) {
                BankItemRow labelRow{&paint, {}, {}, 0};
                labelRow.text(paint.fitLabel(row.labelWidth), paint.label(), row.labelWidth);
                lines += labelRow.lines;
                for (Piece p : std::as_const(labelRow.pieces)) {
                    p.origin.rx() += inset;
                    if (row.mappedInk && paint.reading().family() == InstrumentFamily::alarm) {
                        p.style.color = *row.mappedInk;
                        p.style.color.setAlphaF(row.mappedInk->alphaF() * 0.8f);
                    }
                    pieces.append(p);
                }
                labelSpan = QRectF(inset, 0, row.labelWidth, 0);
            }
        }
        for (Piece p : std::as_const(lockup.pieces)) {
            p.origin.rx() += lockupX;
            pieces.append(p);
        }

        // On one baseline: at the bottom of the text box when the row fits,
        // centred in it when it overflows.
        const double rowH = instrumentdetail::rowHeight(lines);
        const double ascent = [&] {
            double a = 0;
            for (const Line &l : lines)
                a = std::max(a, l.baseline);
            return a;
        }();
        const double top = row.fits ? y + fit.textPitch - rowH : y + (fit.textPitch - rowH) / 2;
        for (Piece &p : pieces)
            p.origin.ry() += top + ascent;
        m_pieces += pieces;

        if (!labelSpan.isNull())
            m_tips.append({QRectF(labelSpan.x(), y, labelSpan.width(), fit.textPitch), label});
        else if (!label.isEmpty())
            m_tips.append({QRectF(0, y, width(), fit.pitch), label});
        else if (row.mappedFit)
            m_tips.append({QRectF(lockupX + wordSpan.x(), y, wordSpan.width(), fit.textPitch),
                           paint.mappedTextValue()});
        if (!labelSpan.isNull() && row.mappedFit)
            m_tips.append({QRectF(lockupX + wordSpan.x(), y, wordSpan.width(), fit.textPitch),
                           paint.mappedTextValue()});

        if (fit.bands)
            m_bandRects.append(QRectF(inset, y + fit.textPitch, std::max(0.0, W), InstrumentBankResolver::kBandHeight));
        y += fit.pitch;
    }

    setImplicitHeight(fit.contentHeight);
    emit layoutChanged();
    if (bandCount() != oldBands)
        emit bandCountChanged();
    update();
}

void InstrumentBankItem::paint(QPainter *painter)
{
    ++m_paints;
    const TextEnvironment environment = textEnvironmentOf(this);
    const bool outline = severityGlyphOutlined(m_context.effects);
    std::vector<BankPaintFont> fonts;
    for (const Piece &piece : std::as_const(m_pieces)) {
        if (piece.glyph) {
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
            known = std::prev(fonts.end());
        }
        const QFont &font = known->font;
        const QFontMetricsF &metrics = known->metrics;
        painter->setFont(font);
        painter->setPen(piece.style.color);
        const double natural = metrics.horizontalAdvance(piece.text);
        const QString text = natural > piece.maxWidth + 0.5
                                 ? metrics.elidedText(piece.text, Qt::ElideRight, piece.maxWidth)
                                 : piece.text;
        painter->drawText(piece.origin, text);
    }
}

} // namespace korvo::ds
