/*
 * Works out where an instrument bank's texts, glyphs, bands and hover tips go for a given width
 * and height, without drawing them. The resolver's constructor builds one paint record per reading
 * and fits mapped words to the width; resolve() then picks bands and line height for the whole
 * bank and fits each row at that choice. layoutInstrumentBank() rebuilds each row from those
 * results, so the gaps and widths it advances by must match the ones rowOf() added up.
 */
#include "design_system/components/instruments/instrumentbanklayout.h"

#include "design_system/color/legibility.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace korvo::ds {

using instrumentdetail::Line;
using instrumentdetail::MappedFit;
using instrumentdetail::Paint;
using instrumentdetail::rowHeight;

namespace {

// Label and indicator or value; indicator and value; glyph and mapped word.
constexpr double kBankLabelGap = 8;
constexpr double kBankIndicatorGap = 6;
constexpr double kBankGlyphWordGap = 4;

// Texts and glyphs laid out left to right on one baseline (y 0), with the
// measured line of each so the row's height is known.
struct BankLayoutLine {
    const Paint *paint;
    QList<InstrumentBankPiece> pieces;
    QList<Line> lines;
    double x = 0;

    // Places a text at x but leaves x alone: the caller advances it, since the advance may be a
    // slot or a capped width. An empty text still adds its line, so lines.last() after a call is
    // that text's line. A negative maxWidth means no cap.
    void text(const QString &text, const InstrumentTextStyle &style, double maxWidth = -1)
    {
        const Line line = paint->measure(text, style);
        lines.append(line);
        if (text.isEmpty())
            return;
        InstrumentBankPiece piece;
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
            InstrumentBankPiece piece;
            piece.glyph = true;
            piece.glyphData = paint->glyph();
            // The origin is the glyph's top left, so it is raised by its own baseline: with
            // baseline 10 and size 12 it spans -10 to 2 around the shared one.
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

bool bankLayoutBounded(double height)
{
    return std::isfinite(height);
}

double bankLayoutClamp(double v, double lo, double hi)
{
    return std::max(lo, std::min(v, hi));
}

} // namespace

InstrumentBankResolver::InstrumentBankResolver(InstrumentPaintContext context, QList<InstrumentReading> readings,
                                               double width, double height)
    : m_context(std::move(context)), m_width(width), m_height(height)
{
    m_paints.reserve(readings.size());
    for (InstrumentReading &reading : readings)
        m_paints.append(Paint(m_context, std::move(reading), InstrumentForm::ledger));
    // Mapped words are fitted to the width first; their size does not
    // depend on the line height.
    m_mappedFits.reserve(m_paints.size());
    for (const Paint &paint : std::as_const(m_paints)) {
        if (!paint.reading().mapped()) {
            // Unmapped readings get an empty entry because textPitchAt() and rowOf() use one index
            // for both lists.
            m_mappedFits.append(std::nullopt);
            continue;
        }
        const double noWord = paint.indicatorWidth(false);
        const double gap = noWord > 0 ? noWord + kBankGlyphWordGap : 0;
        const double floor = paint.labelFloor();
        const double full = paint.measure(paint.mappedTextValue(), paint.mappedWord()).width;
        // Room for the label is set aside only when its floor fits beside the uncut word. At width
        // 200, with a 12 wide glyph and a 90 wide word, gap is 16 and 86 remains: a floor of 40
        // leaves the word 200 - 16 - 48 = 136, while a floor of 100 lets it use 184.
        const bool labelBeside =
            !paint.reading().label().isEmpty() && floor <= m_width - kBankLabelGap - gap - full;
        m_mappedFits.append(paint.fitMappedWord(m_width - gap - (labelBeside ? floor + kBankLabelGap : 0)));
    }
}

InstrumentTextStyle InstrumentBankResolver::valueStyleOf(const Paint &paint, double lineHeight) const
{
    return {m_context.type.figureSmall, paint.valueColor(), lineHeight};
}

QList<double> InstrumentBankResolver::lineHeights() const
{
    // The rows share one line height, so a single value text that fails the test keeps the whole
    // bank at 1.1.
    const bool tight = std::all_of(m_paints.cbegin(), m_paints.cend(), [](const Paint &paint) {
        return instrumentdetail::hasNoDescender(paint.valueText());
    });
    return tight ? QList<double>{1.1, 1.0} : QList<double>{1.1};
}

// Measures each row as if its indicator word were shown, though rowOf() may drop it later, so the
// pitch does not depend on that choice. Only the value line uses lineHeight; a mapped word keeps
// the line fitted in the constructor.
double InstrumentBankResolver::textPitchAt(double lineHeight) const
{
    double pitch = 0;
    for (qsizetype i = 0; i < m_paints.size(); ++i) {
        const Paint &paint = m_paints.at(i);
        QList<Line> lines{paint.measure(paint.reading().label(), paint.label())};
        if (const std::optional<MappedFit> &fit = m_mappedFits.at(i)) {
            lines.append(fit->line);
        } else {
            lines.append(paint.measure(paint.valueText(), valueStyleOf(paint, lineHeight)));
            lines.append(paint.measure(paint.unitText(), paint.unit()));
        }
        if (const std::optional<QString> &word = paint.indicator().word)
            lines.append(paint.measure(*word, paint.wordStyle()));
        pitch = std::max(pitch, rowHeight(lines));
    }
    return pitch;
}

// Gives up width in a fixed order: the indicator word first, then the label, and if the indicator
// and lockup still exceed the width, fits is false. A labelled row never shows the word while
// hiding its label, because the word is kept only if the label's floor fits beside it.
InstrumentBankRow InstrumentBankResolver::rowOf(qsizetype index, double lineHeight) const
{
    const Paint &paint = m_paints.at(index);
    const double W = m_width;
    const double floor = paint.labelFloor();
    const double withWord = paint.indicatorWidth(true);
    const double noWord = paint.indicatorWidth(false);
    const bool hasWord = paint.indicator().word.has_value();

    InstrumentBankRow row;
    row.valueStyle = valueStyleOf(paint, lineHeight);
    double gap = kBankIndicatorGap;
    if (const std::optional<MappedFit> &fit = m_mappedFits.at(index)) {
        row.mappedFit = fit;
        row.lockupWidth = std::min(fit->line.width, fit->maxWidth);
        gap = kBankGlyphWordGap;
        // The state's foreground is chosen for its fill (white on a red
        // fill); the bank draws the word on the card.
        const QColor preferred = paint.wordColor();
        QColor fallback = m_context.colors.textPrimary;
        if (paint.reading().family() == InstrumentFamily::alarm)
            fallback = m_context.colors.criticalText;
        else if (paint.reading().family() == InstrumentFamily::warning)
            fallback = m_context.colors.warningText;
        const QColor ink = readableForeground(m_context.colors.surface, preferred, fallback);
        if (ink.rgba() != preferred.rgba())
            row.mappedInk = ink;
    } else {
        row.lockupWidth = paint.valueLockupWidth(row.valueStyle);
    }
    const double lockup = row.lockupWidth;
    const double wordLead = withWord > 0 ? withWord + gap : 0;
    if (!paint.reading().label().isEmpty()) {
        // With W 200, a lockup of 60, an indicator 40 wide with its word and 12 without, and gap
        // 6, the word leaves 200 - 8 - 106 = 86 for the label. A floor of 50 keeps the word; a
        // floor of 100 drops it, and the label then gets 200 - 8 - 78 = 114.
        row.showWord = hasWord && W - kBankLabelGap - (wordLead + lockup) >= floor;
        const double ind = row.showWord ? withWord : noWord;
        const double width = W - kBankLabelGap - ((ind > 0 ? ind + gap : 0) + lockup);
        row.labelShown = width >= floor;
        row.labelWidth = row.labelShown ? width : 0;
    } else {
        row.showWord = hasWord && wordLead + lockup <= W;
    }
    const double ind = row.showWord ? withWord : noWord;
    row.fits = (ind > 0 ? ind + gap : 0) + lockup <= W;
    return row;
}

// Tries bands with each line height, then no bands with each, and stops at the first that fits.
// With 5 rows and text pitches 20 and 18, the row pitches tried are 24, 22, 20 and 18: a height of
// 112 takes the second (5 times 22 is 110), a height of 80 takes none. The last try then stays in
// fit, so a scrolling bank has no bands and the tightest line height allowed.
InstrumentBankFit InstrumentBankResolver::resolve() const
{
    const qsizetype count = m_paints.size();
    const bool bounded = bankLayoutBounded(m_height);
    const QList<double> heights = lineHeights();

    // Each line height's pitch is measured once, with or without bands.
    QList<double> pitches;
    for (const double lineHeight : heights)
        pitches.append(textPitchAt(lineHeight));

    InstrumentBankFit fit;
    bool found = false;
    for (const bool bands : {true, false}) {
        for (qsizetype h = 0; h < heights.size(); ++h) {
            const double lineHeight = heights.at(h);
            const double textPitch = pitches.at(h);
            const double pitch = textPitch + (bands ? kBandHeight : 0);
            fit.bands = bands;
            fit.lineHeight = lineHeight;
            fit.textPitch = textPitch;
            fit.pitch = pitch;
            if (!bounded || double(count) * pitch <= m_height) {
                found = true;
                break;
            }
        }
        if (found)
            break;
    }
    fit.scrolls = !found;
    const double rows = double(count) * fit.pitch;
    // An unbounded bank gets 2 above and below; a bounded one gets half the spare height, at most
    // 2, and 0 when it scrolls. For 110 of rows in 112 that is 1.
    fit.space = bankLayoutClamp(bounded ? (m_height - rows) / 2 : 4.0 / 2, 0, 2);
    // A bounded bank that fits reports the full height even with room left under the rows; 90 of
    // rows in a height of 80 reports 90.
    fit.contentHeight = found && bounded ? m_height : rows + 2 * fit.space;
    fit.rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        fit.rows.append(rowOf(i, fit.lineHeight));
    return fit;
}

InstrumentBankLayout layoutInstrumentBank(const InstrumentPaintContext &context,
                                          const QList<InstrumentReading> &readings, double width, double height)
{
    const double inset = InstrumentBankResolver::kInset;
    const double W = width - 2 * inset;
    const InstrumentBankResolver resolver(context, readings, std::max(0.0, W), height);
    InstrumentBankLayout out;
    out.fit = resolver.resolve();
    const InstrumentBankFit &fit = out.fit;

    double y = fit.space;
    for (qsizetype i = 0; i < fit.rows.size(); ++i) {
        const InstrumentBankRow &row = fit.rows.at(i);
        const Paint &paint = resolver.paints().at(i);
        const InstrumentReading &reading = paint.reading();
        const QString &label = reading.label();

        // The lockup: indicator, gap, then value and unit, or the mapped word.
        BankLayoutLine lockup{&paint, {}, {}, 0};
        QRectF wordSpan;
        if (row.mappedFit) {
            lockup.indicator(false);
            if (lockup.x > 0)
                lockup.x += kBankGlyphWordGap;
            const double start = lockup.x;
            lockup.text(paint.mappedTextValue(), row.mappedFit->style, row.mappedFit->maxWidth);
            lockup.x += row.lockupWidth;
            wordSpan = QRectF(start, 0, row.lockupWidth, 0);
        } else {
            lockup.indicator(row.showWord);
            if (lockup.x > 0)
                lockup.x += kBankIndicatorGap;
            lockup.text(paint.valueText(), row.valueStyle);
            lockup.x += lockup.lines.last().width + Paint::kLockupGap;
            lockup.text(paint.unitText(), paint.unit(), paint.unitSlot());
            // The advance counts the whole unit slot, even for a short or empty unit, to match the
            // lockup width used in rowOf().
            lockup.x += paint.unitSlot();
        }

        QList<InstrumentBankPiece> pieces;
        QList<Line> lines = lockup.lines;
        if (row.mappedInk) {
            for (InstrumentBankPiece &p : lockup.pieces) {
                p.style.color = *row.mappedInk;
                p.glyphData.color = *row.mappedInk;
            }
        }
        double lockupX = inset;
        std::optional<QRectF> labelSpan;
        if (row.fits) {
            // By now lockup.x is the lockup's full width, so its right end lands on the inner
            // edge. A row that does not fit starts at the left inset and runs past the right one.
            lockupX = inset + W - lockup.x;
            if (row.labelShown) {
                BankLayoutLine labelRow{&paint, {}, {}, 0};
                labelRow.text(paint.fitLabel(row.labelWidth), paint.label(), row.labelWidth);
                lines += labelRow.lines;
                for (InstrumentBankPiece p : std::as_const(labelRow.pieces)) {
                    p.origin.rx() += inset;
                    // Only an alarm's label follows the replaced ink, at 0.8 of its opacity; other
                    // labels keep their own colour.
                    if (row.mappedInk && paint.reading().family() == InstrumentFamily::alarm) {
                        p.style.color = *row.mappedInk;
                        p.style.color.setAlphaF(row.mappedInk->alphaF() * 0.8f);
                    }
                    pieces.append(p);
                }
                labelSpan = QRectF(inset, y, row.labelWidth, fit.textPitch);
            }
        }
        for (InstrumentBankPiece p : std::as_const(lockup.pieces)) {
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
        // With y 2, text pitch 20 and a row 16 high, a fitting row gets top 6, and an ascent of 12
        // puts its baseline at 18; an overflowing row gets top 4 and baseline 16.
        const double top = row.fits ? y + fit.textPitch - rowH : y + (fit.textPitch - rowH) / 2;
        for (InstrumentBankPiece &p : pieces)
            p.origin.ry() += top + ascent;
        out.pieces += pieces;

        // The full label over a shown one, or over the whole row when it is
        // hidden; the mapped word over itself, unless the row's tip covers it.
        if (labelSpan)
            out.tips.append({*labelSpan, label});
        else if (!label.isEmpty())
            out.tips.append({QRectF(0, y, width, fit.pitch), label});
        if (row.mappedFit && (labelSpan || label.isEmpty()))
            out.tips.append({QRectF(lockupX + wordSpan.x(), y, wordSpan.width(), fit.textPitch),
                             paint.mappedTextValue()});

        // Either each row gets a band or none does, so a band's index is its row's index. With y 2
        // and text pitch 20 the band spans 22 to 26, where the next row starts.
        if (fit.bands)
            out.bandRects.append(
                QRectF(inset, y + fit.textPitch, std::max(0.0, W), InstrumentBankResolver::kBandHeight));
        y += fit.pitch;
    }

    return out;
}

QString instrumentBankSemanticsOf(const QString &title, const QList<InstrumentReading> &readings)
{
    QStringList parts{title};
    for (const InstrumentReading &reading : readings)
        parts.append(instrumentSemanticsOf(reading));
    // Empty parts go before the join, so a missing title leaves no leading separator.
    parts.removeIf([](const QString &p) { return p.isEmpty(); });
    return parts.join(u"; "_s);
}

} // namespace korvo::ds
