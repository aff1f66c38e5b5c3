/*
 * Turns a page width into the overview's columns, gutter, padding and cell widths, and words the
 * note on the trends. commandCenterLayoutFor() picks a row by width, horizontalFor() takes its
 * gutter from there, and contentWidthFor() subtracts that padding from both sides, so the three
 * agree for a given width. Nothing is kept between calls.
 */
#include "features/overview/ui/commandcenterlayout.h"

#include "ui/motion/flipresortlayout.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

struct TrendPreset {
    qint64 durationMs;
    const char16_t *shortLabel;
};

constexpr qint64 hourMs = 3600 * 1000;
// The 64-bit type matters: 365 days are 31,536,000,000 ms, beyond a 32-bit int.
constexpr qint64 dayMs = 24 * hourMs;

// The shell header's presets (1h … 1y): their lengths and short labels.
constexpr TrendPreset kPresets[] = {
    {hourMs, u"1h"},       {6 * hourMs, u"6h"},     {dayMs, u"24h"},
    {7 * dayMs, u"7d"},    {30 * dayMs, u"30d"},    {90 * dayMs, u"3mo"},
    {180 * dayMs, u"6mo"}, {270 * dayMs, u"9mo"},   {365 * dayMs, u"1y"},
};

} // namespace

CommandCenterLayout commandCenterLayoutFor(const ds::FernloSpacing &spacing, double width)
{
    CommandCenterLayout l;
    l.formFactor = ds::formFactorFor(width);
    if (!(width >= 600)) { // NaN counts as compact
        l.gutter = spacing.gutterCompact;
        l.groupColumns = 1;
        l.trendColumns = 0;
        l.skeletonHeroHeight = 236;
        return l;
    }
    l.skeletonHeroHeight = 152;
    // Upper bounds are exclusive: 1199 gives one trend column, 1200 gives two and 1900 four.
    if (width < 1200) {
        l.gutter = spacing.gutterMedium;
        l.groupColumns = 1;
        l.trendColumns = 1;
    } else if (width < 1900) {
        l.gutter = spacing.gutterLarge;
        l.groupColumns = 2;
        l.trendColumns = 2;
    } else {
        l.gutter = spacing.gutterLarge;
        l.groupColumns = 3;
        l.trendColumns = 4;
    }
    return l;
}

double horizontalFor(const ds::FernloSpacing &spacing, double width)
{
    const double gutter = commandCenterLayoutFor(spacing, width).gutter;
    // With a maximum of 2400, a width of 3000 gives (3000 - 2400) / 2 = 300 a side; at 1000 that
    // term is negative and the gutter wins.
    return std::max(gutter, (width - spacing.overviewMaxWidth) / 2);
}

double contentWidthFor(const ds::FernloSpacing &spacing, double width)
{
    // Clamped for widths below two gutters. A NaN width also ends as 0, since std::max keeps its
    // first argument when the comparison fails.
    return std::max(0.0, width - 2 * horizontalFor(spacing, width));
}

QMarginsF pagePadding(const ds::FernloSpacing &spacing, double horizontal, double bottom)
{
    return QMarginsF(horizontal, spacing.unit, horizontal, bottom);
}

QList<double> columnRows(qsizetype count, int columns, double width, double gap)
{
    FlipResortGrid grid;
    // A count of 0, as the compact layout has for trends, is treated as one column.
    grid.columns = std::max(1, columns);
    grid.columnGap = gap;
    return flipResortCellWidths(count, grid, width);
}

QString trendNoteFor(const TimeRange &range, int chartCount)
{
    const QString count = u"%1 time-series"_s.arg(chartCount);
    const qint64 length = range.durationMs();
    for (const TrendPreset &p : kPresets) {
        // The match is exact to the millisecond: 86,400,000 gives 24h, 86,400,001 just the count.
        if (p.durationMs == length)
            return QString::fromUtf16(p.shortLabel) + u" \u00B7 "_s + count;
    }
    return count;
}

} // namespace korvo
