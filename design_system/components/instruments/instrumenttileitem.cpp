/*
 * Lays out and draws an instrument tile's texts and severity glyph, and works out where its colour
 * band and marks go. A changed input or size runs relayout(), which asks the resolver for a fit
 * and turns it into positioned pieces in tile coordinates. resolvePieceTexts() then shapes the
 * glyph runs, and placeText() sizes a child item to the area the pieces cover. That child paints
 * by calling back into the tile's paint(), which draws the stored pieces without measuring again,
 * so the three layout steps must run in that order.
 */
#include "design_system/components/instruments/instrumenttileitem.h"

#include "design_system/painters/painttally.h"

#include "design_system/components/instruments/severityglyph.h"
#include "design_system/components/status/paintedtextpainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace korvo::ds {

using instrumentdetail::Paint;

namespace {

// Band height in pixels for a rung. Zero means the rung has no band, and relayout() then leaves
// the band and marks rectangles empty.
double tileItemBandHeight(InstrumentRung rung)
{
    switch (rung) {
    case InstrumentRung::comfortable:
        return 14;
    case InstrumentRung::phone:
        return 12;
    case InstrumentRung::stacked:
    case InstrumentRung::ledger:
        return 8;
    case InstrumentRung::ledgerBare:
    case InstrumentRung::valueOnly:
        break;
    }
    return 0;
}

// Lays texts and glyphs out left to right on one baseline.
struct TileItemRow {
    const Paint *paint;
    QList<InstrumentTileItem::Piece> pieces;
    // The pen: where the next piece starts, and so also the width of the row so far.
    double x = 0;

    // Appends a text at the pen with its baseline at y 0. A maxWidth of 0 means no limit. With a
    // limit of 50, a text measuring 80 advances the pen by 50, while one measuring 30 advances it
    // by 30.
    void text(const QString &text, const InstrumentTextStyle &style, double maxWidth = 0)
    {
        if (text.isEmpty())
            return;
        const double width = paint->measure(text, style).width;
        InstrumentTileItem::Piece piece;
        piece.text = text;
        piece.style = style;
        piece.origin = {x, 0};
        piece.maxWidth = maxWidth > 0 ? std::min(maxWidth, width) : width;
        pieces.append(piece);
        x += piece.maxWidth;
    }
    void gap(double width) { x += width; }
    void indicator(bool withWord)
    {
        const InstrumentIndicator &ind = paint->indicator();
        if (ind.hasGlyph) {
            InstrumentTileItem::Piece piece;
            piece.glyph = true;
            piece.glyphData = paint->glyph();
            // A glyph is drawn from its top left corner, so it is raised by its own baseline to
            // stand on the row's y 0.
            piece.origin = {x, -piece.glyphData.baseline};
            pieces.append(piece);
            x += piece.glyphData.size;
        }
        if (withWord && ind.word) {
            if (ind.hasGlyph)
                x += Paint::kLockupGap;
            text(*ind.word, paint->wordStyle());
        }
    }
    // Moves everything by dx and onto the baseline y.
    QList<InstrumentTileItem::Piece> placed(double dx, double baseline) const
    {
        QList<InstrumentTileItem::Piece> out = pieces;
        for (auto &p : out)
            p.origin += QPointF(dx, baseline);
        return out;
    }
};

} // namespace

// Stays hidden until placeText() finds something to draw.
InstrumentTileTextItem::InstrumentTileTextItem(InstrumentTileItem *tile) : ImagePaintedItem(tile), m_tile(tile)
{
    setAntialiasing(true);
    setVisible(false);
}

void InstrumentTileTextItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    // The pieces are in tile coordinates but this item sits at the ink box's corner. With the item
    // at (12, 8), a piece at x 20 has to land at local x 8.
    painter->translate(-position());
    m_tile->paint(painter);
}

InstrumentTileItem::InstrumentTileItem(QQuickItem *parent)
    : QQuickItem(parent)
    , m_text(new InstrumentTileTextItem(this))
{
}

QVariant InstrumentTileItem::readingVariant() const
{
    return m_reading ? QVariant::fromValue(*m_reading) : QVariant();
}

