/*
 * Chooses the densest tile layout that fits a given box, and derives the panel frame's title,
 * outline and surface from the same reading. resolve() walks the rung ladder and hands each rung
 * to fitRung(), which measures the texts, tries that rung's paddings and value sizes, and returns
 * the first fit whose height is within the limit. slotOf(), labelAllowed(), insetOf(), padsOf()
 * and fixedOf() feed fitRung() the per-rung rules. Nothing is cached or changed between calls: the
 * resolver holds only its constructor arguments, so each result depends on those and the form or
 * rung passed.
 */
#include "design_system/components/instruments/instrumenttileresolver.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace korvo::ds {

using instrumentdetail::Line;
using instrumentdetail::Paint;
using instrumentdetail::rowHeight;

namespace {

// Label and indicator or value; indicator and value; glyph and mapped word.
constexpr double kTileLabelGap = 8;
constexpr double kTileIndicatorGap = 6;
constexpr double kTileGlyphWordGap = 4;

// Infinity and NaN both count as unbounded, so the first attempt of the first rung is then taken
// whatever its height.
bool tileRungBounded(double maxHeight)
{
    return std::isfinite(maxHeight);
}

} // namespace

InstrumentForm instrumentRungForm(InstrumentRung rung)
{
    switch (rung) {
    case InstrumentRung::comfortable:
        return InstrumentForm::comfortable;
    case InstrumentRung::phone:
        return InstrumentForm::phone;
    case InstrumentRung::stacked:
        return InstrumentForm::stacked;
    case InstrumentRung::ledger:
    case InstrumentRung::ledgerBare:
    case InstrumentRung::valueOnly:
        break;
    }
    return InstrumentForm::ledger;
}

// Counts through the enum's integer values, so the order of InstrumentRung is the order of the
// ladder: a rung inserted in the enum joins every ladder that starts at or before it. From stacked
// the result is stacked, ledger, ledgerBare, valueOnly.
QList<InstrumentRung> instrumentRungLadderFrom(InstrumentForm form)
{
    InstrumentRung first = InstrumentRung::ledger;
    switch (form) {
    case InstrumentForm::comfortable:
        first = InstrumentRung::comfortable;
        break;
    case InstrumentForm::phone:
        first = InstrumentRung::phone;
        break;
    case InstrumentForm::stacked:
        first = InstrumentRung::stacked;
        break;
    case InstrumentForm::ledger:
        break;
    }
    QList<InstrumentRung> out;
    for (int rung = static_cast<int>(first); rung <= static_cast<int>(InstrumentRung::valueOnly); ++rung)
        out.append(static_cast<InstrumentRung>(rung));
    return out;
}

InstrumentChromeSpec InstrumentChromeSpec::resolve(const InstrumentPaintContext &context, InstrumentForm form,
                                                   const InstrumentReading &reading)
{
    InstrumentChromeSpec spec;
    spec.showTitle = form == InstrumentForm::comfortable;
    const EmphasisSpec &critical = context.effects.criticalEmphasis;
    // The mapped test comes first, so a mapped alarm takes its colours from the mapped paint and
    // not the critical emphasis.
    if (reading.mapped()) {
        const InstrumentMappedPaint paint = InstrumentMappedPaint::resolve(context, reading);
        if (paint.border && (critical.glow || critical.fill)) {
            // Only the border is copied; the outline stays without the critical emphasis's own
            // glow and fill, which serve here just as the condition for drawing it.
            EmphasisSpec outline;
            outline.border = FernloBorderSide{paint.border->width, paint.border->color};
            spec.emphasis = outline;
        }
        spec.surfaceColor = paint.fill;
    } else if (reading.family() == InstrumentFamily::alarm) {
        spec.emphasis = critical;
    }
    return spec;
}

InstrumentChromeSpec InstrumentChromeSpec::resolveBank(const InstrumentPaintContext &context,
                                                       InstrumentDensity density,
                                                       const QList<InstrumentReading> &readings)
{
    InstrumentChromeSpec spec;
    spec.showTitle = density == InstrumentDensity::comfortable;
    // An empty list holds no alarm, so an empty bank gets no emphasis. No surface colour is set
    // for a bank, whatever its readings.
    const bool alarm = std::any_of(readings.begin(), readings.end(), [](const InstrumentReading &r) {
        return !r.mapped() && r.family() == InstrumentFamily::alarm;
    });
    if (alarm)
        spec.emphasis = context.effects.criticalEmphasis;
    return spec;
}

