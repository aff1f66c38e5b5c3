#include "grafana_compat/grid/gridlayout.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

int gridToInt(qint64 value)
{
    return static_cast<int>(
        std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

QString GridItem::toString() const
{
    return u"GridItem(i: %1, x: %2, y: %3, w: %4, h: %5)"_s.arg(i).arg(x).arg(y).arg(w).arg(h);
}

size_t qHash(const GridItem &item, size_t seed) noexcept
{
    return qHashMulti(seed, item.i, item.x, item.y, item.w, item.h);
}

QList<GridItem> GridLayout::synchronize(const QList<GridItem> &items)
{
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(items.size()));
    for (const GridItem &item : items)
        cells.push_back(Cell{item.i, item.x, item.y, item.w, item.h});
    _correctBounds(cells);
    const std::vector<Cell> compacted = _compact(cells);
    QList<GridItem> result;
    result.reserve(items.size());
    for (const Cell &c : compacted)
        result.append(GridItem{c.i, gridToInt(c.x), gridToInt(c.y), gridToInt(c.w), gridToInt(c.h)});
    return result;
}

void GridLayout::_correctBounds(std::vector<Cell> &cells)
{
    for (Cell &c : cells) {
        if (c.x + c.w > columns)
            c.x = columns - c.w;
        if (c.x < 0) {
            c.x = 0;
            c.w = columns;
        }
    }
}

std::vector<GridLayout::Cell> GridLayout::_compact(const std::vector<Cell> &cells)
{
    const std::vector<qsizetype> order = _sortByRowCol(cells);
    std::vector<Cell> sorted;
    sorted.reserve(cells.size());
    for (const qsizetype position : order)
        sorted.push_back(cells[static_cast<std::size_t>(position)]);

    std::vector<Cell> placed;
    placed.reserve(cells.size());
    std::vector<Cell> result(cells.size());
    for (std::size_t p = 0; p < sorted.size(); ++p) {
        // The original may have been pushed down by an earlier item.
        Cell l = sorted[p];
        _compactItem(placed, l, static_cast<qsizetype>(p), sorted);
        placed.push_back(l);
        result[static_cast<std::size_t>(order[p])] = l;
    }
    return result;
}

std::vector<qsizetype> GridLayout::_sortByRowCol(const std::vector<Cell> &cells)
{
    std::vector<qsizetype> order(cells.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&cells](qsizetype a, qsizetype b) {
        const Cell &ca = cells[static_cast<std::size_t>(a)];
        const Cell &cb = cells[static_cast<std::size_t>(b)];
        return ca.y != cb.y ? ca.y < cb.y : ca.x < cb.x;
    });
    return order;
}

qint64 GridLayout::_bottom(const std::vector<Cell> &cells)
{
    if (cells.empty())
        return 0;
    qint64 bottom = std::numeric_limits<qint64>::min();
    for (const Cell &c : cells)
        bottom = std::max(bottom, c.y + c.h);
    return bottom;
}

bool GridLayout::collides(const Cell &a, const Cell &b)
{
    // The rectangles first: they rule out most pairs more cheaply than the keys.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h && a.i != b.i;
}

void GridLayout::_compactItem(const std::vector<Cell> &placed, Cell &l, qsizetype position, std::vector<Cell> &sorted)
{
    l.y = std::min(_bottom(placed), l.y);

    // Moving up one row at a time while nothing collides stops at the
    // highest row at or above l.y that collides with a placed cell, or at
    // row 0. Found per placed cell instead, so that a tall stored layout
    // (rows in the millions) costs no more than a short one.
    if (l.y > 0) {
        qint64 stop = 0;
        for (const Cell &c : placed) {
            if (c.i == l.i || !(l.x < c.x + c.w && c.x < l.x + l.w))
                continue;
            // l at row r collides with c when c.y - l.h < r < c.y + c.h.
            const qint64 low = std::max<qint64>(0, c.y - l.h + 1);
            const qint64 high = std::min(l.y, c.y + c.h - 1);
            if (low <= high)
                stop = std::max(stop, high);
        }
        l.y = stop;
    }

    // Each turn moves l below a cell it collides with, so it ends.
    for (;;) {
        const auto c = std::find_if(placed.cbegin(), placed.cend(), [&l](const Cell &p) { return collides(l, p); });
        if (c == placed.cend())
            break;
        _resolveCompactionCollision(sorted, l, position, c->y + c->h);
    }

    l.y = std::max<qint64>(l.y, 0);
    l.x = std::max<qint64>(l.x, 0);
}

// Pushes `item` down to `moveTo` and, first, every later cell of `sorted` it
// would collide with one row lower, each to below where `item` goes, and so
// on down the chain. The chain only ever goes to later cells of `sorted`, so
// it is at most as deep as the layout is long; it runs on a stack of its own
// rather than the call stack, which a long stored layout could exhaust.
void GridLayout::_resolveCompactionCollision(std::vector<Cell> &sorted, Cell &item, qsizetype position, qint64 moveTo)
{
    struct Step {
        Cell *item;
        qint64 moveTo;
        qsizetype next; // the cell of sorted to look at next
    };
    const auto count = static_cast<qsizetype>(sorted.size());
    std::vector<Step> chain;
    item.y += 1;
    chain.push_back(Step{&item, moveTo, position + 1});
    while (!chain.empty()) {
        Step &step = chain.back();
        Cell *pushed = nullptr;
        while (step.next < count) {
            Cell &o = sorted[static_cast<std::size_t>(step.next)];
            // sorted is ordered by row: nothing further down can collide.
            if (step.item->y + step.item->h < o.y)
                break;
            ++step.next;
            // Cells with the item's key are passed over: collides() says no.
            if (collides(*step.item, o)) {
                pushed = &o;
                break;
            }
        }
        if (pushed) {
            const qint64 below = step.moveTo + step.item->h;
            const qsizetype after = step.next;
            pushed->y += 1;
            chain.push_back(Step{pushed, below, after}); // invalidates step
            continue;
        }
        step.item->y = step.moveTo;
        chain.pop_back();
    }
}

} // namespace korvo
