// FlipResort's geometry: cell widths and places for the stack and for rows of
// columns, what a new list of entries does to a slide, and the slide deltas.
#include "ui/motion/flipresortlayout.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Reads the rectangles back in the order of the layout's own keys. A key that has no rectangle
// yields one of -1s, which no case expects, so a lost cell fails at its own index instead of
// shifting the cells after it.
QList<QRectF> rectsOf(const FlipResortLayout &layout)
{
    QList<QRectF> rects;
    for (const QString &key : layout.keys())
        rects.append(layout.rectOf(key).value_or(QRectF(-1, -1, -1, -1)));
    return rects;
}

// Row lengths, when given, take the place of the column count: the cases with lengths {2, 1} pass
// one column and still expect two cells side by side in the first row.
FlipResortGrid grid(int columns, double columnGap, double rowGap, QList<int> rowLengths = {}, QList<double> flex = {},
                    bool equalRowHeights = false)
{
    return {columns, columnGap, rowGap, std::move(rowLengths), std::move(flex), equalRowHeights};
}

} // namespace

TEST(FlipResortLayoutTest, PlacesCellsStackedOrInRowsOfColumns)
{
    struct Case {
        const char *name;
        FlipResortGrid grid;
        double width;
        QList<double> heights;
        QList<QRectF> rects;
        double height;
    };
    // A cell's width is the row's width less its gaps, shared out. Three columns with gap 16 in
    // 1000 give (1000 - 32) / 3 = 322.67, so the second cell starts at 338.67. In a short last row
    // the last cell runs to the right edge: from 110 to 320 makes 210. By flex, 1200 - 12 = 1188
    // splits 500 : 600 into 540 and 648. The next row starts below the highest cell plus the row
    // gap, 140 + 12 = 152. Without a width the cells are 0 wide, but the gap still sets them
    // apart.
    const Case cases[] = {
        {"stack", grid(1, 16, 0), 300, {40, 60, 20}, {{0, 0, 300, 40}, {0, 40, 300, 60}, {0, 100, 300, 20}}, 120},
        {"stack ignores the column gap, keeps the row gap",
         grid(1, 16, 8),
         300,
         {40, 60},
         {{0, 0, 300, 40}, {0, 48, 300, 60}},
         108},
        // 4 cards in 3 columns: three in the first row, the fourth across the
        // whole second row; a row is as high as its highest cell.
        {"rows of three",
         grid(3, 16, 0),
         1000,
         {100, 140, 120, 80},
         {{0, 0, 322.6666666666667, 100},
          {338.6666666666667, 0, 322.6666666666667, 140},
          {677.3333333333334, 0, 322.66666666666663, 120},
          {0, 140, 1000, 80}},
         220},
        {"a short last row stretches its last cell",
         grid(3, 10, 4),
         320,
         {10, 10, 10, 10, 10},
         {{0, 0, 100, 10}, {110, 0, 100, 10}, {220, 0, 100, 10}, {0, 14, 100, 10}, {110, 14, 210, 10}},
         24},
        {"no width", grid(2, 16, 0), 0, {30, 30}, {{0, 0, 0, 30}, {16, 0, 0, 30}}, 30},
        {"width not a number", grid(1, 0, 0), std::numeric_limits<double>::quiet_NaN(), {30}, {{0, 0, 0, 30}}, 30},
        {"no cells", grid(2, 16, 0), 500, {}, {}, 0},
        {"columns below one stack", grid(0, 16, 0), 200, {30, 30}, {{0, 0, 200, 30}, {0, 30, 200, 30}}, 60},
        // Rows packed by width: 500 and 600 share 1200 less the gap as 500 : 600,
        // 700 stands alone in the second row.
        {"rows of given lengths by flex",
         grid(1, 12, 12, {2, 1}, {500, 600, 700}),
         1200,
         {100, 140, 80},
         {{0, 0, 540, 100}, {552, 0, 648, 140}, {0, 152, 1200, 80}},
         232},
        {"equal row heights",
         grid(1, 12, 12, {2, 1}, {500, 600, 700}, true),
         1200,
         {100, 140, 80},
         {{0, 0, 540, 140}, {552, 0, 648, 140}, {0, 152, 1200, 80}},
         232},
        // Cells past the lengths make one more row; a missing or bad factor counts 1.
        {"lengths short of the cells, factors missing",
         grid(1, 10, 0, {0, 1}, {-3}),
         100,
         {10, 20, 30},
         {{0, 0, 100, 10}, {0, 10, 45, 20}, {55, 10, 45, 30}},
         40},
    };
    // Each case gets a fresh layout, so nothing placed by an earlier case can carry over.
    for (const Case &c : cases) {
        QStringList keys;
        // One key per height: place() matches keys and heights by index, so both lists need the
        // same length.
        for (qsizetype i = 0; i < c.heights.size(); ++i)
            keys.append(u"k"_s + QString::number(i));
        FlipResortLayout layout;
        layout.place(keys, c.heights, c.grid, c.width);
        const QList<QRectF> rects = rectsOf(layout);
        // This has to end the test on a mismatch, because the loop below reads both lists by the
        // same index.
        ASSERT_EQ(rects.size(), c.rects.size()) << c.name;
        for (qsizetype i = 0; i < rects.size(); ++i) {
            // The thirds in the three-column case have no exact binary value, and their last
            // digits depend on the order of the sums, hence a tolerance instead of equality.
            EXPECT_NEAR(rects.at(i).x(), c.rects.at(i).x(), 1e-9) << c.name << " cell " << i;
            EXPECT_NEAR(rects.at(i).y(), c.rects.at(i).y(), 1e-9) << c.name << " cell " << i;
            EXPECT_NEAR(rects.at(i).width(), c.rects.at(i).width(), 1e-9) << c.name << " cell " << i;
            EXPECT_NEAR(rects.at(i).height(), c.rects.at(i).height(), 1e-9) << c.name << " cell " << i;
        }
        EXPECT_NEAR(layout.height(), c.height, 1e-9) << c.name;
    }
}

