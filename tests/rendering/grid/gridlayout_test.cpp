/*
 * Checks GridLayout::synchronize, which fits items to the 24-column grid and closes vertical gaps,
 * in three ways: a table of small layouts, 400 random layouts compared with
 * gridReferenceSynchronize, and extreme inputs. The reference corrects the bounds, sorts the items
 * by row and column, lifts each as far as the ones already placed allow, and returns them in input
 * order. In the reference and in gridNoneOverlap two items with the same key do not count as
 * colliding.
 */
#include "grafana_compat/grid/gridlayout.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

QString gridText(const QList<GridItem> &items)
{
    QStringList parts;
    for (const GridItem &item : items)
        parts.append(item.toString());
    return parts.join(u"; "_s);
}

// The compaction written out as plainly as possible: rows walked one at a
// time, collisions resolved by recursion. Only for layouts with distinct keys.
QList<GridItem> gridReferenceSynchronize(QList<GridItem> cells)
{
    for (GridItem &c : cells) {
        // The right edge is corrected first, which can push x below 0 for an item wider than the
        // grid: x -2 with width 30 becomes -6, and the next check then sets x 0 and width 24. An
        // item that starts left of the grid also gets the full width, whatever its own was.
        if (c.x + c.w > 24)
            c.x = 24 - c.w;
        if (c.x < 0) {
            c.x = 0;
            c.w = 24;
        }
    }
    const auto collide = [](const GridItem &a, const GridItem &b) {
        // Strict comparisons let items touch: one of height 2 at row 0 does not collide with one
        // starting at row 2.
        return a.i != b.i && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // Holds input positions in sorted order, so each placed item can be written back to its input
    // slot.
    QList<qsizetype> order;
    for (qsizetype n = 0; n < cells.size(); ++n)
        order.append(n);
    std::stable_sort(order.begin(), order.end(), [&cells](qsizetype a, qsizetype b) {
        return cells[a].y != cells[b].y ? cells[a].y < cells[b].y : cells[a].x < cells[b].x;
    });
    QList<GridItem> sorted;
    for (const qsizetype n : order)
        sorted.append(cells[n]);

    // Moves item to row moveTo, but first pushes down the later items it would hit. The search for
    // its own entry goes by key and has no end check, so the key must be in sorted. Entries of
    // sorted are changed in place, which is how a push reaches items that are placed later.
    std::function<void(GridItem &, int)> resolve = [&](GridItem &item, int moveTo) {
        // This shift by one row is temporary and serves the collision test; the last statement
        // sets the real row.
        item.y += 1;
        qsizetype k = 0;
        while (sorted[k].i != item.i)
            ++k;
        for (qsizetype j = k + 1; j < sorted.size(); ++j) {
            GridItem &o = sorted[j];
            if (item.y + item.h < o.y)
                break;
            // The pushed item goes to the row just below this one's new place.
            if (o.i != item.i && collide(item, o))
                resolve(o, moveTo + item.h);
        }
        item.y = moveTo;
    };

    QList<GridItem> placed;
    QList<GridItem> result(cells.size());
    for (qsizetype p = 0; p < sorted.size(); ++p) {
        GridItem l = sorted[p];
        int bottom = 0;
        for (const GridItem &c : placed)
            bottom = std::max(bottom, c.y + c.h);
        // No placed item reaches below bottom, so starting there saves walking through empty rows.
        l.y = std::min(bottom, l.y);
        const auto firstCollision = [&]() -> const GridItem * {
            for (const GridItem &c : placed) {
                if (collide(l, c))
                    return &c;
            }
            return nullptr;
        };
        // The item rises to row 0 or until it overlaps a placed one; the loop after it then moves
        // it to that one's lower edge. Under a 4-row item at the top, an item from row 10 starts
        // at 4, rises to 3, collides and returns to 4.
        while (l.y > 0 && !firstCollision())
            --l.y;
        while (const GridItem *c = firstCollision())
            resolve(l, c->y + c->h);
        l.y = std::max(l.y, 0);
        l.x = std::max(l.x, 0);
        placed.append(l);
        result[order[p]] = l;
    }
    return result;
}

// Whether no two items with different keys share a grid cell.
bool gridNoneOverlap(const QList<GridItem> &items)
{
    for (qsizetype a = 0; a < items.size(); ++a) {
        for (qsizetype b = a + 1; b < items.size(); ++b) {
            const GridItem &p = items[a];
            const GridItem &q = items[b];
            if (p.i != q.i && p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h)
                return false;
        }
    }
    return true;
}

TEST(GridLayoutTest, CorrectsBoundsAndCompacts)
{
    // In the pushing case item 2 moves to row 2 and ends at row 5, so item 3 moves from row 3 to
    // row 5.
    const struct {
        const char *name;
        QList<GridItem> given;
        QList<GridItem> expected;
    } cases[] = {
        {"past the right edge", {{u"1"_s, 20, 0, 8, 2}}, {{u"1"_s, 16, 0, 8, 2}}},
        {"wider than the grid", {{u"1"_s, -2, 0, 30, 2}}, {{u"1"_s, 0, 0, 24, 2}}},
        {"left of the grid", {{u"1"_s, -3, 0, 6, 2}}, {{u"1"_s, 0, 0, 24, 2}}},
        {"a single item rises", {{u"1"_s, 0, 5, 6, 3}}, {{u"1"_s, 0, 0, 6, 3}}},
        {"gaps close, a neighbour rises",
         {{u"1"_s, 0, 0, 12, 4}, {u"2"_s, 0, 10, 12, 4}, {u"3"_s, 12, 7, 12, 2}},
         {{u"1"_s, 0, 0, 12, 4}, {u"2"_s, 0, 4, 12, 4}, {u"3"_s, 12, 0, 12, 2}}},
        {"same place keeps input order",
         {{u"1"_s, 0, 0, 12, 2}, {u"2"_s, 0, 0, 12, 2}},
         {{u"1"_s, 0, 0, 12, 2}, {u"2"_s, 0, 2, 12, 2}}},
        {"full width, then half width",
         {{u"1"_s, 0, 0, 24, 2}, {u"2"_s, 0, 0, 12, 3}},
         {{u"1"_s, 0, 0, 24, 2}, {u"2"_s, 0, 2, 12, 3}}},
        {"a pushed item pushes the one below it",
         {{u"1"_s, 0, 0, 24, 2}, {u"2"_s, 0, 0, 12, 3}, {u"3"_s, 0, 3, 12, 2}},
         {{u"1"_s, 0, 0, 24, 2}, {u"2"_s, 0, 2, 12, 3}, {u"3"_s, 0, 5, 12, 2}}},
        {"same key overlaps",
         {{u"1"_s, 0, 0, 12, 2}, {u"1"_s, 0, 0, 12, 2}},
         {{u"1"_s, 0, 0, 12, 2}, {u"1"_s, 0, 0, 12, 2}}},
        {"input order kept",
         {{u"c"_s, 0, 8, 24, 2}, {u"a"_s, 0, 0, 24, 2}, {u"b"_s, 12, 3, 12, 1}},
         {{u"c"_s, 0, 3, 24, 2}, {u"a"_s, 0, 0, 24, 2}, {u"b"_s, 12, 2, 12, 1}}},
        // A stored layout that repeats a panel id: its copies push each other
        // down like any two items, and the compaction ends.
        {"repeated key among others",
         {{u"a"_s, 0, 0, 24, 2}, {u"b"_s, 0, 0, 24, 2}, {u"a"_s, 0, 0, 24, 2}},
         {{u"a"_s, 0, 0, 24, 2}, {u"b"_s, 0, 2, 24, 2}, {u"a"_s, 0, 4, 24, 2}}},
        {"empty", {}, {}},
    };
    for (const auto &c : cases) {
        const QList<GridItem> result = GridLayout::synchronize(c.given);
        EXPECT_EQ(result, c.expected) << c.name << ": " << qPrintable(gridText(result));
    }
}

TEST(GridLayoutTest, MatchesAPlainRowByRowCompaction)
{
    QRandomGenerator random(20261215);
    for (int round = 0; round < 400; ++round) {
        QList<GridItem> items;
        const int count = random.bounded(1, 30);
        for (int n = 0; n < count; ++n) {
            // x from -3 to 26 and widths from 1 to 29 reach both bounds corrections. Braces fix
            // the order of the random draws, and the running number keeps the keys distinct, as
            // the reference requires.
            items.append(GridItem{QString::number(n), random.bounded(-3, 27), random.bounded(0, 40),
                                  random.bounded(1, 30), random.bounded(1, 9)});
        }
        const QList<GridItem> result = GridLayout::synchronize(items);
        ASSERT_EQ(result, gridReferenceSynchronize(items)) << "given " << qPrintable(gridText(items));
        EXPECT_TRUE(gridNoneOverlap(result)) << qPrintable(gridText(result));
    }
}

TEST(GridLayoutTest, PathologicalLayoutsEnd)
{
    // Every panel stored at the same place: each is pushed below all before.
    QList<GridItem> stacked;
    for (int n = 0; n < 200; ++n)
        stacked.append(GridItem{QString::number(n), 0, 0, 24, 1});
    const QList<GridItem> rows = GridLayout::synchronize(stacked);
    ASSERT_EQ(rows.size(), 200);
    for (int n = 0; n < 200; ++n)
        EXPECT_EQ(rows[n], (GridItem{QString::number(n), 0, n, 24, 1}));

    // Many copies of a few ids at one place.
    QList<GridItem> repeated;
    for (int n = 0; n < 300; ++n)
        repeated.append(GridItem{QString::number(n % 3), 0, 0, 24, 3});
    const QList<GridItem> spread = GridLayout::synchronize(repeated);
    ASSERT_EQ(spread.size(), 300);
    EXPECT_TRUE(gridNoneOverlap(spread));

    // Rows far down and heights far beyond any screen, near the int limit.
    const QList<GridItem> tall = GridLayout::synchronize({
        {u"1"_s, 0, 0, 12, 2'000'000'000},
        {u"2"_s, 12, 2'000'000'000, 12, 1},
        {u"3"_s, 0, 2'100'000'000, 24, 2'000'000'000},
    });
    EXPECT_EQ(tall[1], (GridItem{u"2"_s, 12, 0, 12, 1}));
    // Row plus height is 4,000,000,000 here, more than a 32-bit int holds, although each field
    // fits.
    EXPECT_EQ(tall[2], (GridItem{u"3"_s, 0, 2'000'000'000, 24, 2'000'000'000}));
}

TEST(GridLayoutTest, ValueSemantics)
{
    const GridItem a{u"7"_s, 1, 2, 3, 4};
    EXPECT_EQ(a.toString(), u"GridItem(i: 7, x: 1, y: 2, w: 3, h: 4)"_s);
    EXPECT_EQ(a, (GridItem{u"7"_s, 1, 2, 3, 4}));
    EXPECT_EQ(qHash(a), qHash(GridItem{u"7"_s, 1, 2, 3, 4}));
    // Each of these differs from a in exactly one field.
    for (const GridItem &other : {GridItem{u"8"_s, 1, 2, 3, 4}, GridItem{u"7"_s, 0, 2, 3, 4},
                                  GridItem{u"7"_s, 1, 0, 3, 4}, GridItem{u"7"_s, 1, 2, 0, 4},
                                  GridItem{u"7"_s, 1, 2, 3, 0}}) {
        EXPECT_NE(a, other);
        EXPECT_NE(qHash(a), qHash(other)) << qPrintable(other.toString());
    }
}

} // namespace
} // namespace korvo
