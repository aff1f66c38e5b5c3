/*
 * Checks the arithmetic that splits a table's width into one frozen column and the scrolling rest,
 * and the height its body takes when nothing bounds it. tableGridLayout() gets the configured
 * widths, the available width and a row count; the cases compare its frozen width, rest widths,
 * rest total and natural height with numbers worked out by hand.
 */
#include "rendering/panels/table/tablegridlayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvo {
namespace {

TEST(TableGridLayout, StretchesClampsOrKeepsWidths)
{
    // Infinity stands for a parent that sets no width, which leaves nothing to stretch towards.
    const double inf = std::numeric_limits<double>::infinity();
    // Widths 100, 120 and 80 add up to 300, so in 600 each is doubled to 200, 240 and 160. An
    // unset width counts as 140. Once the sum is not below the available width nothing stretches,
    // and the frozen column is held to 360 of 600, that is 60 percent, while the rest keep their
    // sizes and scroll. A single column escapes both rules.
    const struct {
        const char *name;
        QList<std::optional<double>> widths;
        double width;
        double frozen;
        QList<double> rest;
    } cases[] = {
        {"300 in 600 doubles", {100.0, 120.0, 80.0}, 600, 200, {240, 160}},
        {"defaults of 140 stretch", {std::nullopt, std::nullopt}, 560, 280, {280}},
        {"1000 in 600 clamps the frozen column", {500.0, 250.0, 250.0}, 600, 360, {250, 250}},
        {"a narrow frozen column is kept", {100.0, 450.0, 450.0}, 600, 100, {450, 450}},
        {"exactly full is not stretched", {300.0, 300.0}, 600, 300, {300}},
        {"one column keeps its width", {900.0}, 600, 900, {}},
        {"one narrow column is not stretched", {std::nullopt}, 600, 140, {}},
        {"unbounded keeps widths", {500.0, 250.0}, inf, 500, {250}},
        {"zero widths are not stretched", {0.0, 0.0}, 600, 0, {0}},
        {"negative frozen width clamps to zero", {-20.0, 900.0}, 600, 0, {900}},
    };
    for (const auto &c : cases) {
        const TableGridLayout layout = tableGridLayout(c.widths, c.width, 0);
        EXPECT_DOUBLE_EQ(layout.frozenWidth, c.frozen) << c.name;
        EXPECT_EQ(layout.restWidths, c.rest) << c.name;
        double total = 0;
        // The expected total is summed from the expected widths, so a new case needs no extra
        // figure.
        for (double w : c.rest)
            total += w;
        EXPECT_DOUBLE_EQ(layout.restTotal, total) << c.name;
        EXPECT_EQ(layout.hasRest(), !c.rest.isEmpty()) << c.name;
    }
    // Without columns the height still follows the rows: 5 times 36 is 180.
    const TableGridLayout none = tableGridLayout({}, 600, 5);
    EXPECT_FALSE(none.hasRest());
    EXPECT_DOUBLE_EQ(none.frozenWidth, 0);
    EXPECT_DOUBLE_EQ(none.naturalBodyHeight, 180);
}

TEST(TableGridLayout, UnboundedBodyShowsAtMostTenRows)
{
    // Rows are 36 high and at most ten count: 25 rows give 360, while 3 rows give 108.
    EXPECT_DOUBLE_EQ(tableGridLayout({100.0}, 600, 25).naturalBodyHeight, 360);
    EXPECT_DOUBLE_EQ(tableGridLayout({100.0}, 600, 3).naturalBodyHeight, 108);
    EXPECT_DOUBLE_EQ(tableGridLayout({100.0}, 600, 0).naturalBodyHeight, 0);
}

} // namespace
} // namespace korvo
