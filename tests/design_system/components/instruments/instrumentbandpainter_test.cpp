/*
 * Checks the painter that turns a scale, its segments and a value into the shapes of an instrument
 * band. The tests read the computed rectangles, paths and frames, and one also paints into an
 * image and compares pixels. The painter takes two values: the target, which sets the pegs and
 * thins the marks, and the shown value, which places the pointer and can be replaced through
 * withDisplayValue. The helpers default to six segments on 0 to 100, and the usual band is 200 px
 * wide, so a value's x is twice the value there.
 */
#include "design_system/components/instruments/instrumentbandpainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <limits>

namespace korvo::ds {
namespace {

constexpr double bandPainterInf = std::numeric_limits<double>::infinity();
constexpr double bandPainterNaN = std::numeric_limits<double>::quiet_NaN();

InstrumentSegment bandPainterSegment(double from, double to, InstrumentFamily family)
{
    const QColor color = family == InstrumentFamily::alarm ? QColor(0xD6, 0x35, 0x28)
        : family == InstrumentFamily::warning              ? QColor(0xFF, 0xC5, 0x3D)
                                                           : QColor(0x22, 0xC5, 0x5E);
    return {{from, to, color}, family};
}

// Low alarm, low warning, two neutral bands, high warning, high alarm on 0..100.
QList<InstrumentSegment> bandPainterSegments()
{
    using F = InstrumentFamily;
    // The outer alarm segments are open, so their infinite ends have to be cut to the scale before
    // they can be drawn.
    return {bandPainterSegment(-bandPainterInf, 10, F::alarm), bandPainterSegment(10, 25, F::warning),
            bandPainterSegment(25, 50, F::neutral),            bandPainterSegment(50, 75, F::neutral),
            bandPainterSegment(75, 90, F::warning),            bandPainterSegment(90, bandPainterInf, F::alarm)};
}

InstrumentBandPalette bandPainterPalette(AppearanceMode mode = AppearanceMode::dark)
{
    return InstrumentBandPalette::of(FernloColors::forAppearance(mode), FernloDataViz::forAppearance(mode));
}

// The active index is passed in and not worked out from the value, so a test must give a pair that
// fits, such as 42 with index 2, or leave none active.
InstrumentBandPainter bandPainterOf(double value, std::optional<int> active = std::nullopt,
                                    InstrumentBandGeometry geometry = InstrumentBandGeometry::tileComfortable(),
                                    QList<InstrumentSegment> segments = bandPainterSegments(),
                                    std::optional<double> min = 0.0, std::optional<double> max = 100.0,
                                    bool stale = false)
{
    // The value goes in twice, as target and as shown value, which is the state of a band at rest.
    return InstrumentBandPainter(min, max, std::move(segments), active, value, value, geometry, bandPainterPalette(),
                                 stale);
}

// Boundaries at the given values, on neutral bands over 0..100.
QList<InstrumentSegment> bandPainterCuts(std::initializer_list<double> cuts)
{
    // The cuts must rise, as each segment starts where the last one stopped. Cuts at 50 and 52
    // give 0..50, 50..52 and 52..100, so index 1 has both cuts as its ends.
    QList<InstrumentSegment> segments;
    double from = 0;
    for (double cut : cuts) {
        segments << bandPainterSegment(from, cut, InstrumentFamily::neutral);
        from = cut;
    }
    segments << bandPainterSegment(from, 100, InstrumentFamily::neutral);
    return segments;
}

const QSizeF bandPainterSize(200, 14);

TEST(InstrumentBandGeometry, HostMeasuresAndTheHighContrastCopy)
{
    struct Row {
        InstrumentBandGeometry g;
        double height, trackHeight, trackTop, caretHeight, markWidth, markHeight, pointerWidth, pegSize;
    };
    const Row rows[] = {
        {InstrumentBandGeometry::tileComfortable(), 14, 6, 4, 4, 1.5, 10, 2, 5},
        {InstrumentBandGeometry::tilePhone(), 12, 6, 3, 3, 1.5, 10, 2, 5},
        {InstrumentBandGeometry::tileOther(), 8, 4, 2, 0, 1, 6, 2, 4},
        {InstrumentBandGeometry::bankRow(), 4, 4, 0, 0, 1, 4, 2, 4},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(r.g.height, r.height);
        EXPECT_EQ(r.g.trackHeight, r.trackHeight);
        EXPECT_EQ(r.g.trackTop, r.trackTop);
        EXPECT_EQ(r.g.caretHeight, r.caretHeight);
        EXPECT_EQ(r.g.markWidth, r.markWidth);
        EXPECT_EQ(r.g.markHeight, r.markHeight);
        EXPECT_EQ(r.g.pointerWidth, r.pointerWidth);
        EXPECT_EQ(r.g.pegSize, r.pegSize);
        EXPECT_EQ(r.g.keylineWidth, 1);
        EXPECT_FALSE(r.g.outlined);

        // High contrast is a changed copy: marks become 2 px and the pointer 3 px wide, and
        // outlines are switched on. The height stays, so the layout around the band does not move.
        const InstrumentBandGeometry hc = r.g.highContrast();
        EXPECT_EQ(hc.markWidth, 2);
        EXPECT_EQ(hc.pointerWidth, 3);
        EXPECT_EQ(hc.keylineWidth, 1);
        EXPECT_TRUE(hc.outlined);
        EXPECT_EQ(hc.height, r.height);
        EXPECT_EQ(hc.markHeight, r.markHeight);
    }
    const auto g = InstrumentBandGeometry::tileComfortable();
    EXPECT_EQ(g.forTheme(FernloEffects::forAppearance(AppearanceMode::dark)), g);
    EXPECT_EQ(g.forTheme(FernloEffects::forAppearance(AppearanceMode::light)), g);
    EXPECT_EQ(g.forTheme(FernloEffects::forAppearance(AppearanceMode::highContrast)), g.highContrast());
}

TEST(InstrumentBandPalette, ComesFromTheThemeWithTheSurfaceAsKeyline)
{
    const InstrumentBandPalette dark = bandPainterPalette(AppearanceMode::dark);
    EXPECT_EQ(dark.trackFill, QColor(0x2C, 0x38, 0x42));
    EXPECT_EQ(dark.neutralFill, QColor(0x5E, 0x6C, 0x76));
    EXPECT_EQ(dark.warningFill, QColor(0xFF, 0xC5, 0x3D));
    // An edge colour is optional and is left out where it would equal the fill, since such an
    // outline could not be seen. The light palette has a different text colour for warnings, so it
    // does have an edge.
    EXPECT_FALSE(dark.warningEdge) << "the dark warning text colour equals its fill";
    EXPECT_EQ(dark.alarmFill, QColor(0xD6, 0x35, 0x28));
    EXPECT_EQ(dark.alarmEdge, QColor(0xFF, 0x7A, 0x70));
    EXPECT_EQ(dark.mark, QColor(0x9D, 0xAA, 0xB6));
    EXPECT_EQ(dark.pointer, QColor(0xEC, 0xF2, 0xF6));
    EXPECT_EQ(dark.keyline, QColor(0x12, 0x1A, 0x21));
    EXPECT_EQ(dark.stalePointer, QColor(0x8A, 0x97, 0xA2));
    EXPECT_EQ(dark.outline, dark.pointer);

    const InstrumentBandPalette light = bandPainterPalette(AppearanceMode::light);
    EXPECT_EQ(light.warningEdge, QColor(0x6E, 0x4A, 0x00));
    EXPECT_EQ(light.trackFill, QColor(0xD5, 0xDC, 0xD9));
    EXPECT_EQ(bandPainterPalette(AppearanceMode::highContrast).mark, QColor(Qt::black));

    // The third argument is the colour of the surface beneath the band. Left out, the theme's own
    // surface becomes the keyline, which then looks like a gap between pointer and track.
    const InstrumentBandPalette onNested = InstrumentBandPalette::of(
        FernloColors::dark(), FernloDataViz::forAppearance(AppearanceMode::dark), QColor(0x18, 0x23, 0x2C));
    EXPECT_EQ(onNested.keyline, QColor(0x18, 0x23, 0x2C));
    EXPECT_FALSE(onNested == dark);
    EXPECT_EQ(bandPainterPalette(AppearanceMode::dark), dark);
}

TEST(InstrumentBandPainter, TrackAndSegmentRectsClampOpenEndsToTheScale)
{
    const InstrumentBandPainter band = bandPainterOf(42, 2);
    EXPECT_EQ(band.trackRect(bandPainterSize), QRectF(0, 4, 200, 6));
    EXPECT_DOUBLE_EQ(band.xFor(25, 200), 50);
    // With 2 px per unit the ends 10, 25, 50, 75 and 90 fall on 20, 50, 100, 150 and 180, and the
    // infinite ends are cut to 0 and 200.
    const double lefts[] = {0, 20, 50, 100, 150, 180};
    const double rights[] = {20, 50, 100, 150, 180, 200};
    for (int i = 0; i < 6; ++i) {
        const auto rect = band.segmentRect(i, bandPainterSize);
        ASSERT_TRUE(rect) << i;
        EXPECT_EQ(*rect, QRectF(QPointF(lefts[i], 4), QPointF(rights[i], 10))) << i;
    }
    EXPECT_FALSE(band.segmentRect(6, bandPainterSize));

    using F = InstrumentFamily;
    const InstrumentBandPainter odd = bandPainterOf(
        42, std::nullopt, InstrumentBandGeometry::tileComfortable(),
        {bandPainterSegment(120, 130, F::neutral), bandPainterSegment(bandPainterNaN, 40, F::neutral),
         bandPainterSegment(60, 40, F::neutral), bandPainterSegment(30, 30, F::neutral)});
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(odd.segmentRect(i, bandPainterSize)) << "off the scale, NaN, reversed or empty: " << i;
}

struct PointerCase {
    const char *name;
    double value;
    QSizeF size;
    std::optional<double> x;
};

// The centre is held half the pointer's 2 px width from each end, so on 200 px it stays between 1
// and 199: 130 would land at 260 and stops at 199, and -8 would land at -16 and stops at 1. A 1 px
// band has no room for that range, and the pointer takes the middle, 0.5.
TEST(InstrumentBandPainter, PointerStaysWhollyInsideTheBand)
{
    const QList<PointerCase> cases = {
        {"in range", 50, bandPainterSize, 100},
        {"above the scale", 130, bandPainterSize, 199},
        {"below the scale", -8, bandPainterSize, 1},
        {"NaN", bandPainterNaN, bandPainterSize, std::nullopt},
        {"infinite", bandPainterInf, bandPainterSize, std::nullopt},
        {"a band as wide as the pointer", 90, {2, 14}, 1},
        {"a band narrower than the pointer", 90, {1, 14}, 0.5},
    };
    for (const PointerCase &c : cases)
        EXPECT_EQ(bandPainterOf(c.value).pointerX(c.size), c.x) << c.name;

    const InstrumentBandPainter noScale = bandPainterOf(50, std::nullopt, InstrumentBandGeometry::tileComfortable(),
                                                        bandPainterSegments(), std::nullopt, std::nullopt);
    EXPECT_FALSE(noScale.pointerX(bandPainterSize));
    // Equal ends give a span of zero, which no value can be mapped onto, so the position is empty
    // as if there were no scale.
    const InstrumentBandPainter flat = bandPainterOf(50, std::nullopt, InstrumentBandGeometry::tileComfortable(),
                                                     bandPainterSegments(), 5.0, 5.0);
    EXPECT_FALSE(flat.pointerX(bandPainterSize));

    const InstrumentBandPainter mid = bandPainterOf(50);
    // Around the centre at 100 the pointer takes 1 px each way, the keyline 1 px more on each side
    // and the caret 3 px each way. The caret's tip points down and meets the top of the track at
    // 4.
    EXPECT_EQ(mid.pointerRect(bandPainterSize), QRectF(QPointF(99, 0), QPointF(101, 14)));
    EXPECT_EQ(mid.keylineRect(bandPainterSize), QRectF(QPointF(98, 0), QPointF(102, 14)));
    EXPECT_EQ(mid.caretRect(bandPainterSize), QRectF(QPointF(97, 0), QPointF(103, 4)));
    EXPECT_EQ(mid.caretPath(bandPainterSize), QPolygonF({QPointF(97, 0), QPointF(103, 0), QPointF(100, 4)}));

    const InstrumentBandPainter top = bandPainterOf(130);
    // At the right end the two are treated differently. The keyline would run from 197 to 201 and
    // is cut at 200, while the caret, which would cover 196..202, is shifted to 194..200 and keeps
    // its width of 6. The caret shrinks when the band itself is narrower, as in the 5 px case.
    EXPECT_EQ(top.keylineRect(bandPainterSize), QRectF(QPointF(197, 0), QPointF(200, 14)));
    EXPECT_EQ(top.caretRect(bandPainterSize), QRectF(QPointF(194, 0), QPointF(200, 4)));
    EXPECT_EQ(bandPainterOf(-8).caretRect(bandPainterSize), QRectF(QPointF(0, 0), QPointF(6, 4)));
    EXPECT_EQ(mid.caretRect({5, 14}), QRectF(QPointF(0, 0), QPointF(5, 4))) << "a caret wider than the band";
    // A caret height of 0 in the geometry means no caret.
    EXPECT_FALSE(bandPainterOf(50, std::nullopt, InstrumentBandGeometry::tileOther()).caretRect(bandPainterSize));
    EXPECT_FALSE(bandPainterOf(bandPainterNaN).caretRect(bandPainterSize));
}

TEST(InstrumentBandPainter, PegsFollowTheTargetValueOutsideTheScale)
{
    const InstrumentBandPainter high = bandPainterOf(130);
    EXPECT_TRUE(high.pegHigh());
    EXPECT_FALSE(high.pegLow());
    // The peg is a triangle outside the band, 2 px past its end. Its 5 px size is its height,
    // centred on the track's middle at 7, so it runs from 4.5 to 9.5. Half of the size is its
    // depth, from 202 to 204.5. A host that clips to the band's box would cut it off.
    EXPECT_EQ(high.pegHighPath(bandPainterSize), QPolygonF({QPointF(202, 4.5), QPointF(204.5, 7), QPointF(202, 9.5)}));
    const InstrumentBandPainter low = bandPainterOf(-8);
    EXPECT_TRUE(low.pegLow());
    EXPECT_FALSE(low.pegHigh());
    EXPECT_EQ(low.pegLowPath(bandPainterSize), QPolygonF({QPointF(-2, 4.5), QPointF(-4.5, 7), QPointF(-2, 9.5)}));
    // Values on the ends are still on the scale. Infinity gets no peg either, although it compares
    // greater than 100, so comparing with the maximum is not enough.
    for (double v : {0.0, 100.0, bandPainterNaN, bandPainterInf}) {
        EXPECT_FALSE(bandPainterOf(v).pegLow()) << v;
        EXPECT_FALSE(bandPainterOf(v).pegHigh()) << v;
    }
    // The pointer may still be gliding inside; the peg already shows.
    const InstrumentBandPainter gliding = bandPainterOf(130).withDisplayValue(60);
    EXPECT_TRUE(gliding.pegHigh());
    EXPECT_EQ(gliding.trackFrame(bandPainterSize).pegs.size(), 1);
}

struct MarkCase {
    const char *name;
    QList<InstrumentSegment> segments;
    double value;
    std::optional<int> active;
    QList<double> xs; // on a 100-px band over 0..100
};

// Two rules thin the marks. Where two stand too close, the one farther from the value goes, and on
// a tie the right one: 49 and 51 around 50 leave 49. Beyond six, the farthest go until six are
// left, and here a tie drops the left one: of 10 and 90 around 50, 10 goes. The ends of the active
// segment are kept, even 2 px apart.
TEST(InstrumentBandPainter, MarksAreThinnedAroundTheValueKeepingTheActiveEnds)
{
    using F = InstrumentFamily;
    const QList<MarkCase> cases = {
        {"inner boundaries only, once each", bandPainterSegments(), 42, 2, {10, 25, 50, 75, 90}},
        {"2 px apart, value far left: the right one goes", bandPainterCuts({50, 52}), 0, std::nullopt, {50}},
        {"2 px apart, value far right: the left one goes", bandPainterCuts({50, 52}), 100, std::nullopt, {52}},
        {"a tie: the right one goes", bandPainterCuts({49, 51}), 50, std::nullopt, {49}},
        {"NaN value thins around the middle", bandPainterCuts({10, 12}), bandPainterNaN, std::nullopt, {12}},
        {"the active end survives", bandPainterCuts({50, 52}), 60, 2, {52}},
        {"two active ends both survive", bandPainterCuts({50, 52}), 51, 1, {50, 52}},
        {"eight, none protected: the two farthest go", bandPainterCuts({10, 20, 30, 40, 50, 60, 70, 80}), 0,
         std::nullopt, {10, 20, 30, 40, 50, 60}},
        {"seven, the leftmost of the farthest goes", bandPainterCuts({10, 20, 30, 40, 60, 70, 90}), 50,
         std::nullopt, {20, 30, 40, 60, 70, 90}},
        {"eight, the active ends kept", bandPainterCuts({10, 20, 30, 40, 50, 60, 70, 80}), 75, 7,
         {30, 40, 50, 60, 70, 80}},
        {"ends on the scale's ends and outside it are no marks",
         {bandPainterSegment(-20, 0, F::neutral), bandPainterSegment(0, 50, F::neutral),
          bandPainterSegment(50, 100, F::neutral), bandPainterSegment(100, 140, F::neutral)},
         20,
         std::nullopt,
         {50}},
    };
    // With a NaN value the distances are taken from the middle of the scale: 10 is 40 away and 12
    // is 38 away, so 12 stays.
    for (const MarkCase &c : cases) {
        const InstrumentBandPainter band = bandPainterOf(c.value, c.active, InstrumentBandGeometry::tileOther(), c.segments);
        EXPECT_EQ(band.markXs({100, 8}), c.xs) << c.name;
    }
    EXPECT_TRUE(bandPainterOf(50, std::nullopt, InstrumentBandGeometry::tileOther(), bandPainterSegments(),
                              std::nullopt, std::nullopt)
                    .markXs({100, 8})
                    .isEmpty());
}

TEST(InstrumentBandPainter, TrackFrameFillsOnlyNeutralAndActiveSegments)
{
    const InstrumentBandPalette palette = bandPainterPalette();
    // The value 82 lies in 75..90, index 4. The low warning and both alarms get no fill and leave
    // the track bare, while the two neutral segments are filled though neither is active.
    const InstrumentBandTrackFrame warning = bandPainterOf(82, 4).trackFrame(bandPainterSize);
    ASSERT_FALSE(warning.empty);
    ASSERT_EQ(warning.fills.size(), 3);
    EXPECT_EQ(warning.fills[0].color, palette.neutralFill);
    EXPECT_EQ(warning.fills[1].color, palette.neutralFill);
    EXPECT_EQ(warning.fills[2].color, palette.warningFill);
    EXPECT_EQ(warning.fills[2].path.boundingRect(), QRectF(QPointF(150, 4), QPointF(180, 10)));
    EXPECT_TRUE(warning.outlines.isEmpty()) << "no warning edge in the dark palette";
    EXPECT_EQ(warning.track.boundingRect(), QRectF(0, 4, 200, 6));
    EXPECT_EQ(warning.trackFill, palette.trackFill);
    EXPECT_EQ(warning.marks.size(), 5);
    // The boundary at 75 falls on x 150. The mark is 1.5 px wide and centred there, so it starts
    // at 149.25; its 10 px height is centred on the track's middle at 7, so its top is at 2.
    EXPECT_EQ(warning.marks[3], QRectF(149.25, 2, 1.5, 10));
    EXPECT_TRUE(warning.pegs.isEmpty());

    const InstrumentBandTrackFrame alarm = bandPainterOf(96, 5).trackFrame(bandPainterSize);
    ASSERT_EQ(alarm.fills.size(), 3);
    EXPECT_EQ(alarm.fills[2].color, palette.alarmFill);
    ASSERT_EQ(alarm.outlines.size(), 1);
    EXPECT_EQ(alarm.outlines[0].color, palette.alarmEdge);
    EXPECT_EQ(alarm.outlines[0].path.boundingRect(), QRectF(QPointF(180, 4), QPointF(200, 10)));

    EXPECT_TRUE(bandPainterOf(50, std::nullopt, InstrumentBandGeometry::tileComfortable(), bandPainterSegments(),
                              std::nullopt, 100.0)
                    .trackFrame(bandPainterSize)
                    .empty);
    EXPECT_TRUE(bandPainterOf(50, std::nullopt, InstrumentBandGeometry::tileComfortable(), bandPainterSegments(), 5.0,
                              5.0)
                    .trackFrame(bandPainterSize)
                    .empty);
    EXPECT_TRUE(bandPainterOf(50).trackFrame({0, 14}).empty);
    const InstrumentBandTrackFrame strayIndex = bandPainterOf(50, 9).trackFrame(bandPainterSize);
    EXPECT_EQ(strayIndex.fills.size(), 2) << "an active index past the segments marks none";
    EXPECT_TRUE(strayIndex.outlines.isEmpty());
    EXPECT_FALSE(bandPainterOf(50).pointerFrame({0, 14}));
}

// The outlines follow the geometry's outlined flag and not the appearance of the palette, which is
// the dark one here. Each run gets an outline, whether or not it is active.
TEST(InstrumentBandPainter, HighContrastOutlinesEveryRun)
{
    const InstrumentBandGeometry hc = InstrumentBandGeometry::tileComfortable().highContrast();
    const InstrumentBandPainter band = bandPainterOf(42, 2, hc);
    const QList<QRectF> runs = band.mergedRuns(bandPainterSize);
    // The neutral segments 25..50 and 50..75 touch and merge into 50..150 px, which turns six
    // segments into five runs.
    const QList<QRectF> expected = {QRectF(QPointF(0, 4), QPointF(20, 10)), QRectF(QPointF(20, 4), QPointF(50, 10)),
                                    QRectF(QPointF(50, 4), QPointF(150, 10)), QRectF(QPointF(150, 4), QPointF(180, 10)),
                                    QRectF(QPointF(180, 4), QPointF(200, 10))};
    EXPECT_EQ(runs, expected) << "the two touching neutral bands share one outline";
    const InstrumentBandTrackFrame frame = band.trackFrame(bandPainterSize);
    ASSERT_EQ(frame.outlines.size(), 5);
    for (const auto &outline : frame.outlines)
        EXPECT_EQ(outline.color, bandPainterPalette().outline);
    EXPECT_EQ(frame.marks[0].width(), 2);
    EXPECT_EQ(band.pointerRect(bandPainterSize)->width(), 3);

    using F = InstrumentFamily;
    // One unit is 1 px on the 100 px band used below. The space from 20 to 30 belongs to no
    // segment and keeps the neutral ones on either side apart, while those touching at 40 merge
    // into 30..50.
    const InstrumentBandPainter gap = bandPainterOf(
        42, std::nullopt, hc,
        {bandPainterSegment(0, 20, F::neutral), bandPainterSegment(30, 40, F::neutral),
         bandPainterSegment(40, 50, F::neutral), bandPainterSegment(60, 60, F::alarm)});
    EXPECT_EQ(gap.mergedRuns({100, 14}),
              QList<QRectF>({QRectF(QPointF(0, 4), QPointF(20, 10)), QRectF(QPointF(30, 4), QPointF(50, 10))}))
        << "a gap splits neutral runs; an empty segment is skipped";
}

TEST(InstrumentBandPainter, StaleReadingHasAHollowGreyPointer)
{
    const InstrumentBandPalette palette = bandPainterPalette();
    const auto fresh = bandPainterOf(130).pointerFrame(bandPainterSize);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->hollow);
    EXPECT_EQ(fresh->color, palette.pointer);
    EXPECT_EQ(fresh->keylineColor, palette.keyline);
    EXPECT_EQ(bandPainterOf(130).trackFrame(bandPainterSize).pegColor, palette.pointer);

