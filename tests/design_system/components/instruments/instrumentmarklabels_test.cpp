#include "design_system/components/instruments/instrumentmarklabels.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/theme/fernlo.h"

#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace korvo::ds;

namespace {

constexpr double kMarkInf = std::numeric_limits<double>::infinity();

// Neutral 20…80, warning bands 10…20 and 80…90, alarm bands outside.
QList<InstrumentSegment> markSegments()
{
    using F = InstrumentFamily;
    const QColor c(Qt::gray);
    return {{{-kMarkInf, 10, c}, F::alarm}, {{10, 20, c}, F::warning}, {{20, 80, c}, F::neutral},
            {{80, 90, c}, F::warning},      {{90, 100, c}, F::alarm}};
}

InstrumentReading markReading(QList<InstrumentMarkLabel> labels, std::optional<double> min = 0.0,
                              std::optional<double> max = 100.0, QList<InstrumentSegment> segments = {})
{
    return InstrumentReading(u"Level"_s, u"50"_s, std::nullopt, std::nullopt, 50, InstrumentFamily::neutral,
                             InstrumentDirection::none, false, false, std::nullopt, true, min, max,
                             std::move(segments), std::nullopt, false, false, false, std::nullopt, false,
                             std::move(labels));
}

// Every text is 10 px wide.
double markTen(const QString &)
{
    return 10;
}

QStringList markTexts(const QList<PlacedMarkLabel> &placed)
{
    QStringList out;
    for (const PlacedMarkLabel &p : placed)
        out.append(p.label.text);
    return out;
}

TEST(InstrumentMarkLabels, PlacesEndsFirstThenInnerLabelsInsideTheRow)
{
    const auto reading = markReading({{0, u"0"_s}, {50, u"50"_s}, {100, u"100"_s}});
    const QList<PlacedMarkLabel> placed = InstrumentMarkLabels::place(reading, markTen, 200);
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(markTexts(placed), (QStringList{u"0"_s, u"100"_s, u"50"_s}));
    EXPECT_DOUBLE_EQ(placed.at(0).left, 0);      // pushed in from −5
    EXPECT_DOUBLE_EQ(placed.at(1).left, 190);    // pushed in from 195
    EXPECT_DOUBLE_EQ(placed.at(2).left, 95);
    EXPECT_DOUBLE_EQ(placed.at(2).width, 10);
}

TEST(InstrumentMarkLabels, CollideUnlessFourPixelsApart)
{
    // "0" ends at 10; the label at 19 starts at 14 (4 px apart), at 18.9 at 13.9.
    const auto at = [](double v) {
        return markReading({{0, u"0"_s}, {v, u"x"_s}, {100, u"100"_s}});
    };
    EXPECT_EQ(InstrumentMarkLabels::place(at(19), markTen, 100).size(), 3);
    EXPECT_EQ(markTexts(InstrumentMarkLabels::place(at(18.9), markTen, 100)), (QStringList{u"0"_s, u"100"_s}));
}

TEST(InstrumentMarkLabels, SevereLimitsAndThoseNearerNormalWin)
{
    const QList<InstrumentSegment> segments = markSegments();
    // 100 (the end, alarm, 20 from normal) meets 90 (alarm limit, 10 from normal): 90 wins.
    // 80 (warning limit) then meets 90 and loses to the alarm.
    auto reading = markReading({{0, u"0"_s}, {80, u"80"_s}, {90, u"90"_s}, {100, u"100"_s}}, 0.0, 100.0, segments);
    QList<PlacedMarkLabel> placed = InstrumentMarkLabels::place(reading, markTen, 100);
    EXPECT_EQ(markTexts(placed), (QStringList{u"0"_s, u"90"_s}));

    // The end 10 (alarm and warning meet there) beats 12, where no band
    // starts or ends, however near normal 12 lies.
    reading = markReading({{10, u"10"_s}, {12, u"12"_s}, {100, u"100"_s}}, 10.0, 100.0, segments);
    placed = InstrumentMarkLabels::place(reading, markTen, 100);
    EXPECT_EQ(markTexts(placed), (QStringList{u"10"_s, u"100"_s}));

    // Two warning limits: the nearer to normal survives; equal distance keeps the first placed.
    const QList<InstrumentSegment> twoWarnings = {
        {{0, 40, Qt::gray}, InstrumentFamily::warning},
        {{40, 45, Qt::gray}, InstrumentFamily::warning},
        {{45, 55, Qt::gray}, InstrumentFamily::neutral},
        {{55, 60, Qt::gray}, InstrumentFamily::warning},
        {{60, 100, Qt::gray}, InstrumentFamily::warning},
    };
    reading = markReading({{0, u"0"_s}, {40, u"40"_s}, {45, u"45"_s}, {100, u"100"_s}}, 0.0, 100.0, twoWarnings);
    placed = InstrumentMarkLabels::place(reading, markTen, 100);
    EXPECT_EQ(markTexts(placed), (QStringList{u"0"_s, u"100"_s, u"45"_s}));
    reading = markReading({{0, u"0"_s}, {55, u"55"_s}, {60, u"60"_s}, {100, u"100"_s}}, 0.0, 100.0, twoWarnings);
    placed = InstrumentMarkLabels::place(reading, markTen, 100);
    EXPECT_EQ(markTexts(placed), (QStringList{u"0"_s, u"100"_s, u"55"_s}));
    // 48 and 52 both lie in the normal band (distance 0); 48 is placed first
    // (its edge distance ties with 52's, ascending by value) and survives.
    reading = markReading({{0, u"0"_s}, {48, u"48"_s}, {52, u"52"_s}, {100, u"100"_s}}, 0.0, 100.0, twoWarnings);
    EXPECT_EQ(markTexts(InstrumentMarkLabels::place(reading, markTen, 100)), (QStringList{u"0"_s, u"100"_s, u"48"_s}));
}

TEST(InstrumentMarkLabels, AlarmLimitCollidingWithTheEndWinsOnlyWhenNearerNormal)
{
    // The end 100 touches only the alarm band 95…100; the alarm limit at 95
    // is nearer normal (80) and wins.
    const QList<InstrumentSegment> segments = {{{0, 80, Qt::gray}, InstrumentFamily::neutral},
                                               {{80, 95, Qt::gray}, InstrumentFamily::warning},
                                               {{95, 100, Qt::gray}, InstrumentFamily::alarm}};
    auto reading = markReading({{0, u"0"_s}, {95, u"95"_s}, {100, u"100"_s}}, 0.0, 100.0, segments);
    EXPECT_EQ(markTexts(InstrumentMarkLabels::place(reading, markTen, 100)), (QStringList{u"0"_s, u"95"_s}));
    // With the normal band above the scale's end the end is nearer and keeps its place.
    const QList<InstrumentSegment> above = {{{0, 95, Qt::gray}, InstrumentFamily::alarm},
                                            {{95, 100, Qt::gray}, InstrumentFamily::alarm},
                                            {{100, 200, Qt::gray}, InstrumentFamily::neutral}};
    reading = markReading({{0, u"0"_s}, {95, u"95"_s}, {100, u"100"_s}}, 0.0, 100.0, above);
    EXPECT_EQ(markTexts(InstrumentMarkLabels::place(reading, markTen, 100)), (QStringList{u"0"_s, u"100"_s}));
}

TEST(InstrumentMarkLabels, DrawsNothingWithoutADomainOrALoneLabel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<InstrumentMarkLabel> labels = {{0, u"0"_s}, {100, u"100"_s}};
    EXPECT_TRUE(InstrumentMarkLabels::place(markReading(labels, std::nullopt, std::nullopt), markTen, 100).isEmpty());
    EXPECT_TRUE(InstrumentMarkLabels::place(markReading(labels, 0.0, 0.0), markTen, 100).isEmpty());
    EXPECT_TRUE(InstrumentMarkLabels::place(markReading(labels, 10.0, 0.0), markTen, 100).isEmpty());
    EXPECT_TRUE(InstrumentMarkLabels::place(markReading(labels), markTen, 0).isEmpty());
    EXPECT_TRUE(InstrumentMarkLabels::place(markReading(labels), markTen, nan).isEmpty());
    // Outside the domain, infinite or NaN: never drawn, so the end stands alone.
    const auto odd = markReading({{-1, u"-1"_s}, {0, u"0"_s}, {nan, u"?"_s}, {kMarkInf, u"∞"_s}, {101, u"101"_s}});
    EXPECT_TRUE(InstrumentMarkLabels::place(odd, markTen, 100).isEmpty());
}

TEST(InstrumentMarkLabels, DistanceFromNormalAndSeverity)
{
    const auto reading = markReading({}, 0.0, 100.0, markSegments());
    EXPECT_DOUBLE_EQ(InstrumentMarkLabels::distanceFromNormal(reading, 50), 0);
    EXPECT_DOUBLE_EQ(InstrumentMarkLabels::distanceFromNormal(reading, 80), 0);
    EXPECT_DOUBLE_EQ(InstrumentMarkLabels::distanceFromNormal(reading, 5), 15);
    EXPECT_DOUBLE_EQ(InstrumentMarkLabels::distanceFromNormal(reading, 95), 15);
    EXPECT_EQ(InstrumentMarkLabels::distanceFromNormal(markReading({}), 5), kMarkInf);
    EXPECT_EQ(InstrumentMarkLabels::severityAt(reading, 90), 2);
    EXPECT_EQ(InstrumentMarkLabels::severityAt(reading, 80), 1);
    EXPECT_EQ(InstrumentMarkLabels::severityAt(reading, 50), 0);
}

class InstrumentMarkLabelsItemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerDesignSystemFonts(); }
    korvo::testing::QmlFixture f;
};

TEST_F(InstrumentMarkLabelsItemTest, PlacesForItsWidthInOneLineOfTheMarkStyle)
{
    QQuickItem *row = f.create(u"import QtQuick\nimport Korvo.DesignSystem\nimport Korvo.DesignSystem.Instruments\nInstrumentMarkLabels { width: 240 }"_s);
    ASSERT_TRUE(row);
    auto *item = qobject_cast<InstrumentMarkLabelsItem *>(row);
    ASSERT_TRUE(item);
    EXPECT_DOUBLE_EQ(row->height(), 11 * 1.2);
    item->setReading(markReading({{0, u"0"_s}, {25, u"25"_s}, {50, u"50"_s}, {75, u"75"_s}, {100, u"100"_s}}));
    EXPECT_EQ(item->placedCount(), 5);
    row->setWidth(14);
    EXPECT_EQ(item->placedCount(), 0);  // "0" and "100" collide: one would stand alone
    row->setWidth(60);
    EXPECT_EQ(item->placedCount(), 2);
}

} // namespace