void InstrumentTileItem::setReadingVariant(const QVariant &reading)
{
    // The exact type match is what makes the cast of constData() valid. Any other variant, an
    // invalid one included, clears the reading.
    if (reading.metaType() == QMetaType::fromType<InstrumentReading>())
        setReading(*static_cast<const InstrumentReading *>(reading.constData()));
    else
        setReading(std::nullopt);
}

void InstrumentTileItem::setReading(const std::optional<InstrumentReading> &reading)
{
    if (reading == m_reading)
        return;
    m_reading = reading;
    inputChanged();
}

void InstrumentTileItem::setForm(InstrumentForm form)
{
    if (form == m_form)
        return;
    m_form = form;
    inputChanged();
}

void InstrumentTileItem::setTitleBarShown(bool shown)
{
    if (shown == m_titleBarShown)
        return;
    m_titleBarShown = shown;
    inputChanged();
}

void InstrumentTileItem::setColors(const FernloColors &colors)
{
    if (colors == m_context.colors)
        return;
    m_context.colors = colors;
    inputChanged();
}

void InstrumentTileItem::setTypography(const FernloTypography &type)
{
    if (type == m_context.type)
        return;
    m_context.type = type;
    inputChanged();
}

void InstrumentTileItem::setEffects(const FernloEffects &effects)
{
    if (effects == m_context.effects)
        return;
    m_context.effects = effects;
    inputChanged();
}

void InstrumentTileItem::setElevation(const FernloElevation &elevation)
{
    if (elevation == m_context.elevation)
        return;
    m_context.elevation = elevation;
    inputChanged();
}

QString InstrumentTileItem::semantics() const
{
    return m_reading ? instrumentSemanticsOf(*m_reading) : QString();
}

QColor InstrumentTileItem::tint() const
{
    // Transparent means no tint; an unmapped reading of the alarm family is the one case that gets
    // a colour.
    if (!m_reading || m_reading->mapped() || m_reading->family() != InstrumentFamily::alarm)
        return QColor(Qt::transparent);
    // Blends the emphasis fill over the card surface by hand, so the result is opaque. With alpha
    // 0.25, fill red 1.0 and card red 0.2, the red becomes 0.25 + 0.15 = 0.4.
    const QColor fill = m_context.effects.criticalEmphasis.fillOrTransparent();
    const QColor card = m_context.colors.surface;
    const double a = fill.alphaF();
    return QColor::fromRgbF(float(fill.redF() * a + card.redF() * (1 - a)),
                            float(fill.greenF() * a + card.greenF() * (1 - a)),
                            float(fill.blueF() * a + card.blueF() * (1 - a)), 1.0f);
}

// Directly connected slots of inputsChanged run before the new layout exists; layoutChanged,
// emitted at the end of relayout(), is the signal to wait for when reading layout results.
void InstrumentTileItem::inputChanged()
{
    emit inputsChanged();
    relayout();
}

void InstrumentTileItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Pieces are relative to the tile, so a pure move needs no new layout.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

