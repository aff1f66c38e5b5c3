/*
 * Turns a bar's configuration, number and available space into values ready to draw: colours,
 * bands, markers, boxes and text scales. The functions keep no state, so each result depends on
 * the arguments alone. axisOf comes first, because buildRanges and boundaries take step values as
 * axis positions and know nothing of the percentage mode. The two list layouts choose an anatomy
 * or a bar size, rowColumns measures the shared columns, and barGeometry places the parts of one
 * bar from such inputs.
 */
#include "rendering/panels/bargauge/bargaugebars.h"

#include "design_system/components/status/paintedtextpainter.h"
#include "grafana_compat/formats/valueformats.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo::bargauge {

namespace {

// std::clamp is undefined for lo > hi; here lo wins.
double bgbClamp(double v, double lo, double hi)
{
    return std::max(lo, std::min(v, hi));
}

// Shifts in four bits per digit, so with more than eight digits the earliest ones fall off the
// top: "123456789" gives 0x23456789. One character that is no hex digit rejects the whole text.
std::optional<quint32> bgbHexLow32(QStringView digits)
{
    if (digits.isEmpty())
        return std::nullopt;
    quint32 value = 0;
    for (const QChar c : digits) {
        int d = -1;
        if (c >= u'0' && c <= u'9')
            d = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            d = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            d = c.unicode() - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = (value << 4) | static_cast<quint32>(d);
    }
    return value;
}

// Takes the text after "#". Eight digits are repacked from alpha-last to Qt's alpha-first order;
// every other length ends up as an alpha-first number. "f80" becomes "ff8800", then "FFff8800", an
// opaque orange, while four digits such as "1234" give 0x00001234, whose alpha is 0.
std::optional<QColor> bgbHex(QStringView rest)
{
    if (rest.size() == 8) {
        // #RRGGBBAA: alpha last.
        const std::optional<quint32> rgba = bgbHexLow32(rest);
        if (!rgba)
            return std::nullopt;
        return QColor::fromRgba(qRgba(static_cast<int>((*rgba >> 24) & 0xFF), static_cast<int>((*rgba >> 16) & 0xFF),
                                      static_cast<int>((*rgba >> 8) & 0xFF), static_cast<int>(*rgba & 0xFF)));
    }
    QString digits = rest.toString();
    // Doubling has to come before the six-digit test, so that the short form also gets its opaque
    // alpha.
    if (digits.size() == 3) {
        QString doubled;
        for (const QChar c : digits)
            doubled += QString(2, c);
        digits = doubled;
    }
    if (digits.size() == 6)
        digits.prepend(u"FF"_s);
    const std::optional<quint32> argb = bgbHexLow32(digits);
    if (!argb)
        return std::nullopt;
    return QColor::fromRgba(*argb);
}

// The word before the parenthesis is not looked at: a fourth part sets the alpha whether the text
// says rgb or rgba, and parts after it are ignored. "rgba(300, 0, 0, 0.5)" gives red 255 and alpha
// round(127.5) = 128.
std::optional<QColor> bgbRgb(QStringView text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close < 0 || open > close)
        return std::nullopt;
    const QList<QStringView> parts = text.mid(open + 1, close - open - 1).split(u',');
    if (parts.size() <= 2)
        return std::nullopt;
    int channels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        // toInt refuses "12.5" and "50%", and one refused channel rejects the whole colour. An
        // unreadable alpha below merely leaves 1.0.
        const int channel = parts.at(i).trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        channels[i] = std::clamp(channel, 0, 255);
    }
    double alpha = 1.0;
    if (parts.size() > 3) {
        bool ok = false;
        const double a = parts.at(3).trimmed().toDouble(&ok);
        if (ok && std::isfinite(a))
            alpha = bgbClamp(a, 0.0, 1.0);
    }
    return QColor(channels[0], channels[1], channels[2], static_cast<int>(std::round(alpha * 255.0)));
}

} // namespace

// Both prefix tests are case-sensitive and colour names are not known here, so "red" comes out
// grey. buildRanges therefore passes step colours through the theme first.
QColor parseColor(const QString &text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    std::optional<QColor> color;
    if (trimmed.startsWith(u'#'))
        color = bgbHex(trimmed.mid(1));
    else if (trimmed.startsWith(u"rgb"))
        color = bgbRgb(trimmed);
    return color.value_or(QColor::fromRgba(unreadableColor));
}

