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
            m_mappedFits.append(std::nullopt);
            continue;
        }
        const double noWord = paint.indicatorWidth(false);
        const double gap = noWord > 0 ? noWord + kBankGlyphWordGap : 0;
        const double floor = paint.labelFloor();
        const double full = paint.measure(paint.mappedTextValue(), paint.mappedWord()).width;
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
    const bool tight = std::all_of(m_paints.cbegin(), m_paints.cend(), [](const Paint &paint) {
        return instrumentdetail::hasNoDescender(paint.valueText());
    });
    return tight ? QList<double>{1.1, 1.0} : QList<double>{1.1};
}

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
    fit.space = bankLayoutClamp(bounded ? (m_height - rows) / 2 : 4.0 / 2, 0, 2);
    fit.contentHeight = found && bounded ? m_height : rows + 2 * fit.space;
    fit.rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        fit.rows.append(rowOf(i, fit.lineHeight));
    return fit;
}

QString instrumentBankSemanticsOf(const QString &title, const QList<InstrumentReading> &readings)
{
    QStringList parts{title};
    for (const InstrumentReading &reading : readings)
        parts.append(instrumentSemanticsOf(reading));
    parts.removeIf([](const QString &p) { return p.isEmpty(); });
    return parts.join(u"; "_s);
}

} // namespace korvo::ds