// Rebuilds the whole layout from the reading, the context and the size. Without a reading, or with
// a zero width or height, it still runs to the end, so the old pieces, fit and rectangles are
// dropped, the text item hides and layoutChanged is emitted.
void InstrumentTileItem::relayout()
{
    // The texts shaped last time, for the pieces whose text stays.
    m_shapedBefore = std::move(m_pieces);
    // A moved-from list has no guaranteed content, so it is emptied explicitly before new pieces
    // are added.
    m_pieces.clear();
    m_fit.reset();
    m_hiddenLabel.clear();
    QRectF bandRect;
    QRectF marksRect;
    InstrumentBandGeometry bandGeometry;
    if (m_reading && width() > 0 && height() > 0) {
        InstrumentPaintContext context = m_context;
        context.text = textEnvironmentOf(this);
        const InstrumentTileResolver resolver(context, *m_reading, width(), height(), m_titleBarShown);
        const InstrumentTileFit fit = resolver.resolve(m_form);
        m_fit = fit;
        const Paint paint(context, *m_reading, instrumentRungForm(fit.rung));
        const InstrumentIndicatorSlot slot = resolver.slotOf(fit.rung);
        const double inset = InstrumentTileResolver::insetOf(fit.rung);
        const double W = fit.contentWidth;
        const bool mapped = m_reading->mapped();
        const bool overflowsRowEnd = slot == InstrumentIndicatorSlot::valueRowEnd && !fit.valueFits;
        const double labelsH = resolver.labelsH();
        // True when the layout has no place for the label or had to drop it or squeeze the value
        // beside it. The full label is then kept in m_hiddenLabel.
        const bool tipped =
            fit.rung == InstrumentRung::valueOnly ||
            (slot == InstrumentIndicatorSlot::beforeValue &&
             (!fit.valueFits || (!fit.labelShown && resolver.labelAllowed(fit.rung)))) ||
            (fit.labelRow && !fit.labelShown);
        if (tipped)
            m_hiddenLabel = m_reading->label();

        // The column's height below the value row.
        const double bandH = tileItemBandHeight(fit.rung);
        // These sums must match the rectangles set further down. For the comfortable rung that is
        // 4 + 14 + 2 + labelsH: gap, band, gap, mark labels.
        double below = 0;
        double bandGap = 0;
        switch (fit.rung) {
        case InstrumentRung::comfortable:
        case InstrumentRung::phone:
            bandGap = 4;
            below = bandGap + bandH + 2 + labelsH;
            break;
        case InstrumentRung::stacked:
            bandGap = 3;
            below = bandGap + bandH;
            break;
        case InstrumentRung::ledger:
            bandGap = 2;
            below = bandGap + bandH;
            break;
        case InstrumentRung::ledgerBare:
        case InstrumentRung::valueOnly:
            break;
        }
        const double above = fit.labelRow ? fit.labelRowHeight + 2 : 0;
        const double column = above + fit.valueRowHeight + below;
        // The comfortable column hangs from the top padding, valueOnly is centred in the full
        // height, and the rest are centred between the paddings. With height 60, pad 6 and a
        // column of 40, top is 6 + 8 / 2 = 10.
        double top = 0;
        if (fit.rung == InstrumentRung::comfortable)
            top = fit.pad;
        else if (fit.rung == InstrumentRung::valueOnly)
            top = (height() - column) / 2;
        else
            top = fit.pad + (height() - 2 * fit.pad - column) / 2;

        // The largest baseline among the pieces, which is the distance from the row's top to the
        // line they share.
        const auto baselineOf = [&](const QList<Piece> &pieces) {
            double b = 0;
            for (const Piece &p : pieces)
                b = std::max(b, p.glyph ? p.glyphData.baseline : paint.measure(p.text, p.style).baseline);
            return b;
        };

        // Label row: the fitted label, and the indicator at its end.
        if (fit.labelRow) {
            TileItemRow label{&paint, {}, 0};
            if (fit.labelShown && fit.labelText)
                label.text(*fit.labelText, paint.label(), fit.labelWidth);
            const QList<Piece> left = label.pieces;
            TileItemRow ind{&paint, {}, 0};
            ind.indicator(fit.showWord);
            // Ends the indicator at the right edge: inset 8, W 100 and a 40 wide indicator give
            // 68. One wider than W starts at the inset instead, so its beginning stays in view.
            const double indX = ind.x > W ? inset : inset + W - ind.x;
            const double b = top + std::max(baselineOf(left), baselineOf(ind.pieces));
            m_pieces += TileItemRow{&paint, left, 0}.placed(inset, b);
            m_pieces += ind.placed(indX, b);
        }

        // Value row.
        const double rowTop = top + above;
        TileItemRow lockup{&paint, {}, 0};
        TileItemRow value{&paint, {}, 0};
        if (mapped && fit.mappedFit) {
            // Under a label row the indicator stands at that row's end.
            if (slot != InstrumentIndicatorSlot::labelRow)
                lockup.indicator(fit.showWord);
            if (lockup.x > 0)
                lockup.gap(Paint::kLockupGap);
            lockup.text(paint.mappedTextValue(), fit.mappedFit->style, fit.mappedFit->maxWidth);
            value = lockup;
        } else if (fit.valueStyle) {
            value.text(paint.valueText(), *fit.valueStyle);
            value.gap(Paint::kLockupGap);
            value.text(paint.unitText(), paint.unit());
            // The pen in value has already moved past the gap, even when the unit is empty, so the
            // lockup's width is taken from the paint helper instead.
            const double lockupWidth = paint.valueLockupWidth(*fit.valueStyle);
            // A value too wide for a row ending in the indicator takes the
            // indicator before it, where the clip cannot hide it.
            if (slot == InstrumentIndicatorSlot::beforeValue || overflowsRowEnd) {
                lockup.indicator(fit.showWord);
                if (lockup.x > 0)
                    lockup.gap(6);
                const double start = lockup.x;
                // Shifts the value and unit behind the indicator and its gap; their baselines stay
                // at y 0.
                for (Piece p : value.pieces) {
                    p.origin.rx() += start;
                    lockup.pieces.append(p);
                }
                lockup.x = start + lockupWidth;
            } else {
                lockup = value;
                lockup.x = lockupWidth;
            }
        }
        QList<Piece> row;
        if (slot == InstrumentIndicatorSlot::beforeValue || mapped) {
            const bool rightAligned = fit.valueFits && !(mapped && slot != InstrumentIndicatorSlot::beforeValue);
            // With a label on the left, or a value that fits, the lockup ends at the right edge:
            // inset 8, W 120 and a lockup of 70 give 58. Otherwise it starts at the inset and runs
            // over to the right.
            double x = inset;
            if (fit.labelShown && fit.labelText && slot == InstrumentIndicatorSlot::beforeValue) {
                TileItemRow label{&paint, {}, 0};
                label.text(*fit.labelText, paint.label(), fit.labelWidth);
                row += label.placed(inset, 0);
                x = inset + W - lockup.x;
            } else if (rightAligned && slot == InstrumentIndicatorSlot::beforeValue) {
                x = inset + W - lockup.x;
            }
            row += lockup.placed(x, 0);
        } else {
            row += lockup.placed(inset, 0);
            if (slot == InstrumentIndicatorSlot::valueRowEnd && !overflowsRowEnd) {
                TileItemRow ind{&paint, {}, 0};
                ind.indicator(fit.showWord);
                if (ind.x > 0)
                    row += ind.placed(inset + W - ind.x, 0);
            }
        }
        // Everything in the row was placed on baseline 0, so one shift moves label, indicator and
        // value together and keeps them aligned.
        const double baseline = rowTop + baselineOf(row);
        for (Piece &p : row)
            p.origin.ry() += baseline;
        m_pieces += row;

        if (bandH > 0) {
            bandRect = QRectF(inset, rowTop + fit.valueRowHeight + bandGap, W, bandH);
            switch (fit.rung) {
            case InstrumentRung::comfortable:
                bandGeometry = InstrumentBandGeometry::tileComfortable();
                break;
            case InstrumentRung::phone:
                bandGeometry = InstrumentBandGeometry::tilePhone();
                break;
            // Reached by stacked and ledger, as the rungs without a band have a bandH of 0.
            default:
                bandGeometry = InstrumentBandGeometry::tileOther();
                break;
            }
            if (fit.rung == InstrumentRung::comfortable || fit.rung == InstrumentRung::phone)
                marksRect = QRectF(inset, bandRect.bottom() + 2, W, labelsH);
        }
    }
    resolvePieceTexts();
    m_bandRect = bandRect;
    m_marksRect = marksRect;
    m_bandGeometry = bandGeometry;
    placeText();
    emit layoutChanged();
}