InstrumentTileResolver::InstrumentTileResolver(InstrumentPaintContext context, InstrumentReading reading,
                                               double maxWidth, double maxHeight, bool titleBarShown)
    : m_context(std::move(context)), m_reading(std::move(reading)), m_maxWidth(maxWidth), m_maxHeight(maxHeight),
      m_titleBarShown(titleBarShown)
{
}

// A title bar rules out the label on every rung. The comfortable rung omits it even without one,
// and an empty label takes no row or gap.
bool InstrumentTileResolver::labelAllowed(InstrumentRung rung) const
{
    return !m_titleBarShown && rung != InstrumentRung::comfortable && rung != InstrumentRung::valueOnly &&
           !m_reading.label().isEmpty();
}

InstrumentIndicatorSlot InstrumentTileResolver::slotOf(InstrumentRung rung) const
{
    switch (rung) {
    case InstrumentRung::comfortable:
        return InstrumentIndicatorSlot::valueRowEnd;
    case InstrumentRung::phone:
    case InstrumentRung::stacked:
        // With a title bar these rungs have no label row to carry the indicator, so it moves to
        // the end of the value row.
        return m_titleBarShown ? InstrumentIndicatorSlot::valueRowEnd : InstrumentIndicatorSlot::labelRow;
    case InstrumentRung::ledger:
    case InstrumentRung::ledgerBare:
    case InstrumentRung::valueOnly:
        break;
    }
    return InstrumentIndicatorSlot::beforeValue;
}

double InstrumentTileResolver::insetOf(InstrumentRung rung)
{
    return rung == InstrumentRung::comfortable ? 12 : 8;
}

// Paddings run from roomy to tight, and fitRung() relies on that: it tries the smaller value sizes
// only at the last entry. The list must not be empty, or the rung would have no attempt.
QList<double> InstrumentTileResolver::padsOf(InstrumentRung rung)
{
    switch (rung) {
    case InstrumentRung::comfortable:
        return {6, 2};
    case InstrumentRung::phone:
        return {4, 2};
    case InstrumentRung::stacked:
    case InstrumentRung::ledger:
        return {2};
    case InstrumentRung::ledgerBare:
        return {2, 0};
    case InstrumentRung::valueOnly:
        break;
    }
    return {0};
}

// Height that does not depend on the attempt. Padding, the label row and the value row are left
// out here because fitRung() adds them.
double InstrumentTileResolver::fixedOf(InstrumentRung rung) const
{
    switch (rung) {
    case InstrumentRung::comfortable:
        return labelsH() + 24;
    case InstrumentRung::phone:
        return labelsH() + 18;
    case InstrumentRung::stacked:
        return 11;
    case InstrumentRung::ledger:
        return 10;
    case InstrumentRung::ledgerBare:
    case InstrumentRung::valueOnly:
        break;
    }
    return 0;
}

double InstrumentTileResolver::labelsH() const
{
    const InstrumentTextStyle style{m_context.type.micro, m_context.colors.textSecondary, 1.2};
    return instrumentdetail::measure(m_context.text, u"0"_s, style).height;
}

InstrumentTileFit InstrumentTileResolver::resolve(InstrumentForm form) const
{
    InstrumentTileFit fit;
    for (const InstrumentRung rung : instrumentRungLadderFrom(form)) {
        // fitRung() may return a fit that is still too tall, so the height is tested again here
        // before the ladder moves on. The ladder always holds at least valueOnly, so the fit
        // returned at the end has been computed.
        fit = fitRung(rung);
        if (!tileRungBounded(m_maxHeight) || fit.height <= m_maxHeight)
            return fit;
    }
    return fit;
}