    const InstrumentBandPainter stale = bandPainterOf(130, 5, InstrumentBandGeometry::tileComfortable(),
                                                      bandPainterSegments(), 0.0, 100.0, true);
    const auto frame = stale.pointerFrame(bandPainterSize);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->hollow);
    EXPECT_EQ(frame->color, palette.stalePointer);
    EXPECT_EQ(frame->caret.size(), 3);
    // The peg belongs to the track frame and the pointer has a frame of its own, so staleness has
    // to reach both, or a live peg would stand beside a grey pointer.
    EXPECT_EQ(stale.trackFrame(bandPainterSize).pegColor, palette.stalePointer);

    EXPECT_FALSE(bandPainterOf(bandPainterNaN).pointerFrame(bandPainterSize));
}

TEST(InstrumentBandPainter, PaintsTrackSegmentsKeylineAndPointer)
{
    const InstrumentBandPalette palette = bandPainterPalette();
    QImage image(200, 14, QImage::Format_ARGB32_Premultiplied);
    // Starting from the keyline colour makes the image stand for the surface: unpainted pixels and
    // the gap beside the pointer both read as that colour.
    image.fill(palette.keyline);
    {
        QPainter p(&image);
        bandPainterOf(42, 2).paint(p, bandPainterSize);
    }
    // The value 42 puts the pointer at 83..85 and its keyline at 82..86, so column 84 is pure
    // pointer and column 82 pure keyline. Row 6 lies within the track, which runs from 4 to 10,
    // and row 1 lies above it.
    const auto at = [&](int x, int y) { return image.pixel(x, y); };
    EXPECT_EQ(at(35, 6), palette.trackFill.rgba()) << "inactive warning: bare track";
    EXPECT_EQ(at(120, 6), palette.neutralFill.rgba());
    EXPECT_EQ(at(84, 1), palette.pointer.rgba()) << "pointer at x 84";
    EXPECT_EQ(at(82, 7), palette.keyline.rgba()) << "keyline gap over the track";
    EXPECT_EQ(at(10, 1), palette.keyline.rgba()) << "above the track";

    // A 2-px mark on a whole pixel stands out above the track.
    image.fill(palette.keyline);
    {
        QPainter p(&image);
        bandPainterOf(42, 2, InstrumentBandGeometry::tileComfortable().highContrast()).paint(p, bandPainterSize);
    }
    // The boundary at 25 falls on x 50, and a 2 px mark covers 49..51, which is pixels 49 and 50
    // in full. A 1.5 px mark would cover three quarters of each and blend with the background. Row
    // 3 lies below the mark's top at 2 and above the track's at 4.
    EXPECT_EQ(at(49, 3), palette.mark.rgba());
    EXPECT_EQ(at(50, 3), palette.mark.rgba());
    EXPECT_EQ(at(51, 3), palette.keyline.rgba());
}