TEST(FlipResortLayoutTest, PositionsFollowTheKeysNotTheirFormerPlaces)
{
    FlipResortLayout layout;
    // The default grid is a plain stack without gaps, so c lies below a and b at 40 + 60 = 100.
    layout.place({u"a"_s, u"b"_s, u"c"_s}, {40, 60, 20}, {}, 100);
    EXPECT_EQ(layout.positions().value(u"c"_s), QPointF(0, 100));
    // The same layout is placed again with the heights moved along with their keys: c takes 0 to
    // 20, a 20 to 60, and b starts at 60.
    layout.place({u"c"_s, u"a"_s, u"b"_s}, {20, 40, 60}, {}, 100);
    EXPECT_EQ(layout.positions().value(u"c"_s), QPointF(0, 0));
    EXPECT_EQ(layout.positions().value(u"b"_s), QPointF(0, 60));
    EXPECT_FALSE(layout.rectOf(u"d"_s).has_value());
}

TEST(FlipResortLayoutTest, OnlyAReorderOfTheSameKeysSlides)
{
    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    const QStringList cab{u"C"_s, u"A"_s, u"B"_s};
    const QStringList abcd{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    const QStringList dcab{u"D"_s, u"C"_s, u"A"_s, u"B"_s};
    struct Case {
        const char *name;
        std::optional<QStringList> before, after;
        bool disabled;
        FlipResortChange change;
    };
    // An unchanged order is kept before animations are even considered. A slide needs the same
    // keys in another order with animations on; with them off that change jumps. Two missing
    // orders do not count as the same order, so they jump too.
    const Case cases[] = {
        {"same order", abc, abc, false, FlipResortChange::keep},
        {"same order, animations off", abc, abc, true, FlipResortChange::keep},
        {"re-order", abc, cab, false, FlipResortChange::slide},
        {"re-order, animations off", abc, cab, true, FlipResortChange::jump},
        {"a key added while re-ordering", abc, dcab, false, FlipResortChange::jump},
        {"a key removed", abcd, cab, false, FlipResortChange::jump},
        {"first build", std::nullopt, abc, false, FlipResortChange::jump},
        {"an entry without a key", abc, std::nullopt, false, FlipResortChange::jump},
        {"no order either side", std::nullopt, std::nullopt, false, FlipResortChange::jump},
        {"from empty", QStringList{}, abc, false, FlipResortChange::jump},
    };
    for (const Case &c : cases)
        EXPECT_EQ(flipResortChangeOf(c.before, c.after, c.disabled), c.change) << c.name;
}

TEST(FlipResortLayoutTest, DeltasPointFromTheNewPlaceBackToTheOld)
{
    const QHash<QString, QPointF> before{{u"A"_s, {0, 0}}, {u"B"_s, {0, 40}}, {u"C"_s, {100, 80}}};
    // B keeps (0, 40) and shares it with A, which no real stack would do; the deltas are taken key
    // by key, so the overlap does not matter.
    const QHash<QString, QPointF> after{{u"C"_s, {0, 0}}, {u"A"_s, {0, 40}}, {u"B"_s, {0, 40}}, {u"D"_s, {0, 90}}};
    // A delta is the old place less the new one: C gives (100, 80) - (0, 0), A gives (0, 0) - (0,
    // 40) = (0, -40). Added to the new place, it puts the cell back where it was.
    const QHash<QString, QPointF> deltas = flipResortDeltas(before, after, {u"C"_s, u"A"_s, u"B"_s, u"D"_s});
    // The size has to be checked, since value() returns (0, 0) for a missing key and could not
    // tell an absent delta from a zero one.
    EXPECT_EQ(deltas.size(), 2) << "B did not move; D has no place before";
    EXPECT_EQ(deltas.value(u"C"_s), QPointF(100, 80));
    EXPECT_EQ(deltas.value(u"A"_s), QPointF(0, -40));
}