double clampToAxis(double value, double min, double max)
{
    // Written as !(min < max) so that a NaN bound also returns here; std::clamp below needs
    // ordered bounds.
    if (!std::isfinite(value) || !(min < max))
        return min;
    return std::clamp(value, min, max);
}

// A step without a value keeps none, and buildRanges then starts it at min. On an axis from 20 to
// 70, a step at 80 percent lands on 20 + 0.8 * 50 = 60.
BarAxis axisOf(const FieldConfigDefaults &config)
{
    BarAxis axis;
    axis.min = config.min.value_or(0.0);
    axis.max = config.max.value_or(100.0);
    if (config.thresholds) {
        axis.steps = config.thresholds->steps;
        // Percentage steps stand on the axis, as the bar's own colour does.
        if (config.thresholds->mode == ThresholdsMode::percentage) {
            for (ThresholdStep &step : axis.steps) {
                if (step.value)
                    step.value = axis.min + *step.value / 100.0 * (axis.max - axis.min);
            }
        }
    }
    return axis;
}

// Each band runs from its step to the next one, the last to max, with both ends clamped to the
// axis. With steps at none, 60 and 80 on 0..100 and the number 72, the bands are 0..60, 60..80 and
// 80..100, and the middle one is active. If the first step lies above min, the stretch below it
// has no band.
QList<BarRange> buildRanges(const QList<ThresholdStep> &steps, double numeric, double inactiveAlpha, double max,
                            double min, const KorvoGrafanaTheme &theme)
{
    QList<BarRange> ranges;
    if (steps.isEmpty() || min > max)
        return ranges;
    QList<ThresholdStep> sorted = steps;
    // A step without a value sorts before all numbers. The sort is stable, so among steps of equal
    // value the one configured last keeps the band; the earlier ones get zero length and are
    // dropped.
    const auto keyOf = [](const ThresholdStep &s) { return s.value.value_or(-std::numeric_limits<double>::infinity()); };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](const ThresholdStep &a, const ThresholdStep &b) { return keyOf(a) < keyOf(b); });
    const bool finite = std::isfinite(numeric);
    // A number off the axis marks the band at the nearer end: 130 on 0..100 counts as 100. The max
    // > min test comes first, and for min == max no band survives the length check below.
    const double marked = finite && max > min ? std::clamp(numeric, min, max) : min;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const double start = std::clamp(sorted.at(i).value.value_or(min), min, max);
        const double end =
            i + 1 < sorted.size() ? std::clamp(sorted.at(i + 1).value.value_or(min), min, max) : max;
        if (!(start < end))
            continue;
        // Bands are half-open, so a number on a boundary belongs to the upper band: 80 marks
        // 80..100, not 60..80. The last clause closes the band that ends at max, otherwise a
        // number at max would mark none.
        const bool active = finite && start <= marked && (marked < end || (marked == end && end >= max));
        QColor color = parseColor(theme.getColorByName(sorted.at(i).color));
        color.setAlphaF(static_cast<float>(active ? 1.0 : inactiveAlpha));
        ranges.append(BarRange{start, end, color, active});
    }
    return ranges;
}