InstrumentTileFit InstrumentTileResolver::fitRung(InstrumentRung rung) const
{
    const Paint paint(m_context, m_reading, instrumentRungForm(rung));
    const InstrumentIndicatorSlot slot = slotOf(rung);
    const double W = m_maxWidth - 2 * insetOf(rung);
    // W8 is the content width less one label gap, for rows where the label shares the line. A
    // phone tile 160 wide has W = 160 - 16 = 144 and W8 = 136. A tile narrower than its two insets
    // gives a negative W.
    const double W8 = W - kTileLabelGap;

    const bool allowed = labelAllowed(rung);
    const bool labelRow = allowed && (rung == InstrumentRung::phone || rung == InstrumentRung::stacked);
    const bool inlineLabel = allowed && !labelRow;

    const InstrumentIndicator &indicator = paint.indicator();
    const bool hasWord = indicator.word.has_value();
    const Line labelLine = paint.measure(m_reading.label(), paint.label());
    std::optional<Line> wordLine;
    if (hasWord) {
        InstrumentTextStyle style = paint.wordStyle();
        // This line serves the row heights alone; the widths that decide whether the word is shown
        // come from indicatorWidth().
        style.lineHeight = kInstrumentLineHeight76;
        wordLine = paint.measure(*indicator.word, style);
    }
    const Line unitLine = paint.measure(paint.unitText(), paint.unit());
    const double withWord = paint.indicatorWidth(true);
    const double noWord = paint.indicatorWidth(false);
    const double floor = paint.labelFloor();

    bool wordUp = false;
    double labelRoom = 0;
    bool labelFits = false;
    double labelRowHeight = 0;
    if (labelRow) {
        // The word joins the label row only if the label keeps its floor width. With W = 144, a
        // floor of 40 and an indicator of 90 including the word, 136 - 90 = 46 is enough, and
        // labelRoom becomes 144 - 98 = 46. At 100 only 36 would remain, so the word is dropped and
        // the room is computed from the narrower indicator.
        wordUp = hasWord && floor <= W8 - withWord;
        const double ind = wordUp ? withWord : noWord;
        labelRoom = W - (ind > 0 ? ind + kTileLabelGap : 0);
        labelFits = floor <= labelRoom;
        QList<Line> lines{labelLine};
        if (wordUp)
            lines.append(*wordLine);
        labelRowHeight = rowHeight(lines);
    }
    // The label row brings 2 of spacing with it; a rung drawn without the row pays for neither.
    const double fixed = fixedOf(rung) + (labelRow ? 2 + labelRowHeight : 0);

    // The attempts: (pad, value candidate); a mapped reading sizes its word
    // by width and tries the pads alone.
    struct Attempt {
        double pad;
        std::optional<instrumentdetail::ValueCandidate> candidate;
    };
    QList<Attempt> attempts;
    const QList<double> pads = padsOf(rung);
    if (m_reading.mapped()) {
        for (const double pad : pads)
            attempts.append({pad, std::nullopt});
    } else {
        const QList<instrumentdetail::ValueCandidate> candidates = paint.valueCandidates();
        for (qsizetype i = 0; i < pads.size(); ++i) {
            if (i + 1 < pads.size()) {
                // A roomier pad is tried with the first value candidate only, so padding is given
                // up before value size. Pads {2, 0} with three candidates give (2, first), (0,
                // first), (0, second), (0, third).
                attempts.append({pads[i], candidates.value(0)});
                continue;
            }
            for (const auto &candidate : candidates)
                attempts.append({pads[i], candidate});
        }
    }

    InstrumentTileFit fit;
    for (const Attempt &attempt : attempts) {
        // Starts from a blank fit so that nothing from a rejected attempt carries over.
        fit = InstrumentTileFit{};
        fit.rung = rung;
        fit.pad = attempt.pad;
        fit.labelRow = labelRow;
        fit.labelRowHeight = labelRowHeight;
        fit.contentWidth = W;
        QList<Line> lines;

        if (m_reading.mapped()) {
            // The mapped word's unfitted width. The indicator word and the inline label are
            // admitted only if this whole width still fits, so they give way before the mapped
            // word is cut into.
            const double full = paint.measure(paint.mappedTextValue(), paint.mappedWord()).width;
            // The stale mark goes before the state word where both fit whole;
            // under a label row it stands at that row's end.
            fit.showWord = slot == InstrumentIndicatorSlot::labelRow
                               ? wordUp
                               : hasWord && withWord + kTileGlyphWordGap + full <= W;
            const double ind = fit.showWord ? withWord : noWord;
            // An indicator of zero width takes no gap either.
            const double gap = ind > 0 ? ind + kTileGlyphWordGap : 0;
            double room = W - gap;
            fit.labelShown = labelFits;
            fit.labelWidth = labelRoom;
            switch (slot) {
            case InstrumentIndicatorSlot::valueRowEnd:
                fit.labelShown = false;
                break;
            case InstrumentIndicatorSlot::labelRow:
                // The indicator stands in the row above, so the mapped word may use the full
                // width.
                room = W;
                break;
            case InstrumentIndicatorSlot::beforeValue:
                if (inlineLabel) {
                    fit.labelShown = floor <= W8 - gap - full;
                    // Reserves the label's floor before the mapped word is fitted; the label later
                    // receives all that the fitted word leaves over.
                    if (fit.labelShown)
                        room -= floor + kTileLabelGap;
                } else {
                    fit.labelShown = false;
                }
                break;
            }
            fit.mappedFit = paint.fitMappedWord(room);
            // The width taken up in the row: the line's own, capped at the maximum the fit allows
            // it.
            const double word = std::min(fit.mappedFit->line.width, fit.mappedFit->maxWidth);
            if (fit.labelShown && slot == InstrumentIndicatorSlot::beforeValue)
                fit.labelWidth = W8 - gap - word;
            fit.valueFits = (slot == InstrumentIndicatorSlot::labelRow ? 0 : gap) + word <= W;
            lines.append(fit.mappedFit->line);
            if (fit.showWord && slot != InstrumentIndicatorSlot::labelRow && wordLine)
                lines.append(*wordLine);
            if (inlineLabel)
                lines.append(labelLine);
        } else {
            fit.valueStyle = paint.valueStyle(attempt.candidate.value_or(instrumentdetail::ValueCandidate{}));
            const Line valueLine = paint.measure(paint.valueText(), *fit.valueStyle);
            // Value, gap and unit slot are treated as one block that is never split when widths
            // are compared.
            const double lockup = valueLine.width + Paint::kLockupGap + paint.unitSlot();
            const double wordLead = withWord > 0 ? withWord + kTileIndicatorGap : 0;
            switch (slot) {
            case InstrumentIndicatorSlot::valueRowEnd: {
                // The word is decided first, then the value is tested against the indicator that
                // remains. With W = 136, a block of 100, and an indicator of 40 with the word or
                // 12 without, 148 is too wide, so the word goes and 100 + 20 = 120 fits.
                fit.showWord = hasWord && lockup + kTileLabelGap + withWord <= W;
                const double ind = fit.showWord ? withWord : noWord;
                fit.valueFits = lockup + (ind > 0 ? ind + kTileLabelGap : 0) <= W;
                fit.labelShown = false;
                break;
            }
            case InstrumentIndicatorSlot::labelRow:
                fit.valueFits = lockup <= W;
                fit.showWord = wordUp;
                fit.labelShown = labelFits;
                fit.labelWidth = labelRoom;
                break;
            case InstrumentIndicatorSlot::beforeValue: {
                // The label outranks the indicator word. With W8 = 176, a block of 100, a floor of
                // 40 and an indicator of 40 with the word, 176 - 146 = 30 is too little, so the
                // word is dropped; at 12 without it the label gets 176 - 118 = 58 and is shown.
                if (inlineLabel)
                    fit.showWord = hasWord && floor <= W8 - (wordLead + lockup);
                else
                    fit.showWord = hasWord && wordLead + lockup <= W;
                const double ind = fit.showWord ? withWord : noWord;
                const double lead = ind > 0 ? ind + kTileIndicatorGap : 0;
                if (inlineLabel) {
                    fit.labelWidth = W8 - (lead + lockup);
                    fit.labelShown = floor <= fit.labelWidth;
                } else {
                    fit.labelShown = false;
                }
                fit.valueFits = lead + lockup <= W;
                break;
            }
            }
            lines.append(valueLine);
            lines.append(unitLine);
            // Counted whenever the rung permits an inline label, even if the width has just hidden
            // it, so hiding the label does not lower the row.
            if (inlineLabel)
                lines.append(labelLine);
            if (fit.showWord && slot != InstrumentIndicatorSlot::labelRow && wordLine)
                lines.append(*wordLine);
        }

        fit.valueRowHeight = rowHeight(lines);
        // The comfortable rung has a fixed 2 on its second side, the others the same pad on both.
        // With a fixed part of 36 and a value row of 30, comfortable needs 6 + 2 + 36 + 30 = 74 at
        // pad 6 and 70 at pad 2.
        fit.height =
            attempt.pad + (rung == InstrumentRung::comfortable ? 2 : attempt.pad) + fixed + fit.valueRowHeight;
        // The width may hold a negative or too small remainder from the tests above, so it is
        // cleared before the label text is made from it.
        if (!fit.labelShown)
            fit.labelWidth = 0;
        fit.labelText = fit.labelShown ? std::optional<QString>(paint.fitLabel(fit.labelWidth)) : std::nullopt;
        if (!tileRungBounded(m_maxHeight) || fit.height <= m_maxHeight)
            return fit;
    }
    // No attempt fitted: the last one, with the tightest pad, goes back with its true height so
    // that resolve() can reject it or, at the end of the ladder, keep it.
    return fit;
}

} // namespace korvo::ds
