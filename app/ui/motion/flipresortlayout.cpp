/*
 * Works out where cells stand and how a new order is to be shown, on plain values and without
 * touching an item. place() cuts the keys into rows, takes the widths from flipResortCellWidths,
 * which makes the same cut, and stores one rectangle per key for rectOf and positions to read
 * until the next place(). flipResortChangeOf decides whether a new order may glide;
 * flipResortDeltas then turns the positions from before and after the new layout into starting
 * offsets.
 */
#include "ui/motion/flipresortlayout.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

int columnsOf(const FlipResortGrid &grid) { return std::max(1, grid.columns); }

// NaN and infinity count as 0, as do negative values; one such height would otherwise spread
// through y to every row below.
double finiteOrZero(double value) { return std::isfinite(value) ? std::max(0.0, value) : 0.0; }

// How many cells each row holds, in order.
QList<qsizetype> rowSizes(qsizetype count, const FlipResortGrid &grid)
{
    QList<qsizetype> sizes;
    // Seven cells in 3 columns give rows of 3, 3 and 1.
    if (grid.rowLengths.isEmpty()) {
        const int n = columnsOf(grid);
        for (qsizetype i = 0; i < count; i += n)
            sizes.append(std::min<qsizetype>(n, count - i));
        return sizes;
    }
    qsizetype left = count;
    for (const int length : grid.rowLengths) {
        if (left == 0)
            break;
        // Skipping these keeps every row non-empty. With rowLengths 2, 0, 3 and seven cells the
        // rows are 2, 3 and the remaining 2.
        if (length <= 0)
            continue;
        sizes.append(std::min<qsizetype>(length, left));
        left -= sizes.last();
    }
    if (left > 0)
        sizes.append(left);
    return sizes;
}

double flexOf(const FlipResortGrid &grid, qsizetype i)
{
    const double f = i < grid.flex.size() ? grid.flex.at(i) : 1.0;
    return std::isfinite(f) && f > 0 ? f : 1.0;
}

} // namespace

QList<double> flipResortCellWidths(qsizetype count, const FlipResortGrid &grid, double width)
{
    const int n = columnsOf(grid);
    const double w = finiteOrZero(width);
    QList<double> widths;
    widths.reserve(count);
    if (!grid.rowLengths.isEmpty()) {
        const double gap = finiteOrZero(grid.columnGap);
        qsizetype first = 0;
        for (const qsizetype size : rowSizes(count, grid)) {
            double sum = 0;
            for (qsizetype i = first; i < first + size; ++i)
                sum += flexOf(grid, i);
            // Width 320, gap 20 and factors 1 and 2 leave 300 to share: 100 and 200. The sum
            // cannot be 0, since flexOf gives a positive factor and no row is empty.
            const double free = std::max(0.0, w - (size - 1) * gap);
            for (qsizetype i = first; i < first + size; ++i)
                widths.append(free * flexOf(grid, i) / sum);
            first += size;
        }
        return widths;
    }
    if (n == 1) {
        widths.fill(w, count);
        return widths;
    }
    const double gap = finiteOrZero(grid.columnGap);
    const double cell = std::max(0.0, (w - (n - 1) * gap) / n);
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype column = i % n;
        // The last cell runs to the right edge. Width 100, gap 5 and 3 columns make cells of 30; a
        // fourth cell, alone in its row, starts at 0 and gets all 100.
        const bool lastOfRow = column == n - 1 || i == count - 1;
        const double x = column * (cell + gap);
        widths.append(lastOfRow ? std::max(0.0, w - x) : cell);
    }
    return widths;
}

void FlipResortLayout::place(const QStringList &keys, const QList<double> &heights, const FlipResortGrid &grid,
                             double width)
{
    m_keys = keys;
    m_rects.clear();
    m_height = 0;
    const bool flexRows = !grid.rowLengths.isEmpty();
    const double columnGap = columnsOf(grid) == 1 && !flexRows ? 0.0 : finiteOrZero(grid.columnGap);
    const double rowGap = finiteOrZero(grid.rowGap);
    const QList<double> widths = flipResortCellWidths(keys.size(), grid, width);
    double y = 0;
    qsizetype first = 0;
    for (const qsizetype size : rowSizes(keys.size(), grid)) {
        // The gap goes before each row but the first, so the height ends at the last row's bottom
        // edge.
        if (first > 0)
            y += rowGap;
        double x = 0;
        double rowHeight = 0;
        for (qsizetype i = first; i < first + size; ++i) {
            const double h = i < heights.size() ? finiteOrZero(heights.at(i)) : 0.0;
            // A repeated key would overwrite the earlier rectangle, which is why keys must be
            // unique.
            m_rects.insert(keys.at(i), QRectF(x, y, widths.at(i), h));
            x += widths.at(i) + columnGap;
            rowHeight = std::max(rowHeight, h);
        }
        // This needs a second pass, as the row's height is known only once all its cells are
        // measured.
        if (grid.equalRowHeights) {
            for (qsizetype i = first; i < first + size; ++i)
                m_rects[keys.at(i)].setHeight(rowHeight);
        }
        y += rowHeight;
        first += size;
    }
    m_height = y;
}

std::optional<QRectF> FlipResortLayout::rectOf(const QString &key) const
{
    const auto it = m_rects.constFind(key);
    if (it == m_rects.constEnd())
        return std::nullopt;
    return *it;
}

QHash<QString, QPointF> FlipResortLayout::positions() const
{
    QHash<QString, QPointF> out;
    out.reserve(m_rects.size());
    for (auto it = m_rects.cbegin(); it != m_rects.cend(); ++it)
        out.insert(it.key(), it->topLeft());
    return out;
}

FlipResortChange flipResortChangeOf(const std::optional<QStringList> &before, const std::optional<QStringList> &after,
                                    bool animationsDisabled)
{
    if (before && after && *before == *after)
        return FlipResortChange::keep;
    // Two missing orders also end here and not in keep: without keys there is no telling whether
    // the entries are the same.
    if (!before || !after || animationsDisabled)
        return FlipResortChange::jump;
    // Sorted copies compare the keys regardless of order: a, b, c against c, a, b slides, while a,
    // b against a, b, c jumps.
    QStringList a = *before;
    QStringList b = *after;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b ? FlipResortChange::slide : FlipResortChange::jump;
}

QHash<QString, QPointF> flipResortDeltas(const QHash<QString, QPointF> &before, const QHash<QString, QPointF> &after,
                                         const QStringList &order)
{
    QHash<QString, QPointF> deltas;
    for (const QString &key : order) {
        const auto from = before.constFind(key);
        const auto to = after.constFind(key);
        if (from == before.constEnd() || to == after.constEnd() || *from == *to)
            continue;
        // Old minus new is the translation that shows the cell where it stood: moving from y 0 to
        // y 120 gives -120.
        deltas.insert(key, *from - *to);
    }
    return deltas;
}

} // namespace korvo
