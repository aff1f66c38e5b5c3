/*
 * Checks the arithmetic that gives a gauge its scale and picks the band its value lies in. Each
 * table row holds the input, the expected result and a name that is printed when the row fails.
 * The first test covers the range worked out from bands, marks and value; the second covers the
 * index of the band that holds the value.
 */
#include "design_system/components/instruments/bandmath.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvo::ds {
namespace {

constexpr double bandMathInf = std::numeric_limits<double>::infinity();
constexpr double bandMathNaN = std::numeric_limits<double>::quiet_NaN();

QList<GaugeBand> bandMathBands(std::initializer_list<std::pair<double, double>> ends)
{
    QList<GaugeBand> bands;
    for (const auto &[from, to] : ends)
        bands << GaugeBand{from, to, QColor(Qt::red)};
    return bands;
}

struct BandDomainCase {
    const char *name;
    QList<GaugeBand> bands;
    QList<double> marks;
    double value;
    BandDomain domain;
};

// The margin is a twentieth of the span on each side: bands from 0 to 100 give -5 to 105, and a
// lowest end of 40 with a value of 1000 spans 960, so 48 is added at each end. A single distinct
// number has no span and gets 1 on either side. With no finite number at all the result falls back
// to 0 to 1.
TEST(BandMath, DomainSpansTheFiniteEndsMarksAndValueWithAMargin)
{
    const QList<BandDomainCase> cases = {
        {"nothing finite", {}, {}, bandMathNaN, {0, 1}},
        {"nothing finite, infinite value", bandMathBands({{-bandMathInf, bandMathInf}}), {}, bandMathInf, {0, 1}},
        {"only the value", bandMathBands({{-bandMathInf, bandMathInf}}), {}, 50, {49, 51}},
        {"two bands", bandMathBands({{0, 50}, {50, 100}}), {}, 20, {-5, 105}},
        {"open ends do not stretch", bandMathBands({{-bandMathInf, 40}, {40, 80}, {80, bandMathInf}}), {}, 60,
         {38, 82}},
        {"value past an open end", bandMathBands({{-bandMathInf, 40}, {40, 80}, {80, bandMathInf}}), {}, 1000,
         {-8, 1048}},
        {"marks and value reach beyond", bandMathBands({{0, 10}}), {30}, 5, {-1.5, 31.5}},
        {"non-finite marks skipped", bandMathBands({{0, 10}}), {bandMathNaN, bandMathInf, -bandMathInf}, bandMathNaN,
         {-0.5, 10.5}},
        {"a NaN end skipped, its finite end kept", bandMathBands({{bandMathNaN, 10}}), {}, 5, {4.75, 10.25}},
        {"one distinct number", bandMathBands({{7, 7}}), {7}, 7, {6, 8}},
        {"unsorted, overlapping", bandMathBands({{60, 100}, {-20, 70}}), {}, bandMathNaN, {-26, 106}},
    };
    for (const BandDomainCase &c : cases) {
        const BandDomain domain = bandDomainOf(c.bands, c.marks, c.value);
        EXPECT_DOUBLE_EQ(domain.min, c.domain.min) << c.name;
        EXPECT_DOUBLE_EQ(domain.max, c.domain.max) << c.name;
        // Holds for the fallback and single-number rows too, so the span can serve as a divisor.
        EXPECT_GT(domain.max, domain.min) << c.name;
    }
}

struct ActiveBandCase {
    const char *name;
    QList<GaugeBand> bands;
    double value;
    std::optional<int> index;
};

// A band holds its lower end but not its upper one, except where that is the largest upper end in
// the list. In 0..50 and 50..100 the value 50 gives index 1, and 100 still gives 1. With 0..10 and
// 20..30 the value 10 finds nothing, because the top is 30.
TEST(BandMath, ActiveBandIsTheFirstHalfOpenBandHoldingTheValue)
{
    const auto two = bandMathBands({{0, 50}, {50, 100}});
    const auto open = bandMathBands({{-bandMathInf, 40}, {40, 80}, {80, bandMathInf}});
    const QList<ActiveBandCase> cases = {
        {"no bands", {}, 10, std::nullopt},
        {"NaN value", two, bandMathNaN, std::nullopt},
        {"infinite value", open, bandMathInf, std::nullopt},
        {"inside the lower band", two, 20, 0},
        {"lower end included", two, 0, 0},
        {"shared boundary belongs to the upper band", two, 50, 1},
        {"the top band holds its upper end", two, 100, 1},
        {"past the top", two, 100.5, std::nullopt},
        {"below the bottom", two, -0.1, std::nullopt},
        {"far above, open top", open, 1000, 2},
        {"far below, open bottom", open, -1000, 0},
        {"duplicates: first in list order", bandMathBands({{0, 100}, {0, 100}}), 100, 0},
        {"a NaN upper end never matches", bandMathBands({{0, bandMathNaN}}), 5, std::nullopt},
        {"a NaN lower end never matches", bandMathBands({{bandMathNaN, 10}}), 5, std::nullopt},
        {"NaN end does not raise the top", bandMathBands({{0, 10}, {20, bandMathNaN}}), 10, 0},
        {"an inner band's upper end is excluded", bandMathBands({{0, 10}, {20, 30}}), 10, std::nullopt},
        {"unsorted bands", bandMathBands({{50, 100}, {0, 50}}), 100, 0},
    };
    for (const ActiveBandCase &c : cases)
        EXPECT_EQ(activeBandIndexOf(c.bands, c.value), c.index) << c.name;
}

} // namespace
} // namespace korvo::ds