// Steps at none, 0, 60, 60 and 80 on 0..100 give 60 and 80: the axis ends get no marker, and
// duplicates are found by exact comparison.
QList<double> boundaries(const QList<ThresholdStep> &steps, double max, double min)
{
    QList<double> values;
    for (const ThresholdStep &step : steps) {
        if (step.value && min < *step.value && *step.value < max && !values.contains(*step.value))
            values.append(*step.value);
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Only an absent or empty colour falls back to the text colour; a text that parseColor cannot read
// gives its grey.
QColor resolveColor(const DisplayValue &value, const QColor &primaryText)
{
    if (value.color && !value.color->isEmpty())
        return parseColor(*value.color);
    return primaryText;
}

// titleAbove, titleLeft and a bounded horizontal standalone bar return from their own case.
// titleBelow and the remaining standalone bars fall through to the column at the end. `columns`
// matters only to titleLeft, and `orientation` only to standalone.
BarGeometry barGeometry(BarAnatomy anatomy, BarOrientation orientation, bool hasTitle, double width,
                        std::optional<double> height, const RowColumns &columns, const BarMetrics &metrics)
{
    const double w = std::max(0.0, width);
    const double line = metrics.titleLineHeight;
    const double valueLine = metrics.valueLineHeight;
    BarGeometry g;
    switch (anatomy) {
    case BarAnatomy::titleAbove: {
        double gap = barPadding;
        double gaugeHeight = gaugeBoxHeight;
        double header = std::max(hasTitle ? line : 0.0, valueLine);
        if (height) {
            // When height runs short the gap shrinks first, then the header, and the gauge last.
            // With an 18 px title line, a height of 50 leaves a gap of 10 and a header of 18; a
            // height of 30 leaves no gap and a header of 8, with the gauge still at 22.
            gap = bgbClamp(barPadding, 0, std::max(0.0, *height - line - gaugeBoxHeight));
            gaugeHeight = bgbClamp(*height - gap, 0, gaugeBoxHeight);
            header = std::max(0.0, *height - gap - gaugeHeight);
        }
        if (hasTitle) {
            const double half = std::max(0.0, (w - 8) / 2);
            g.titleBox = QRectF(0, 0, half, header);
            g.valueBox = QRectF(w - half, 0, half, header);
        } else {
            g.valueBox = QRectF(0, 0, w, header);
        }
        g.gaugeBox = QRectF(0, header + gap, w, gaugeHeight);
        g.height = header + gap + gaugeHeight;
        return g;
    }
    case BarAnatomy::titleLeft: {
        const double rowHeight = height.value_or(std::max({gaugeBoxHeight, valueLine, hasTitle ? line : 0.0}));
        double x = 0;
        if (hasTitle) {
            g.titleBox = QRectF(0, 0, columns.titleWidth, rowHeight);
            x = columns.titleWidth + 8;
        }
        // The value column sits at the right edge but does not start before the title column ends.
        // For a width of 300, a title of 80 and a value of 50, the gauge spans 88..242. In a row
        // too narrow for all three the gauge width falls to 0.
        const double valueX = std::max(x, w - columns.valueWidth);
        g.valueBox = QRectF(valueX, 0, columns.valueWidth, rowHeight);
        const double gaugeHeight = std::min(gaugeBoxHeight, rowHeight);
        g.gaugeBox = QRectF(x, (rowHeight - gaugeHeight) / 2, std::max(0.0, valueX - 8 - x), gaugeHeight);
        g.height = rowHeight;
        return g;
    }
    case BarAnatomy::standalone:
        if (orientation == BarOrientation::horizontal && height) {
            // The same gap goes above, between and below. At height 70 with an 18 px line it is
            // (70 - 18 - 22) / 3 = 10, putting the value at 10..28 and the gauge at 38..60. This
            // branch places no title.
            const double v = bgbClamp(barPadding, 0, std::max(0.0, (*height - line - gaugeBoxHeight) / 3));
            const double gaugeHeight = bgbClamp(*height - 3 * v, 0, gaugeBoxHeight);
            const double inner = std::max(0.0, w - 2 * barPadding);
            g.valueBox = QRectF(barPadding, v, inner, std::max(0.0, *height - 3 * v - gaugeHeight));
            g.gaugeBox = QRectF(barPadding, *height - v - gaugeHeight, inner, gaugeHeight);
            g.height = *height;
            return g;
        }
        break;
    case BarAnatomy::titleBelow:
        break;
    }
    // A column: value, 12 px, the gauge, then a 4 px gap and the title centred.
    const double inset = anatomy == BarAnatomy::standalone ? barPadding : 0.0;
    const double inner = std::max(0.0, w - 2 * inset);
    const double titlePart = hasTitle ? 4 + line : 0.0;
    double valueHeight = valueLine;
    if (height)
        valueHeight = std::min(valueLine, std::max(0.0, *height - 2 * inset - titlePart));
    g.valueBox = QRectF(inset, inset, inner, valueHeight);
    const double gaugeTop = inset + valueHeight + barPadding;
    // A bounded column gives the gauge all that is left, without the 22 px limit of the other
    // anatomies. A titleBelow bar 200 high with lines of 29 and 18 has its gauge at 41..178 and
    // its title at 182..200.
    const double gaugeHeight =
        height ? std::max(0.0, *height - inset - titlePart - gaugeTop) : gaugeBoxHeight;
    g.gaugeBox = QRectF(inset, gaugeTop, inner, gaugeHeight);
    if (hasTitle) {
        g.titleBox = QRectF(inset, gaugeTop + gaugeHeight + 4, inner, line);
        g.titleCentred = true;
    }
    g.height = height.value_or(gaugeTop + gaugeHeight + titlePart + inset);
    return g;
}

// Takes the tighter of the two ratios: 80 x 20 into 40 x 15 gives min(0.5, 0.75) = 0.5. A text
// side of 0 is skipped, which avoids dividing by zero; a box side of 0 gives scale 0.
double fitScale(double textWidth, double textHeight, double boxWidth, double boxHeight)
{
    double scale = 1.0;
    if (textWidth > 0)
        scale = std::min(scale, std::max(0.0, boxWidth) / textWidth);
    if (textHeight > 0)
        scale = std::min(scale, std::max(0.0, boxHeight) / textHeight);
    return scale;
}

QString valueText(const DisplayValue &value)
{
    return formattedValueToString(value);
}

// Lays out every text on each call, so the cost of rowColumns grows with the number of bars.
double widestText(const QStringList &texts, const QFont &font)
{
    double widest = 0;
    for (const QString &text : texts) {
        ds::PaintedTextPainter painter(text, font, 1);
        painter.layout();
        widest = std::max(widest, painter.width());
    }
    return widest;
}

// The 16 px are the two 8 px gaps that barGeometry leaves in a titled row, 8 the single one in an
// untitled row. Titles get at most 40 percent of the rest, and the value cap holds back 24 px for
// the gauge. At width 300 the caps are 113.6 and then 146.4, leaving exactly 24.
RowColumns rowColumns(const QList<BarValue> &values, const QFont &titleFont, const QFont &valueFont, double width)
{
    QStringList titles;
    QStringList texts;
    for (const BarValue &value : values) {
        if (value.title)
            titles.append(*value.title);
        texts.append(valueText(value.value));
    }
    const bool titled = !titles.isEmpty();
    const double gaps = titled ? 16 : 8;
    const double titleCap = titled ? std::max(0.0, (width - gaps) * 0.4) : 0.0;
    RowColumns columns;
    columns.titleWidth = titled ? std::min(titleCap, widestText(titles, titleFont)) : 0.0;
    const double valueCap = std::max(0.0, width - columns.titleWidth - gaps - 24);
    columns.valueWidth = std::min(valueCap, widestText(texts, valueFont));
    return columns;
}

// Solves count * r + (count - 1) * gap + 2 * barPadding = height for r. At scale 1 with a gap of
// 10 and height 200, three bars get 52 each and titles above; six would get 21, below the minimum
// of 22, so the list scrolls with titles at the left.
HorizontalListLayout horizontalListLayout(int count, std::optional<double> height, double gap, double typeScale)
{
    HorizontalListLayout layout;
    layout.minimumRowHeight = std::max(22.0, 18.0 * typeScale);
    // Returns the default titleAbove with row height 0; a count below 1 must not reach the
    // division.
    if (!height || count < 1)
        return layout;
    const double titleAboveHeight = std::max(40.0, 18.0 * typeScale + 22.0);
    const double r = (*height - 2 * barPadding + gap) / count - gap;
    layout.scrolling = r < layout.minimumRowHeight;
    layout.anatomy = r >= titleAboveHeight ? BarAnatomy::titleAbove : BarAnatomy::titleLeft;
    layout.rowHeight = layout.scrolling ? layout.minimumRowHeight : r;
    return layout;
}

// With a gap of 10, a minimum of 44 and width 300, four columns get 61.5 each; eight would get
// 25.75, so they take 44 and scroll. A count below 1 is treated as one column.
VerticalListLayout verticalListLayout(int count, double width, double gap, double minTarget)
{
    VerticalListLayout layout;
    const int n = std::max(1, count);
    layout.columnWidth = (width - 2 * barPadding + gap) / n - gap;
    if (std::isfinite(width) && layout.columnWidth < minTarget) {
        layout.scrolling = true;
        layout.columnWidth = minTarget;
    }
    return layout;
}

} // namespace korvo::bargauge