void InstrumentTileItem::resolvePieceTexts()
{
    if (m_pieces.isEmpty())
        return;
    const TextEnvironment environment = textEnvironmentOf(this);
    for (Piece &piece : m_pieces) {
        if (piece.glyph)
            continue;
        // The font is resolved before the lookup because it is part of the match.
        piece.font = paintedTextPainter(environment, piece.style.base.font(), QString(), 1)->font();
        // A push changes the value, seldom the title, unit or label: those
        // keep the glyphs shaped before.
        const auto before = std::find_if(m_shapedBefore.cbegin(), m_shapedBefore.cend(), [&](const Piece &old) {
            // Colour and origin are left out of the match: the runs are relative to the piece's
            // origin and paint() sets the pen, so a recoloured or moved text can reuse them.
            return !old.glyph && old.text == piece.text && old.maxWidth == piece.maxWidth && old.font == piece.font;
        });
        if (before != m_shapedBefore.cend()) {
            piece.shown = before->shown;
            piece.runs = before->runs;
            continue;
        }
        const QFontMetricsF metrics(piece.font);
        const double natural = metrics.horizontalAdvance(piece.text);
        // The half pixel absorbs rounding between the two measurements. With a maxWidth of 50, a
        // text of 50.3 stays whole and one of 50.7 is elided.
        piece.shown = natural > piece.maxWidth + 0.5 ? metrics.elidedText(piece.text, Qt::ElideRight, piece.maxWidth)
                                                     : piece.text;
        // Shaped once here rather than on every paint.
        QTextLayout layout(piece.shown, piece.font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setPosition(QPointF(0, 0));
        layout.endLayout();
        const double ascent = line.ascent();
        piece.runs = layout.glyphRuns();
        // The layout measures y from the top of the line. Taking off the ascent puts the baseline
        // at 0, so paint() can draw a run straight at the piece's origin.
        for (QGlyphRun &run : piece.runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF &at : positions)
                at.ry() -= ascent;
            run.setPositions(positions);
        }
    }
    m_shapedBefore.clear();
}

