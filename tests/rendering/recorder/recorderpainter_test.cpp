/*
 * Renders recorder charts into off-screen images and judges the painter by the colours found at
 * computed positions. In each test, values become pens, pens become a layout, and layout and pens
 * together become the painter's inputs and finally an image. The sampling points come from the
 * same layout that the image was painted with, so a test must not mix layouts or sample spacings.
 * Expected colours are blended from the style in the inputs, or bounded loosely where glow and
 * antialiasing blur them. Each test builds its own pens and inputs, so the order of the tests does
 * not matter.
 */
#include "rendering/recorder/recorderpainter.h"

#include "recorderpaintfixture.h"
#include "rendering/recorder/recorderpainthelpers.h"
#include "rendering/recorder/recordermapping.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace korvo {
namespace {

using namespace korvo::testing;
using namespace Qt::StringLiterals;

const QColor kPainterRed(0xFF, 0x00, 0x00);

// Samples a minute apart at 17, rising from 10 at the start to 30 at the
// end, so the scale runs 10..30 and the flat stretch lies between grid lines.
std::vector<double> painterFlat(std::size_t n)
{
    // Needs n of at least 1, since front() and back() on an empty vector are undefined; with
    // exactly 1 the 30 overwrites the 10.
    std::vector<double> v(n, 17.0);
    v.front() = 10;
    v.back() = 30;
    return v;
}

// The x of sample number index, found through its timestamp. stepMs has to equal the spacing the
// pen was built with, or the position belongs to another sample: index 30 at the default step is
// 30 minutes after kPaintT0.
double painterX(const RecorderLayout &layout, std::size_t index, std::int64_t stepMs = 60'000)
{
    return layout.xOfMs(double(kPaintT0 + std::int64_t(index) * stepMs));
}

// Dereferences the optional unchecked, so the layout must have a left scale that can place the
// value.
double painterY(const RecorderLayout &layout, double value) { return *layout.yOf(layout.leftScale(), value); }

// Accepts nearly pure kPainterRed only. The margins let antialiasing and the layers under the
// trace shift the colour a little, while area, glow and ribbon tints stay too dark in red to pass.
bool painterInk(const QColor &c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }

// Runs one set of checks over two kinds of gap: values that are missing, and time that was never
// fetched although the samples on both sides exist. The 200,000-point cases put many samples on
// each pixel column, so that the break must also survive thinning.
TEST(RecorderPainter, TracesBreakAtGapsAndNeverBridgeUnfetchedTime)
{
    struct Case {
        const char *name;
        std::size_t points;
        std::size_t gapFrom, gapTo; // values missing in [gapFrom, gapTo)
        double dpr;
        bool coverageGap; // no gap in the values; time between two samples never fetched
    };
    const Case cases[] = {
        {"a missing value", 60, 30, 31, 1, false},
        {"a missing stretch", 60, 20, 30, 1, false},
        {"thinned to columns", 200'000, 80'000, 120'000, 1, false},
        {"thinned at twice the pixel ratio", 200'000, 80'000, 120'000, 2, false},
        {"unfetched time between neighbours", 60, 30, 30, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> values = painterFlat(c.points);
        // The coverage case has gapFrom equal to gapTo, so this loop leaves its values whole and
        // the break can come only from the coverage.
        for (std::size_t i = c.gapFrom; i < c.gapTo; ++i)
            values[i] = kPaintGap;
        const QList<RecorderSeries> pens{paintPen(values, kPainterRed)};
        std::optional<PanDomain> domain;
        if (c.coverageGap) {
            auto coverage = std::make_shared<Coverage>();
            // Sample 30 is at t30 and sample 31 a minute later. Coverage stops 20 s after the
            // first and resumes 40 s after it, which leaves a 20 s hole strictly between two
            // present samples.
            const std::int64_t t30 = kPaintT0 + 30 * 60'000;
            coverage->add(kPaintT0, t30 + 20'000);
            coverage->add(t30 + 40'000, kPaintT0 + std::int64_t(c.points) * 60'000);
            // The domain ends one step after the last sample, at minute 60 for 60 points, where
            // the second covered range ends too. The other cases leave the domain empty.
            domain = PanDomain{double(kPaintT0), double(kPaintT0 + std::int64_t(c.points) * 60'000), coverage};
        }
        const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, domain);
        ASSERT_TRUE(layout);
        const QImage image = paintImage(paintInputs(pens, layout), {400, 200}, c.dpr);
        const double y = painterY(*layout, 17);
        // Inside the gap: no trace, no area.
        const double gapX = c.coverageGap ? (painterX(*layout, 30) + painterX(*layout, 31)) / 2
                                          : (painterX(*layout, c.gapFrom - 1) + painterX(*layout, c.gapTo)) / 2;
        // (a gap of a few pixels still shows the glow of the line ends)
        const QColor inGap = paintPixel(image, gapX, y);
        // The 20 s hole is a third of a minute in a 60-minute domain, so at most about 2 of the
        // 400 pixels. Glow from both line ends reaches its middle, hence the looser bound of 120
        // there.
        EXPECT_LT(inGap.red(), c.coverageGap ? 120 : 20) << paintName(inGap);
        // Either side of it the trace is drawn.
        const std::size_t before = c.coverageGap ? 15 : c.gapFrom / 2;
        // Picks a sample halfway between the gap and the end of the data, well clear of both. For
        // the gap 80,000 to 120,000 in 200,000 points that is sample 160,000, with sample 40,000
        // on the other side.
        const std::size_t after = c.coverageGap ? 45 : (c.gapTo + c.points) / 2;
        EXPECT_TRUE(painterInk(paintPixel(image, painterX(*layout, before), y)));
        EXPECT_TRUE(painterInk(paintPixel(image, painterX(*layout, after), y)));
    }
}

TEST(RecorderPainter, ALoneSampleDrawsNoLine)
{
    std::vector<double> values = painterFlat(60);
    // Blanking both neighbours leaves sample 30 as a run of one point, with no second point to
    // draw a line to.
    values[29] = kPaintGap;
    values[31] = kPaintGap;
    const QList<RecorderSeries> pens{paintPen(values, kPainterRed)};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    const QImage image = paintImage(paintInputs(pens, layout));
    const QColor alone = paintPixel(image, painterX(*layout, 30), painterY(*layout, 17));
    // The limit is not zero because the background and faint tints may carry some red; a drawn
    // line would exceed 200.
    EXPECT_LT(alone.red(), 40) << paintName(alone);
}

TEST(RecorderPainter, ValuesBeyondTheScaleAreDrawnAtThePlotEdge)
{
    // Samples 1 to 4 lie above the scale and 5 to 7 below it. The checks use samples 2 and 6,
    // which have out-of-range neighbours on both sides, so the line is flat there and not on a
    // slope between the edges.
    RecorderSeries pen = paintPen({50, 150, 150, 150, 150, -40, -40, -40, 50}, kPainterRed);
    pen.min = 0;
    pen.max = 100;
    const QList<RecorderSeries> pens{pen};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    // The fixed limits must hold here. A scale stretched to fit 150 and -40 would leave no value
    // beyond the plot to test.
    ASSERT_DOUBLE_EQ(layout->leftScale()->max, 100);
    ASSERT_DOUBLE_EQ(layout->leftScale()->min, 0);
    const QImage image = paintImage(paintInputs(pens, layout));
    const QRectF plot = layout->plot();
    const double high = painterX(*layout, 2);
    const double low = painterX(*layout, 6);
    // Half a pixel inside the edge is the outermost row of the plot, where a trace held at the
    // limit has to show.
    EXPECT_TRUE(painterInk(paintPixel(image, high, plot.top() + 0.5)));
    EXPECT_TRUE(painterInk(paintPixel(image, low, plot.bottom() - 0.5)));
    // Nothing outside the plot.
    EXPECT_EQ(paintPixel(image, high, plot.top() - 2).alpha(), 0);
    // Only red is bounded below the plot, unlike the full transparency asked for above it, so
    // other ink in that row does not fail the test.
    EXPECT_LT(paintPixel(image, low, plot.bottom() + 1).red(), 40);
}

// Paints the same inputs twice, fresh and then stale. The fresh image proves that ribbon and glow
// do show at the sampled points, so their absence in the stale one means something.
TEST(RecorderPainter, StaleChartsDrawNeutralTracesWithoutRibbonAreaOrGlow)
{
    RecorderSeries pen = paintPen(painterFlat(60), kPainterRed);
    // The points are copied out, given a low and high of 12 and 28 around the flat 17, and put
    // back as a new RecorderPoints.
    std::vector<RecorderPoint> points(pen.points.begin(), pen.points.end());
    for (RecorderPoint &p : points) {
        p.low = 12;
        p.high = 28;
    }
    pen.points = RecorderPoints(std::move(points));
    const QList<RecorderSeries> pens{pen};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    RecorderPainterInputs in = paintInputs(pens, layout);
    const double x = painterX(*layout, 30);
    const double y = painterY(*layout, 17);
    const double ribbonY = painterY(*layout, 14); // inside the ribbon, off the grid lines
    const QImage fresh = paintImage(in);
    EXPECT_GT(paintPixel(fresh, x, ribbonY).red(), 40) << "the ribbon is drawn";
    EXPECT_GT(paintPixel(fresh, x, y - 3).red(), 30) << "the glow is drawn";

    in.isStale = true;
    const QImage stale = paintImage(in);
    EXPECT_TRUE(paintClose(paintPixel(stale, x, y), in.style.neutral)) << paintName(paintPixel(stale, x, y));
    EXPECT_TRUE(paintClose(paintPixel(stale, x, ribbonY), in.style.background)) << "no ribbon";
    // 6 pixels under the trace is where the area fill would lie, and 3 pixels above it is where
    // the fresh image showed glow.
    EXPECT_TRUE(paintClose(paintPixel(stale, x, y + 6), in.style.background)) << "no area";
    EXPECT_TRUE(paintClose(paintPixel(stale, x, y - 3), in.style.background)) << "no glow";
}

// The share of a plot row's pixels close to a colour.
double painterRowShare(const QImage &image, const QRectF &plot, double y, const QColor &color, int tolerance = 8)
{
    int hits = 0;
    int total = 0;
    // Steps through pixel centres, one logical pixel at a time. For a dashed line the share
    // approximates on / (on + off), whatever the phase of the dashes.
    for (double x = plot.left() + 0.5; x < plot.right(); x += 1) {
        ++total;
        if (paintClose(paintPixel(image, x, y), color, tolerance))
            ++hits;
    }
    // A plot without width gives a share of 0 instead of a division by zero.
    return total ? double(hits) / total : 0;
}

// Paints one pen three ways: as a plain chart, as an instrument, and as a stale instrument. The
// same layout serves all three, so a position keeps its value from image to image.
TEST(RecorderPainter, SetpointsThresholdBandsAndLimitRulesWhereThePartsPutThem)
{
    RecorderSeries pen = paintPen(painterFlat(60), kPainterRed);
    pen.setpoint = 22.5;
    pen.thresholds = {{std::nullopt, QColor(0x22, 0xC5, 0x5E)}, {25.0, QColor(0xD6, 0x35, 0x28)}};
    const QList<RecorderSeries> pens{pen};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    // The positions below assume a scale of exactly 10 to 30: 27.5 must be inside the band above
    // 25, and the limit at 40 must be off the scale.
    ASSERT_DOUBLE_EQ(layout->leftScale()->min, 10);
    ASSERT_DOUBLE_EQ(layout->leftScale()->max, 30);
    const QRectF plot = layout->plot();
    RecorderPainterInputs in = paintInputs(pens, layout);
    const RecorderStyle &style = in.style;

    // Without an instrument: the setpoint's dashed line (8 on, 5 off) and
    // the threshold band above 25; the last value (30) lies in it.
    const QImage chart = paintImage(in);
    const double spShare = painterRowShare(chart, plot, painterY(*layout, 22.5), style.textSecondary, 10);
    // Dashes of 8 on and 5 off cover 8 / 13, about 0.62 of the row. A solid line would give a
    // share near 1 and a missing one near 0, both outside the bounds.
    EXPECT_GT(spShare, 0.5);
    EXPECT_LT(spShare, 0.75);
    const double bandY = painterY(*layout, 27.5);
    const QColor active = paintOver(QColor(0xD6, 0x35, 0x28), 0.22, style.background);
    // 3 pixels from the left edge the trace is still climbing from 10 to 17, far below 27.5, so
    // only the band colours this pixel.
    EXPECT_TRUE(paintClose(paintPixel(chart, plot.left() + 3, bandY), active, 4))
        << paintName(paintPixel(chart, plot.left() + 3, bandY));

    // As an instrument: no threshold band, the normal band shaded, a rule
    // at 25 (4 on, 3 off) and none for a limit outside the scale.
    RecorderInstrumentPresentation instrument;
    // The normal band is open downwards and ends at 25. Of the two rules, 25 is on the scale and
    // 40 is above its top of 30.
    instrument.shading = RecorderBandShading{{{-std::numeric_limits<double>::infinity(), 25}},
                                             {{25, u"25"_s, true, SafetyFamily::alarm},
                                              {40, u"40"_s, true, SafetyFamily::alarm}}};
    in.instrument = instrument;
    const QImage instrumentChart = paintImage(in);
    const double ruleShare = painterRowShare(instrumentChart, plot, painterY(*layout, 25), style.axisLabel, 10);
    // Dashes of 4 on and 3 off cover 4 / 7, about 0.57 of the row.
    EXPECT_GT(ruleShare, 0.45);
    EXPECT_LT(ruleShare, 0.7);
    // A rule for 40 clamped to the scale would show up in the top row, so hardly any of that row
    // may have the rule's colour.
    EXPECT_LT(painterRowShare(instrumentChart, plot, plot.top() + 0.5, style.axisLabel, 10), 0.05);
    EXPECT_TRUE(paintClose(paintPixel(instrumentChart, plot.left() + 3, bandY), style.background, 4))
        << "no threshold band";
    // (stale, so that no area lies over the shading)
    in.isStale = true;
    const QImage staleInstrument = paintImage(in);
    const QColor shaded = paintOver(style.shade, style.shadeOpacity, style.background);
    // At this x the trace has already risen above 11.5, so the point is under the line, where a
    // fresh chart would have its area.
    EXPECT_TRUE(paintClose(paintPixel(staleInstrument, plot.left() + 3, painterY(*layout, 11.5)), shaded, 4))
        << paintName(paintPixel(staleInstrument, plot.left() + 3, painterY(*layout, 11.5)));
}

// The pen tip belongs to the present reading, so it may show only while the view reaches the end
// of the data. Both the anchor and the painted overlay are checked, since either could be right
// without the other.
TEST(RecorderPainter, PresentReadingMarksOnlyAtTheLiveEnd)
{
    RecorderSeries pen = paintPen(painterFlat(60), kPainterRed);
    pen.lastText = u"30.0"_s;
    const QList<RecorderSeries> pens{pen};
    const double endMs = double(kPaintT0 + 59 * 60'000);
    auto coverage = std::make_shared<Coverage>();
    coverage->add(kPaintT0 - 3'600'000, kPaintT0 + 60 * 60'000);
    // The domain starts an hour before the first sample, which leaves room to pan a 40-minute view
    // back.
    const PanDomain domain{double(kPaintT0 - 3'600'000), endMs, coverage};

    // One percent of a 40-minute view is 24 s. The last case ends 12 s before the live end and
    // still counts as live; the second ends 20 minutes before it and does not.
    const struct {
        const char *name;
        std::optional<RecorderViewWindow> view;
        bool live;
    } cases[] = {
        {"the whole extent", std::nullopt, true},
        {"panned back", RecorderViewWindow{endMs - 40 * 60'000, endMs - 20 * 60'000}, false},
        {"back within 1 % of the span", RecorderViewWindow{endMs - 40 * 60'000 - 12'000, endMs - 12'000}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, domain, c.view);
        ASSERT_TRUE(layout);
        RecorderPainterInputs in = paintInputs(pens, layout);
        // Leaves the chart itself out of the image, so any pixel that is not transparent comes
        // from the overlay.
        in.overlayOnly = true;
        const RecorderPainter tip(in);
        EXPECT_EQ(tip.penTipAnchor().has_value(), c.live);
        const QImage overlay = paintImage(in);
        bool drawn = false;
        for (int y = 0; y < overlay.height() && !drawn; ++y) {
            for (int x = 0; x < overlay.width() && !drawn; ++x)
                drawn = qAlpha(overlay.pixel(x, y)) != 0;
        }
        EXPECT_EQ(drawn, c.live);
        if (c.live) {
            const QPointF anchor = *tip.penTipAnchor();
            // The middle of the tip is the pen's colour moved 35 % of the way to the style's info
            // colour.
            const QColor core = recorderLerpColor(kPainterRed, in.style.info, 0.35);
            EXPECT_TRUE(paintClose(paintPixel(overlay, anchor.x(), anchor.y()), core));
        }
    }
}

// Rebuilds the pill's rectangle from the tip anchor and the text size, then compares its fill with
// the expected ink at 0.16 over the background. The geometry here has to follow any change to the
// pill's padding, offset or font.
TEST(RecorderPainter, PillInkFollowsTheEndpointFamilyAsAnInstrument)
{
    RecorderSeries pen = paintPen(painterFlat(60), kPainterRed);
    pen.lastText = u"30.0"_s;
    const QList<RecorderSeries> pens{pen};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    RecorderPainterInputs in = paintInputs(pens, layout);
    const QPointF anchor = *RecorderPainter(in).penTipAnchor();
    // Measured in the label font at weight 600; another weight would give another width and shift
    // the computed left edge.
    const RecorderText text = RecorderText::of(pen.lastText, in.style.label.withWeight(600));
    // The pill is the text plus 12 wide and ends 8 left of the anchor. With an anchor at 380 and a
    // text 28 wide, its left edge is 380 - 40 - 8 = 332.
    const double left = anchor.x() - (text.width + 12) - 8;
    const QRectF plot = layout->plot();
    const double height = text.height + 6;
    // The last value, 30, is the top of the scale, so a pill centred on the anchor would stick out
    // of the plot. The clamp moves it to 1 pixel below the top edge.
    const double top = std::clamp(anchor.y() - height / 2, plot.top() + 1, plot.bottom() - height - 1);
    // Just inside the left edge at half height, to hit the fill and not the text.
    const QPointF inside(left + 2.5, top + height / 2);

    // An empty family leaves the instrument unset. The last case has the alarm family as well, to
    // show that stale wins over it.
    const struct {
        const char *name;
        std::optional<SafetyFamily> family;
        bool stale;
        QColor ink;
    } cases[] = {
        {"the pen's pill colour", std::nullopt, false, kPainterRed},
        {"neutral as an instrument", SafetyFamily::neutral, false, in.style.textPrimary},
        {"warning", SafetyFamily::warning, false, in.style.warningText},
        {"alarm", SafetyFamily::alarm, false, in.style.criticalText},
        {"stale", SafetyFamily::alarm, true, in.style.neutral},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecorderPainterInputs shown = paintInputs(pens, layout);
        if (c.family)
            shown.instrument = RecorderInstrumentPresentation{std::nullopt, *c.family};
        shown.isStale = c.stale;
        const QImage image = paintImage(shown);
        const QColor fill = paintOver(c.ink, 0.16, in.style.background);
        EXPECT_TRUE(paintClose(paintPixel(image, inside.x(), inside.y()), fill, 4))
            << paintName(paintPixel(image, inside.x(), inside.y())) << " vs " << paintName(fill);
    }
}

// The layout comes from the visible pen, so an empty image is due to the pens and not to a missing
// layout. One pen is hidden by its visibility and the other by being a setpoint.
TEST(RecorderPainter, AChartWithEveryPenHiddenDrawsNothing)
{
    RecorderSeries pen = paintPen(painterFlat(60), kPainterRed);
    const QList<RecorderSeries> shown{pen};
    const std::optional<RecorderLayout> layout = paintLayout(shown);
    ASSERT_TRUE(layout);
    RecorderSeries setpoints = pen;
    setpoints.isSetpoint = true;
    const QList<RecorderSeries> hidden{pen.withVisible(false), setpoints};
    const QImage image = paintImage(paintInputs(hidden, layout));
    // The assertion ends the test at the first painted pixel instead of reporting thousands of
    // them.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0);
    }
}

// The cursor overlay's pixels outside a column around x.
int painterOverlayPixelsAwayFrom(const QImage &image, double x)
{
    // Counts painted pixels whose centre is more than 2 from x, so the cursor line and its soft
    // edges are left out. It compares raw pixel columns with a layout x, which agree only at a
    // pixel ratio of 1.
    int n = 0;
    for (int py = 0; py < image.height(); ++py) {
        for (int px = 0; px < image.width(); ++px) {
            if (std::abs(px + 0.5 - x) > 2 && qAlpha(image.pixel(px, py)) != 0)
                ++n;
        }
    }
    return n;
}

// Moves the cursor over three times on one layout: minute 30 in the unfetched stretch from 20 to
// 40, minute 10 in fetched data, and minute 58 near the right edge.
TEST(RecorderPainter, CursorShowsDotsAndACardOnlyOverFetchedData)
{
    const QList<RecorderSeries> pens{paintPen(painterFlat(60), kPainterRed)};
    auto coverage = std::make_shared<Coverage>();
    coverage->add(kPaintT0, kPaintT0 + 20 * 60'000);
    coverage->add(kPaintT0 + 40 * 60'000, kPaintT0 + 60 * 60'000);
    const PanDomain domain{double(kPaintT0), double(kPaintT0 + 59 * 60'000), coverage};
    const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, domain);
    ASSERT_TRUE(layout);
    RecorderPainterInputs in = paintInputs(pens, layout);
    in.overlayOnly = true;
    // The live tip is part of the overlay too and would be counted as pixels away from the cursor.
    in.drawPenTip = false;
    const QRectF plot = layout->plot();

    // Over unfetched time: the dashed line alone.
    in.cursorTimeMs = kPaintT0 + 30 * 60'000;
    const QImage pending = paintImage(in);
    const double xPending = painterX(*layout, 30);
    // The pen does have samples at minute 30, so a dot or card here would mean that the coverage
    // was ignored.
    EXPECT_EQ(painterOverlayPixelsAwayFrom(pending, xPending), 0);
    EXPECT_NE(qAlpha(pending.pixel(int(xPending), int(plot.top()) + 1)), 0);

    // Over data: a dot on the pen and the card to the right of the cursor.
    in.cursorTimeMs = kPaintT0 + 10 * 60'000;
    const QImage onData = paintImage(in);
    const double x = painterX(*layout, 10);
    EXPECT_TRUE(painterInk(paintPixel(onData, x, painterY(*layout, 17))));
    EXPECT_NE(paintPixel(onData, x + 20, plot.top() + 12).alpha(), 0) << "card right of the cursor";
    EXPECT_EQ(paintPixel(onData, x - 20, plot.top() + 12).alpha(), 0);

    // Near the right edge the card flips to the left.
    in.cursorTimeMs = kPaintT0 + 58 * 60'000;
    const QImage nearEdge = paintImage(in);
    const double xEdge = painterX(*layout, 58);
    EXPECT_NE(paintPixel(nearEdge, xEdge - 20, plot.top() + 12).alpha(), 0) << "card left of the cursor";
    // Minute 58 is one minute short of the edge, less than 7 pixels, so 10 to the right would
    // leave the plot; the sample is held just inside it.
    EXPECT_EQ(paintPixel(nearEdge, std::min(plot.right() - 1, xEdge + 10), plot.top() + 12).alpha(), 0);
}

TEST(RecorderPainter, DeviationRibbonColouredByDistanceFromTheSetpoint)
{
    // A constant deviation of 1 with a deadband of 2: halfway between the
    // muted text and the warning fill, at opacity 0.1 + 0.16 / 2.
    RecorderSeries pen = paintPen(std::vector<double>(60, 17.0), kPainterRed);
    pen.setpoint = 18;
    pen.deadband = 2;
    const QList<RecorderSeries> pens{pen};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    const RecorderPainterInputs in = paintInputs(pens, layout);
    const QImage image = paintImage(in);
    const QColor expected =
        paintOver(recorderLerpColor(in.style.textMuted, in.style.warningFill, 0.5), 0.18, in.style.background);
    // 17.5 is midway between the trace at 17 and the setpoint at 18, so the ribbon is seen without
    // either line over it.
    const QColor got = paintPixel(image, painterX(*layout, 30), painterY(*layout, 17.5));
    EXPECT_TRUE(paintClose(got, expected, 3)) << paintName(got) << " vs " << paintName(expected);
}

// Uses one wide and one tiny gap in the same coverage. The domain is 59 minutes on less than 400
// pixels, so the one-second gap is about 0.1 pixel wide at most and the ten-minute one tens of
// pixels.
TEST(RecorderPainter, UnfetchedGapsHatchedOnlyFromAQuarterPixel)
{
    const QList<RecorderSeries> pens{paintPen(painterFlat(60), kPainterRed)};
    auto coverage = std::make_shared<Coverage>();
    const std::int64_t end = kPaintT0 + 60 * 60'000;
    coverage->add(kPaintT0, kPaintT0 + 10 * 60'000);
    coverage->add(kPaintT0 + 20 * 60'000, kPaintT0 + 40 * 60'000);          // a ten-minute gap before
    coverage->add(kPaintT0 + 40 * 60'000 + 1'000, end);                      // a one-second gap before
    const PanDomain domain{double(kPaintT0), double(kPaintT0 + 59 * 60'000), coverage};
    const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, domain);
    ASSERT_TRUE(layout);
    const RecorderPainterInputs in = paintInputs(pens, layout);
    const QImage image = paintImage(in);
    // Pixels off the background between the grid lines at 25 and 20, above the trace.
    const auto groundPixels = [&](double x0, double x1) {
        // Rows start and stop 2 pixels short of the grid lines, whose ink would otherwise be
        // counted as hatching.
        int n = 0;
        for (int y = int(painterY(*layout, 25)) + 2; y < int(painterY(*layout, 20)) - 2; ++y) {
            for (int x = int(std::ceil(x0)); x < int(x1); ++x)
                n += !paintClose(image.pixelColor(x, y), in.style.background, 4);
        }
        return n;
    };
    // Checks the premise of the test: if the layout made this gap a quarter pixel or wider,
    // hatching it would be right.
    ASSERT_LT(layout->xOfMs(double(kPaintT0 + 40 * 60'000 + 1'000)) - painterX(*layout, 40), 0.25);
    EXPECT_GT(groundPixels(painterX(*layout, 10), painterX(*layout, 20)), 50) << "the wide gap is hatched";
    EXPECT_EQ(groundPixels(painterX(*layout, 40) - 2, painterX(*layout, 40) + 3), 0) << "the narrow one is not";
    // The hatching leaves ground between its lines.
    const double x = (painterX(*layout, 10) + painterX(*layout, 20)) / 2;
    // Looks at 7 neighbouring pixels in one row in the middle of the wide gap; at least 3 must
    // still be background, so a solid fill fails.
    int ground = 0;
    for (int dx = 0; dx < 7; ++dx)
        ground += paintClose(paintPixel(image, x + dx, painterY(*layout, 22.5)), in.style.background, 4);
    EXPECT_GE(ground, 3);
}

// Compares whole images, which checks label and line together. The rules at 25 and 25.5 are a
// fortieth of the scale apart, under 5 pixels in this chart, so their labels collide.
TEST(RecorderPainter, OverlappingLimitLabelsLeaveTheMostSevereAndEveryLine)
{
    RecorderSeries pen = paintPen(painterFlat(60), kPainterRed);
    const QList<RecorderSeries> pens{pen};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    RecorderPainterInputs in = paintInputs(pens, layout);
    in.isStale = true;
    // Replaces the instrument in the shared inputs on each call, so the three images differ in
    // nothing but their rules.
    const auto withRules = [&](QList<RecorderLimitRule> rules) {
        RecorderInstrumentPresentation instrument;
        instrument.shading = RecorderBandShading{{}, std::move(rules)};
        in.instrument = instrument;
        return paintImage(in);
    };
    const QImage both = withRules({{25, u"WARN"_s, true, SafetyFamily::warning},
                                   {25.5, u"ALARM"_s, true, SafetyFamily::alarm}});
    const QImage alarmOnly = withRules({{25, QString(), true, SafetyFamily::warning},
                                        {25.5, u"ALARM"_s, true, SafetyFamily::alarm}});
    const QImage warningOnly = withRules({{25, u"WARN"_s, true, SafetyFamily::warning},
                                          {25.5, QString(), true, SafetyFamily::alarm}});
    // The reference has the same two rules but no text on the warning. Equality therefore means
    // that the WARN label gave way while its line at 25 stayed.
    EXPECT_EQ(both, alarmOnly);
    EXPECT_NE(both, warningOnly);
}

TEST(RecorderPainter, TimeLabelsStayInsideThePlot)
{
    for (const double width : {400.0, 160.0}) {
        SCOPED_TRACE(width);
        const QList<RecorderSeries> pens{paintPen(painterFlat(60), kPainterRed)};
        const std::optional<RecorderLayout> layout = paintLayout(pens, {width, 200});
        ASSERT_TRUE(layout);
        const QImage image = paintImage(paintInputs(pens, layout), QSize(int(width), 200));
        const QRectF plot = layout->plot();
        // Start values that fail on their own: if no label ink is found, left stays at the image
        // width and right at -1, and the checks below catch it.
        int left = image.width();
        int right = -1;
        // Below the lowest value label, which is centred on the plot's bottom edge.
        for (int y = int(plot.bottom()) + 8; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Skips very faint antialiased pixels, which could reach past the true edge of a
                // label.
                if (qAlpha(image.pixel(x, y)) > 40) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        // The first label starts at the plot's left edge, the last ends at its right edge.
        EXPECT_GE(left, int(plot.left()) - 1);
        EXPECT_LE(left, int(plot.left()) + 3);
        EXPECT_LE(right, int(std::ceil(plot.right())));
        EXPECT_GE(right, int(plot.right()) - 4);
    }
}

// A dashboard panel through the mapping, the layout and the painter: a
// reading missing from the frame leaves a gap, the configured setpoint is a
// dashed line at its value, and the pill shows the mapped last value.
TEST(RecorderPainter, ScenarioAMappedPanelWithAMissingReading)
{
    FieldValues times(true);
    FieldValues flow;
    // The same shape as painterFlat, 10 then 17s then 30, with a null at minute 30.
    for (int i = 0; i < 60; ++i) {
        times.appendNumber(double(kPaintT0 + i * 60'000));
        if (i == 30)
            flow.appendNull();
        else
            flow.appendNumber(i == 0 ? 10 : i == 59 ? 30 : 17);
    }
    FieldConfigDefaults config;
    config.custom = QJsonObject{{u"setpoint"_s, 22.5}};
    const DataFrame frame({Field(u"time"_s, FieldType::time, times), Field(u"flow"_s, FieldType::number, flow, config)},
                          std::nullopt, std::nullopt);
    Panel panel;
    panel.type = u"timeseries"_s;
    // The palette holds kPainterRed alone, so the mapped series gets the colour that painterInk
    // looks for.
    const RecorderMapping mapping =
        RecorderMapping::fromPanel(panel, {frame}, KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark),
                                   {kPainterRed}, QColor(0xEC, 0xF2, 0xF6));
    ASSERT_EQ(mapping.series.size(), 1);
    const std::optional<RecorderLayout> layout = paintLayout(mapping.series);
    ASSERT_TRUE(layout);
    RecorderPainterInputs in = paintInputs(mapping.series, layout);
    in.leftUnit = mapping.leftUnit;
    const QImage image = paintImage(in);
    const double y = painterY(*layout, 17);
    // The middle between samples 29 and 31 is the time of the missing sample 30.
    const double gapX = (painterX(*layout, 29) + painterX(*layout, 31)) / 2;
    EXPECT_LT(paintPixel(image, gapX, y).red(), 20) << "no line across the missing reading";
    EXPECT_TRUE(painterInk(paintPixel(image, painterX(*layout, 15), y)));
    const double spShare =
        painterRowShare(image, layout->plot(), painterY(*layout, 22.5), in.style.textSecondary, 10);
    EXPECT_GT(spShare, 0.5);
    EXPECT_LT(spShare, 0.75);
    EXPECT_TRUE(RecorderPainter(in).penTipAnchor().has_value());
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

using namespace korvo::testing;

// Compares the column of each gap with one 4 pixels to its left. If two runs both filled their
// shared column, the translucent area and glow would be laid twice there and look stronger than
// beside it.
TEST(RecorderPainter, AThinnedPensAreaAndGlowAreLaidOnceWhereTwoRunsShareAColumn)
{
    // Twenty samples a device-pixel column, flat between 16.8 and 17.2, with
    // single missing samples inside columns across the plot: the runs on
    // either side of each gap share its column, and the area and glow
    // there look as in every other column.
    for (const double dpr : {1.0, 1.5, 2.0}) {
        // 20 samples for each device pixel of the image's width: 8,000 at a ratio of 1, 12,000 at
        // 1.5 and 16,000 at 2.
        const std::size_t n = std::size_t(20 * 400 * dpr);
        std::vector<double> values(n);
        for (std::size_t i = 0; i < n; ++i)
            values[i] = i % 2 ? 16.8 : 17.2;
        values.front() = 10;
        values.back() = 30;
        std::vector<std::size_t> gaps;
        // Keeps a ninth of the samples clear at both ends, away from the steep first and last
        // values. At a ratio of 1 the gaps run from 888 in steps of 347 + 7 = 354, many columns
        // apart, so the column 4 pixels beside a gap has none of its own.
        for (std::size_t i = n / 9; i < n - n / 9; i += n / 23 + 7)
            gaps.push_back(i);
        for (const std::size_t i : gaps)
            values[i] = kPaintGap;
        // The samples are 1000 ms apart, so each painterX call below has to pass 1000 too.
        const QList<RecorderSeries> pens{paintPen(values, QColor(0x00, 0xCF, 0xF4), 1000)};
        const std::optional<RecorderLayout> layout = paintLayout(pens);
        ASSERT_TRUE(layout);
        const QImage image = paintImage(paintInputs(pens, layout), {400, 200}, dpr);
        const double areaY = painterY(*layout, 13.5);           // under the line, between grid lines
        const double glowY = painterY(*layout, 17.2) - 2.5; // above the line, inside its glow
        for (const std::size_t i : gaps) {
            const double x = painterX(*layout, i, 1000);
            for (const double y : {areaY, glowY}) {
                const QColor here = paintPixel(image, x, y);
                const QColor beside = paintPixel(image, x - 4, y);
                // Exact equality, with no tolerance, since even a slightly darker or lighter
                // column would be a seam.
                EXPECT_EQ(here, beside) << "dpr " << dpr << " gap at " << i << " y " << y << ": "
                                        << paintName(here) << " against " << paintName(beside);
            }
        }
        // Guards the glow comparison: if the row at glowY were plain background, all its columns
        // would match without testing anything. It must differ from a row 12 pixels above the
        // line.
        EXPECT_NE(paintPixel(image, painterX(*layout, n / 2, 1000), glowY),
                  paintPixel(image, painterX(*layout, n / 2, 1000), painterY(*layout, 17.2) - 12))
            << "the glow row is inside the glow";
    }
}

} // namespace
} // namespace korvo
