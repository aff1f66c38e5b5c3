// The screenshot's markup: stroke widths and the fitted frame, the annotator's
// drag gestures in image pixels, and baking marks into the picture that
// leaves the device.
#include "features/field_report/state/reportmarkup.h"
#include "features/field_report/ui/markupbaking.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// A picture whose every pixel differs from black, so an erased pixel shows.
QImage busyPicture(int width, int height)
{
    // ARGB32 lets setPixelColor and pixel work on plain 8-bit channels, so later comparisons can
    // be exact.
    QImage image(width, height, QImage::Format_ARGB32);
    // Red runs from 40 to 239 and green from 60 to 239 while blue stays at 200, so the channels
    // stay in range and no pixel is black or white. Neighbouring pixels differ, so a picture
    // shifted by one pixel would also show.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor(40 + x % 200, 60 + y % 180, 200, 255));
    return image;
}

// Compares exactly, alpha included, so a nearly black or half-transparent pixel counts as not
// erased. The area must lie inside the image, and an empty area passes because the loops do not
// run.
bool allPureBlack(const QImage &image, const QRect &area)
{
    // QRect::bottom() and right() name the last row and column inside the rectangle, hence <= in
    // both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgba(0, 0, 0, 255))
                return false;
    return true;
}

} // namespace

TEST(Markup, StrokeWidthFollowsImageWidthWithinItsBounds)
{
    // The rows fit width / 220 held between 3 and 12: 660 gives exactly 3, 1320 gives 6 and 2640
    // gives exactly 12. 400 would give about 1.8 and is raised to 3; 3000 would give about 13.6
    // and is cut to 12.
    const struct {
        double width;
        double stroke;
    } table[] = {{0, 3}, {400, 3}, {660, 3}, {1320, 6}, {2200, 10}, {2640, 12}, {3000, 12}};
    for (const auto &row : table)
        EXPECT_DOUBLE_EQ(markStrokeWidth(row.width), row.stroke) << row.width;
}

TEST(Markup, FittedFrameCentresTheImageAndKeepsItsAspect)
{
    // The smaller of the two side ratios wins. For 2000 x 1000 in 1000 x 1000 that is min(0.5, 1)
    // = 0.5, so the frame is 1000 x 500 and starts at (1000 - 500) / 2 = 250 down. The third row
    // shows that small pictures are scaled up. The last three have a zero or negative side and
    // must give an empty frame with scale 1, which stays usable as a divisor.
    const struct {
        QSizeF image, box;
        QRectF frame;
        double scale;
    } table[] = {
        {{2000, 1000}, {1000, 1000}, {0, 250, 1000, 500}, 0.5},
        {{1000, 2000}, {1000, 1000}, {250, 0, 500, 1000}, 0.5},
        {{400, 300}, {800, 600}, {0, 0, 800, 600}, 2},
        {{2000, 1000}, {1000, 0}, {0, 0, 0, 0}, 1},
        {{0, 1000}, {1000, 1000}, {0, 0, 0, 0}, 1},
        {{2000, 1000}, {-5, 100}, {0, 0, 0, 0}, 1},
    };
    for (const auto &row : table) {
        const FittedFrame fit = fittedFrame(row.image, row.box);
        EXPECT_EQ(fit.frame, row.frame) << row.image.width() << "x" << row.image.height() << " in "
                                        << row.box.width() << "x" << row.box.height();
        EXPECT_DOUBLE_EQ(fit.scale, row.scale);
    }
}

TEST(Markup, SummaryCountsCirclesAndHiddenAreas)
{
    const CircleMark circle{{{1, 1}, {5, 5}}};
    const RedactionMark area{{0, 0, 10, 10}};
    // Circles come first whatever the order of the marks, and a kind with no marks is left out
    // along with its separator.
    const struct {
        QList<ReportMark> marks;
        QString summary;
    } table[] = {
        {{}, u""_s},
        {{circle}, u"1 circled"_s},
        {{area, area}, u"2 hidden"_s},
        {{circle, area, circle}, u"2 circled · 1 hidden"_s},
    };
    for (const auto &row : table) {
        const ReportMarkup markup(row.marks);
        EXPECT_EQ(markup.summary(), row.summary);
        EXPECT_EQ(markup.isEmpty(), row.marks.isEmpty());
    }
}