void InstrumentTileItem::placeText()
{
    // A few pixels round each piece's ink for antialiasing and outlines.
    constexpr double kInkMargin = 3;
    QRectF ink;
    for (const Piece &piece : std::as_const(m_pieces)) {
        QRectF box;
        if (piece.glyph) {
            box = QRectF(piece.origin, QSizeF(piece.glyphData.size, piece.glyphData.size));
        } else if (!piece.shown.isEmpty()) {
            const QFontMetricsF metrics(piece.font);
            // Joins the tight ink bounds, which can reach past the advance width, with the full
            // line box.
            box = metrics.boundingRect(piece.shown)
                      .united(QRectF(0, -metrics.ascent(), metrics.horizontalAdvance(piece.shown), metrics.height()))
                      .translated(piece.origin);
        }
        // An empty box is skipped first, since the margin would turn it into a real area and
        // enlarge the ink box for nothing.
        if (!box.isEmpty())
            ink |= box.adjusted(-kInkMargin, -kInkMargin, kInkMargin, kInkMargin);
    }
    // Whole pixels inside the tile, so the texts land on the pixels a
    // tile-sized layer would give them.
    const QRect tile(0, 0, static_cast<int>(std::ceil(width())), static_cast<int>(std::ceil(height())));
    // Rounds outward to whole pixels, so ink from 4.6 to 50.2 covers 4 to 51, then cuts off
    // whatever lies outside the tile.
    const QRect box = ink.toAlignedRect() & tile;
    m_inkBox = box;
    m_text->setVisible(!box.isEmpty());
    m_text->setPosition(box.topLeft());
    m_text->setSize(box.size());
    // A new text or colour can leave position and size as they were, so the repaint is requested
    // explicitly.
    m_text->update();
}

// Expects a painter in tile coordinates and relies on the runs from the last relayout().
void InstrumentTileItem::paint(QPainter *painter)
{
    PaintTally::count(this);
    ++m_paints;
    const bool outline = severityGlyphOutlined(m_context.effects);
    for (const Piece &piece : std::as_const(m_pieces)) {
        if (piece.glyph) {
            // A family without a shape draws nothing, though the row still keeps the glyph's
            // space.
            const auto shape = severityGlyphShape(piece.glyphData.family);
            if (!shape)
                continue;
            // Keeps the translation away from the following pieces, whose origins are also tile
            // coordinates.
            painter->save();
            painter->translate(piece.origin);
            SeverityGlyphPainter(*shape, piece.glyphData.color, outline)
                .paint(*painter, QSizeF(piece.glyphData.size, piece.glyphData.size));
            painter->restore();
            continue;
        }
        painter->setPen(piece.style.color);
        for (const QGlyphRun &run : piece.runs)
            painter->drawGlyphRun(piece.origin, run);
    }
}

} // namespace korvo::ds
