/*
 * Turns measurements, colours, instants and samples into the small pieces that painting code puts
 * together. A text is measured once when it is built, so callers can place it by its stored width
 * and height before drawing it. The sample lookups form a chain: recorderHistoryCells moves the
 * cursor back by a track's shift, recorderNearestSample finds the closest reading,
 * recorderHistoryToleranceMs decides whether it is close enough, and recorderCursorValue formats
 * it. Nothing is kept between calls, though the drawing functions leave their pen and font set on
 * the painter they are given.
 */
#include "rendering/recorder/recorderpainthelpers.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {

// The width is the horizontal advance and the height is that of the font, so texts in the same
// style get the same height whatever their letters, and a row of them shares one baseline.
RecorderText RecorderText::of(const QString &text, const RecorderTextStyle &style)
{
    RecorderText t;
    t.text = text;
    t.font = style.font;
    t.color = style.color;
    const QFontMetricsF metrics(style.font);
    t.width = metrics.horizontalAdvance(text);
    t.height = metrics.height();
    t.ascent = metrics.ascent();
    return t;
}

void RecorderText::drawAt(QPainter &painter, QPointF topLeft) const
{
    if (text.isEmpty())
        return;
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes a baseline position, so the ascent moves the given top edge down to it.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + ascent), text);
}

void RecorderText::drawCentredLeft(QPainter &painter, QPointF anchor) const
{
    drawAt(painter, QPointF(anchor.x(), anchor.y() - height / 2));
}

void recorderDashLine(QPainter &painter, QPointF from, QPointF to, const QColor &color, std::span<const double> pattern,
                      double width)
{
    const QLineF line(from, to);
    const double length = line.length();
    if (length <= 0 || pattern.empty())
        return;
    double total = 0;
    for (const double part : pattern)
        total += std::max(0.0, part);
    // A pattern of zeros or negatives would never move `at` forward, and the loop below would not
    // end.
    if (total <= 0)
        return;
    const QPointF step = (to - from) / length;
    QVarLengthArray<QLineF, 128> dashes;
    double at = 0;
    std::size_t k = 0;
    while (at < length) {
        // The parity of k, not of the pattern index, tells dash from gap. With {2, 3} over a
        // length of 10 the dashes run 0 to 2 and 5 to 7, and the loop ends at 10. A negative part
        // counts as zero length but still takes its turn.
        const double part = std::max(0.0, pattern[k % pattern.size()]);
        const double end = std::min(length, at + part);
        if (k % 2 == 0 && end > at)
            dashes.append(QLineF(from + step * at, from + step * end));
        at += part;
        ++k;
    }
    QPen pen(color, width);
    // Flat caps end a dash exactly at its length; square or round ones would reach into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLines(dashes.constData(), int(dashes.size()));
}

QColor recorderWithOpacity(const QColor &color, double opacity)
{
    QColor c = color;
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

// Source-over blending on colours that are not premultiplied, hence the division by the resulting
// alpha. A top of alpha 0.16 over an opaque bottom weighs 0.16 to 0.84 and gives alpha 1, so a
// channel of 200 over 0 comes out near 32.
QColor recorderAlphaBlend(const QColor &top, const QColor &bottom)
{
    const double ta = top.alphaF();
    if (ta <= 0)
        return bottom;
    const double ba = bottom.alphaF() * (1 - ta);
    const double a = ta + ba;
    if (a <= 0)
        return QColor(0, 0, 0, 0);
    const auto mix = [&](double t, double b) { return int(std::lround((t * ta + b * ba) / a)); };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()), mix(top.blue(), bottom.blue()),
                  int(std::lround(a * 255)));
}