TEST(Markup, DragsBecomeMarksInImagePixelsClampedToThePicture)
{
    // A 2000 x 1000 picture shown in a 1000 x 1000 canvas: scale 0.5, frame
    // from (0, 250) to (1000, 750).
    const QSizeF canvas(1000, 1000);
    ReportAnnotator annotator;
    // The picture's size has to be known before a gesture can be mapped to image pixels. Setting
    // it adds no mark, so there is still nothing to edit.
    annotator.setImageSize({2000, 1000});
    EXPECT_FALSE(annotator.canEdit());

    // Start and finish without an extend in between leaves no mark behind.
    annotator.start({100, 300}, canvas);
    annotator.finish();
    EXPECT_TRUE(annotator.marks().isEmpty()) << "a tap is not a circle";

    // A canvas point maps to ((x - 0) / 0.5, (y - 250) / 0.5), so (100, 300) becomes (200, 100).
    // The far end maps to (2400, -300) and is clamped to (2000, 0).
    annotator.start({100, 300}, canvas);
    annotator.extend({1200, 100}, canvas); // beyond the picture: lands on its corner
    // The drag is held as the pending mark until finish() moves it into the list.
    ASSERT_TRUE(annotator.pending());
    annotator.finish();
    EXPECT_FALSE(annotator.pending());
    ASSERT_EQ(annotator.marks().size(), 1);
    EXPECT_EQ(annotator.marks().at(0), ReportMark(CircleMark{{{200, 100}, {2000, 0}}}));

    annotator.setTool(MarkupTool::redact);
    // 1 canvas unit = 2 image pixels: 1 wide is 2 pixels and is dropped, 1.5 is 3 and kept.
    annotator.start({10, 300}, canvas);
    // The drag covers 2 x 20 image pixels, so being too narrow is enough to drop it, however tall
    // it is.
    annotator.extend({11, 310}, canvas);
    annotator.finish();
    EXPECT_EQ(annotator.marks().size(), 1) << "a hidden area 2 pixels wide is dropped";
    // The ends map to (23, 103) and (20, 100). The stored rectangle has its origin at the top left
    // and a positive size, whichever way the drag went.
    annotator.start({11.5, 301.5}, canvas);
    annotator.extend({10, 300}, canvas); // dragged up and left
    annotator.finish();
    // Asserted rather than expected, because at(1) below would be out of range on a shorter list.
    ASSERT_EQ(annotator.marks().size(), 2);
    EXPECT_EQ(annotator.marks().at(1), ReportMark(RedactionMark{{20, 100, 3, 3}}));
    EXPECT_EQ(annotator.result().summary(), u"1 circled · 1 hidden"_s);

    // Undo takes off the newest mark, here the hidden area, and the circle drawn before it stays.
    annotator.undo();
    EXPECT_EQ(annotator.result().summary(), u"1 circled"_s);
    annotator.clear();
    EXPECT_FALSE(annotator.canEdit());
}

TEST(Markup, AnnotatorStartsFromTheGivenMarksAndMapsNothingBeforeDecoding)
{
    const ReportMarkup start({RedactionMark{{0, 0, 10, 10}}});
    ReportAnnotator annotator(start);
    // Marks handed over at construction count as editable, even before a picture size is set.
    EXPECT_TRUE(annotator.canEdit());
    EXPECT_EQ(annotator.toImage({300, 400}, {1000, 1000}), QPointF(0, 0)) << "no picture decoded yet";
    // This removes the mark from the annotator's own list; the markup it was built from must keep
    // its one hidden area.
    annotator.undo();
    EXPECT_EQ(start.redactions(), 1) << "the starting markup is left as it was";
}