TEST(InstrumentBandPainter, RepaintsOnlyWhenAnInputDiffers)
{
    const InstrumentBandPainter base = bandPainterOf(42, 2);
    EXPECT_FALSE(base.shouldRepaint(bandPainterOf(42, 2)));
    // NaN does not equal itself, so a plain comparison would report a change and repaint a band
    // without a value each time.
    EXPECT_FALSE(bandPainterOf(bandPainterNaN).shouldRepaint(bandPainterOf(bandPainterNaN)));

    // The shown value alone has changed. Keeping it out of the track's comparison lets a glide
    // move the pointer while the drawn track is reused.
    const InstrumentBandPainter moved = base.withDisplayValue(43);
    EXPECT_TRUE(moved.shouldRepaint(base));
    EXPECT_FALSE(moved.shouldRepaintTrack(base)) << "a glide step leaves the track alone";

    QList<InstrumentSegment> recoloured = bandPainterSegments();
    recoloured[2].band.color = Qt::blue;
    InstrumentBandGeometry wider = InstrumentBandGeometry::tileComfortable();
    wider.markWidth = 2;
    // Each entry differs from the base in one argument of the helper or constructor. The target
    // value, the active index and staleness concern the track as well, through the pegs and mark
    // thinning, the fills and the peg colour, so they must repaint it too.
    const QList<InstrumentBandPainter> changed = {
        bandPainterOf(43, 2),
        bandPainterOf(42, 3),
        bandPainterOf(42, 2, wider),
        bandPainterOf(42, 2, InstrumentBandGeometry::tileComfortable(), recoloured),
        bandPainterOf(42, 2, InstrumentBandGeometry::tileComfortable(), bandPainterSegments(), -1.0),
        bandPainterOf(42, 2, InstrumentBandGeometry::tileComfortable(), bandPainterSegments(), 0.0, 100.0, true),
        InstrumentBandPainter(0.0, 100.0, bandPainterSegments(), 2, 42, 42, InstrumentBandGeometry::tileComfortable(),
                              bandPainterPalette(AppearanceMode::light), false),
    };
    for (qsizetype i = 0; i < changed.size(); ++i) {
        EXPECT_TRUE(changed[i].shouldRepaint(base)) << i;
        EXPECT_TRUE(changed[i].shouldRepaintTrack(base)) << i;
    }
}

} // namespace
} // namespace korvo::ds