QColor recorderLerpColor(const QColor &a, const QColor &b, double t)
{
    // A t outside 0 to 1 extrapolates, and the clamp keeps the channel valid. From 100 to 200 at t
    // = 0.35 the result is 135.
    const auto mix = [&](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

// Unlike std::clamp, whose behaviour is undefined when the bounds are reversed, this accepts a
// range that has shrunk below nothing and settles on low.
double recorderClampSafe(double x, double low, double high)
{
    if (high < low || x < low)
        return low;
    if (x > high)
        return high;
    return x;
}

namespace {

QString recorderTwoDigits(int n) { return u"%1"_s.arg(n, 2, 10, QLatin1Char('0')); }

QString recorderHourMinute(const QDateTime &t)
{
    return recorderTwoDigits(t.time().hour()) + u':' + recorderTwoDigits(t.time().minute());
}

} // namespace

QString recorderAxisLabel(std::int64_t ms, double spanMs)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    const QDate d = t.date();
    // The limit of one day is inclusive while the two below are exclusive: a view of exactly 24
    // hours shows bare times, one of exactly 14 days already drops them.
    if (spanMs <= 86'400'000.0)
        return recorderHourMinute(t);
    const QString monthDay = QString::number(d.month()) + u'/' + QString::number(d.day());
    if (spanMs < 1'209'600'000.0)
        return monthDay + u' ' + recorderHourMinute(t);
    if (spanMs < 31'536'000'000.0)
        return monthDay;
    // In C++ the remainder of a negative year is negative; adding 100 and reducing again keeps it
    // within 0 to 99.
    const int year = ((d.year() % 100) + 100) % 100;
    return QString::number(d.month()) + u'/' + recorderTwoDigits(year);
}

QString recorderClockText(std::int64_t ms)
{
    const QTime t = QDateTime::fromMSecsSinceEpoch(ms).time();
    return recorderTwoDigits(t.hour()) + u':' + recorderTwoDigits(t.minute()) + u':' + recorderTwoDigits(t.second());
}

// The sign is dropped and fractions are cut, not rounded: 59,999 ms gives "59s". From an hour on
// the seconds are left out, and hours do not roll over into days, so 7,500,000 ms gives "2h 5m"
// and 25 hours give "25h 0m".
QString recorderDurationText(std::int64_t ms)
{
    const std::int64_t seconds = std::abs(ms) / 1000;
    const std::int64_t minutes = seconds / 60;
    const std::int64_t hours = minutes / 60;
    if (hours >= 1)
        return QString::number(hours) + u"h "_s + QString::number(minutes % 60) + u'm';
    if (minutes == 0)
        return QString::number(seconds) + u's';
    return QString::number(minutes) + u"m "_s + QString::number(seconds % 60) + u's';
}

QString recorderCursorValue(const RecorderSeries &pen, double value)
{
    return pen.formatValue(value, pen.decimals.value_or(1));
}

// Needs the points in ascending time order, as the binary search relies on it. From the split it
// looks outward both ways, past samples without a value, and compares the two it finds.
std::optional<RecorderPoint> recorderNearestSample(const RecorderSeries &pen, std::int64_t ms)
{
    const std::span<const RecorderPoint> points = pen.points.span();
    if (points.empty())
        return std::nullopt;
    const auto at = std::partition_point(points.begin(), points.end(),
                                         [ms](const RecorderPoint &p) { return p.timeMs < ms; });
    const auto pos = std::size_t(at - points.begin());
    std::optional<std::size_t> after;
    for (std::size_t i = pos; i < points.size(); ++i) {
        if (points[i].hasValue()) {
            after = i;
            break;
        }
    }
    std::optional<std::size_t> before;
    // The test comes before the decrement takes effect in the body, so the unsigned index stops at
    // 0 without wrapping round.
    for (std::size_t i = pos; i-- > 0;) {
        if (points[i].hasValue()) {
            before = i;
            break;
        }
    }
    // Among samples sharing that time, the first with a value.
    if (before) {
        // The backward search meets the last of several samples at one time, while the forward
        // search meets the first. Stepping back through the equal times makes both sides follow
        // the same rule.
        const std::int64_t t = points[*before].timeMs;
        for (std::size_t i = *before; i-- > 0 && points[i].timeMs == t;) {
            if (points[i].hasValue())
                before = i;
        }
    }
    if (!before && !after)
        return std::nullopt;
    if (!before)
        return points[*after];
    if (!after)
        return points[*before];
    const double dBefore = std::abs(double(ms) - double(points[*before].timeMs));
    const double dAfter = std::abs(double(points[*after].timeMs) - double(ms));
    // The strict comparison gives a tie to the earlier sample: for 1500 between readings at 1000
    // and 2000 the one at 1000 wins.
    return dAfter < dBefore ? points[*after] : points[*before];
}

double recorderHistoryToleranceMs(const RecorderSeries &pen)
{
    const RecorderPoints &points = pen.points;
    if (points.size() < 2 || points.front().timeMs >= points.back().timeMs)
        return 0;
    // N samples span N - 1 intervals, and samples without a value count too. 61 samples over
    // 60,000 ms are 1,000 ms apart on average, which gives a tolerance of 3,000 ms.
    const double spacing = double(points.back().timeMs - points.front().timeMs) / double(points.size() - 1);
    return 3 * spacing;
}

// The result has one cell per track in the order of `history`, so a track without a reading gets
// an empty cell instead of being skipped. Where labels repeat within a track, the first match is
// used.
QList<std::optional<QString>> recorderHistoryCells(std::int64_t cursorMs, const QList<RecorderHistoryTrack> &history,
                                                   const RecorderSeries &pen)
{
    QList<std::optional<QString>> cells;
    cells.reserve(history.size());
    for (const RecorderHistoryTrack &track : history) {
        const auto trackPen = std::find_if(track.series.cbegin(), track.series.cend(),
                                           [&](const RecorderSeries &s) { return s.label == pen.label; });
        if (trackPen == track.series.cend()) {
            cells.append(std::nullopt);
            continue;
        }
        const std::int64_t instant = cursorMs - std::int64_t(track.shift.count());
        const std::optional<RecorderPoint> sample = recorderNearestSample(*trackPen, instant);
        // The nearest sample may still lie far away, such as when the track ended long before the
        // instant. The tolerance comes from the track's own pen, since its sampling rate can
        // differ from that of `pen`. A tolerance of 0 accepts an exact match alone.
        if (!sample || !sample->hasValue()
            || std::abs(double(sample->timeMs) - double(instant)) > recorderHistoryToleranceMs(*trackPen)) {
            cells.append(std::nullopt);
            continue;
        }
        cells.append(recorderCursorValue(pen, sample->value));
    }
    return cells;
}

} // namespace korvo