TEST(MarkupBaking, HiddenAreasArePureBlackAtThePicturesOwnSize)
{
    const QImage picture = busyPicture(321, 207);
    const QColor accent(255, 120, 0);
    // A circle drawn first and one drawn after the hidden area: both lie over it.
    const ReportMarkup markup({CircleMark{{{0, 50}, {320, 50}}}, RedactionMark{{10.4, 20.6, 100.2, 60.1}},
                               CircleMark{{{0, 70}, {320, 70}}}});

    // bakeMarkup takes and returns encoded bytes, and the optional is empty when no picture could
    // be made.
    const std::optional<QByteArray> baked = bakeMarkup(encodePng(picture), markup, accent);
    ASSERT_TRUE(baked);
    // PNG is lossless, so pixels outside the marks can be compared for equality after the round
    // trip. The conversion gives the decoded image the same format as the source picture.
    const QImage out = QImage::fromData(*baked, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(out.isNull());
    EXPECT_EQ(out.size(), picture.size());

    // Every pixel the area touches is erased, including the partly covered edges.
    // (Rows 48 to 51 and 68 to 71 carry the circles.)
    EXPECT_TRUE(allPureBlack(out, QRect(10, 20, 101, 28)));
    // The area spans x 10.4 to 110.6 and y 20.6 to 80.7. Rounded outwards that is columns 10 to
    // 110, 101 of them, and rows 20 to 80. The three checks cover rows 20 to 47, 52 to 67 and 72
    // to 80.
    EXPECT_TRUE(allPureBlack(out, QRect(10, 52, 101, 16)));
    EXPECT_TRUE(allPureBlack(out, QRect(10, 72, 101, 9)));
    // Both corners of this circle have y = 50, so it flattens into a horizontal stroke that
    // crosses the hidden area at x = 50.
    EXPECT_EQ(out.pixelColor(50, 50), accent) << "the earlier circle is drawn over the hidden area";
    EXPECT_EQ(out.pixelColor(50, 70), accent) << "the later circle is drawn over the hidden area";
    EXPECT_EQ(out.pixel(200, 150), picture.pixel(200, 150)) << "unmarked pixels are kept";
    // Column 9 is the first one left of the area, so the outward rounding must stop at 10.
    EXPECT_EQ(out.pixel(9, 30), picture.pixel(9, 30));
}

TEST(MarkupBaking, NoPictureRatherThanTheUnmarkedOneWhenBakingFails)
{
    const QByteArray png = encodePng(busyPicture(40, 30));
    const ReportMarkup marked({RedactionMark{{0, 0, 10, 10}}});

    EXPECT_EQ(bakeMarkup(png, ReportMarkup(), Qt::red), png) << "no marks: the very same bytes";
    // A truncated file must count as a failure, even if a decoder could recover its upper rows.
    EXPECT_EQ(bakeMarkup(png.left(png.size() / 2), marked, Qt::red), std::nullopt) << "cut short";
    EXPECT_EQ(bakeMarkup(QByteArray("not a picture"), marked, Qt::red), std::nullopt);
    // The last argument replaces the encoder, which makes a failure after successful decoding and
    // painting reachable.
    EXPECT_EQ(bakeMarkup(png, marked, Qt::red, [](const QImage &) { return QByteArray(); }), std::nullopt)
        << "an encoder that gives nothing";
}

TEST(MarkupBaking, CanvasShowsTheMarksWhereTheyFallOnThePicture)
{
    // 400 x 200 picture in a 200 x 200 canvas: scale 0.5, frame from (0, 50) to (200, 150).
    const QImage picture = busyPicture(400, 200);
    QImage canvas(200, 200, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it is filled first. White does not occur in the
    // picture, so a white pixel later means nothing was painted there.
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    // Scaled by 0.5 and moved down by 50, this area lands at (50, 70) with a size of 30 x 30.
    const RedactionMark area{{100, 40, 60, 60}};
    paintAnnotatorCanvas(painter, canvas.size(), picture, ReportMarkup({area}), std::nullopt, Qt::red, Qt::gray);
    // The painter must be finished before the canvas pixels are read.
    painter.end();

    EXPECT_TRUE(allPureBlack(canvas, QRect(50, 70, 30, 30))) << "the hidden area, scaled into the frame";
    EXPECT_EQ(canvas.pixel(100, 20), qRgba(255, 255, 255, 255)) << "nothing is drawn outside the frame";
    // (20, 100) is inside the frame but left of the area, which starts at x = 50.
    EXPECT_NE(canvas.pixel(20, 100), qRgba(0, 0, 0, 255)) << "the picture outside the area shows";

    QImage untouched(200, 200, QImage::Format_ARGB32);
    untouched.fill(Qt::white);
    QPainter empty(&untouched);
    // With a null picture there is no frame to place marks in, so the mark passed here must not be
    // painted either.
    paintAnnotatorCanvas(empty, untouched.size(), QImage(), ReportMarkup({area}), std::nullopt, Qt::red, Qt::gray);
    empty.end();
    EXPECT_EQ(untouched.pixel(100, 100), qRgba(255, 255, 255, 255)) << "nothing before the picture is decoded";
}
