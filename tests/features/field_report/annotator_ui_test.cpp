// The report annotator as a person uses it: opened over a window on a
// screenshot, a circle drawn with the mouse and an area hidden past the
// picture's edge, Undo and Clear, touch and the keyboard, and the ways out:
// "Done" hands back the marks in image pixels (baked as they were seen), Back
// and Escape hand back nothing, and a picture that cannot be decoded closes
// the page at once.
#include "core/kernel/async.h"
#include "core/kernel/container.h"
#include "features/field_report/state/reportmarkup.h"
#include "features/field_report/ui/appframecapture.h"
#include "features/field_report/ui/markupbaking.h"
#include "features/field_report/ui/reportannotatormodel.h"
#include "features/field_report/ui/showreportannotator.h"
#include "modal/modalshell.h"
#include "qml/qmlfixture.h"
#include "qml/steppeduntil.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QImage>
#include <QPointingDevice>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr QSizeF kPicture(400, 200);

QByteArray picturePng()
{
    QImage image(kPicture.toSize(), QImage::Format_ARGB32);
    image.fill(QColor(70, 130, 180));
    for (int x = 0; x < image.width(); x += 40)
        for (int y = 0; y < image.height(); ++y)
            image.setPixelColor(x, y, QColor(240, 240, 240));
    return encodePng(image);
}

using Outcome = std::optional<std::optional<ReportMarkup>>;

// The outer optional of Outcome says whether the page has closed, the inner one whether marks came
// back. Everything but the pointer is taken by value, so the coroutine owns its arguments for as
// long as it is suspended.
QCoro::Task<> annotate(Outcome *outcome, QPointer<QQuickItem> context, ReportMarkup start, QByteArray png)
{
    QCoro::Task<std::optional<ReportMarkup>> shown = showReportAnnotator(context, std::move(start), std::move(png));
    // An empty result still sets the outer optional, because what is assigned below has the inner
    // type. Back therefore reads as "finished, no marks" and not as "still open".
    const std::optional<ReportMarkup> result = co_await std::move(shown);
    *outcome = result;
}

// Each test opens the page with open(), acts through the helpers in picture pixels, and leaves
// with finishWith(), which waits until annotate() has written outcome.
class AnnotatorUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The container is attached to the engine before the shell shows its window, so whatever
        // that window creates already finds it.
        container = std::make_unique<ProviderContainer>(std::vector<Override>{});
        attachContainer(&qml.engine, container.get());
        qml.settler = [] { (void)settleUntilQuiet(); };
        // A fatal failure here skips the test body, but gtest still runs TearDown().
        ASSERT_TRUE(shell.show(QSize(900, 700)));
        qml.settle();
    }
    void TearDown() override
    {
        // The order matters: the items go while the engine still has its container, then the
        // engine is detached, and the container is disposed of last, when no QML can reach it
        // through the engine.
        qml.settle();
        qml.clear();
        qml.settle();
        attachContainer(&qml.engine, nullptr);
        container->dispose();
        (void)settleUntilQuiet();
    }

    // Opens the annotator and waits until its picture shows (or the page has
    // gone again).
    void open(const ReportMarkup &start = {}, const QByteArray &png = picturePng())
    {
        // A test may open the page twice. A result left from the first opening would end the wait
        // below at once.
        outcome.reset();
        // Not awaited: the task ends when the page closes, and until then the test has to drive
        // the window itself.
        fireAndForget(annotate(&outcome, shell.branch(), start, png), u"annotator"_s);
        qml.settle();
        // Either end counts, the picture decoded or the page already gone, so the undecodable
        // picture does not run into the timeout. A failed ASSERT in this helper leaves open(), not
        // the test that called it.
        ASSERT_TRUE(waitUntil([&] { return outcome || (annotator() && annotator()->property("decoded").toBool()); },
                              u"the picture shows"_s));
        // Comes after the wait because windowPoint() and tolerance() work from the canvas's size
        // on screen.
        qml.drawn();
    }
    // Null when there is no page. The wait in open() relies on that while the page is being
    // created or has closed.
    [[nodiscard]] QObject *annotator() const
    {
        QQuickItem *page = qml.item(u"report-annotator"_s);
        return page ? page->property("annotator").value<QObject *>() : nullptr;
    }
    // Looked up anew on each call. windowPoint() and tolerance() dereference the result, so they
    // may be used only while the page is showing.
    [[nodiscard]] QQuickItem *canvas() const { return qml.visibleItem(u"report-annotator-canvas"_s); }
    // Where a pixel of the picture lies in the window.
    [[nodiscard]] QPoint windowPoint(QPointF imagePixel) const
    {
        // The fitted frame gives the picture's place and scale on the canvas. With a scale of 2
        // and a frame starting at (0, 50), pixel (40, 40) would lie at canvas point (80, 130).
        // Rounding to a whole window point then loses up to half a unit on each axis.
        const FittedFrame fit = fittedFrame(kPicture, canvas()->size());
        return canvas()->mapToScene(fit.frame.topLeft() + imagePixel * fit.scale).toPoint();
    }
    // Half a screen pixel in picture pixels, and a little more.
    [[nodiscard]] double tolerance() const { return 0.5 / fittedFrame(kPicture, canvas()->size()).scale + 0.01; }
    // The path needs at least one point. With exactly one there is a press and a release but no
    // move, which is a tap.
    void drag(const QList<QPoint> &path)
    {
        QQuickWindow *window = qml.window.get();
        QTest::mousePress(window, Qt::LeftButton, {}, path.first());
        // Starts at the second point, as the press has already delivered the first.
        for (qsizetype i = 1; i < path.size(); ++i)
            QTest::mouseMove(window, path.at(i));
        QTest::mouseRelease(window, Qt::LeftButton, {}, path.last());
        qml.settle();
    }
    // False for a hidden button as well as a disabled one, so a true result proves both that it is
    // shown and that it can be pressed.
    [[nodiscard]] bool enabled(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        return item && item->isEnabled();
    }
    // Runs the way out, waits for annotate() to finish, then checks that no route and no visible
    // page is left. Anything needed from the canvas has to be read before this call.
    void finishWith(const std::function<void()> &leave)
    {
        leave();
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, u"the annotator completes"_s));
        EXPECT_TRUE(shell.routes().isEmpty());
        EXPECT_EQ(qml.visibleItem(u"report-annotator"_s), nullptr);
    }
    static void expectNear(QPointF actual, QPointF expected, double tolerance)
    {
        EXPECT_NEAR(actual.x(), expected.x(), tolerance);
        EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    }

    // Members are destroyed in reverse order: the shell before the fixture it was built on, and
    // both before the container.
    std::unique_ptr<ProviderContainer> container;
    // Motion is reduced so that tests need not step through the page's fade. The fade test turns
    // it back on for itself.
    QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    ModalShell shell{qml};
    Outcome outcome;
};

// Three drags are made but two marks are expected: the stroke becomes a circle, the tap nothing,
// and the drag with Hide a rectangle from its first point to its last.
TEST_F(AnnotatorUi, ACircleAndAnAreaHiddenPastTheEdgeComeBackInImagePixelsWithDone)
{
    open();
    ASSERT_FALSE(outcome.has_value());
    ASSERT_EQ(shell.routes().size(), 1);
    EXPECT_EQ(qml.visibleItem(u"report-annotator-title"_s)->property("text").toString(), u"Mark it up"_s);
    EXPECT_EQ(qml.visibleItem(u"report-annotator-line"_s)->property("text").toString(),
              u"Circle what is wrong. Hidden areas are ERASED from the picture, not covered."_s);
    EXPECT_FALSE(enabled(u"report-annotator-undo"_s)) << "nothing to undo on an empty start";
    EXPECT_FALSE(enabled(u"report-annotator-clear"_s));
    EXPECT_GE(qml.visibleItem(u"report-annotator-circle"_s)->height(), 48);
    EXPECT_NEAR(qml.visibleItem(u"report-annotator-circle"_s)->width(),
                qml.visibleItem(u"report-annotator-hide"_s)->width(), 1) << "Circle and Hide share the free width";

    // Four corners, and exactly four points are expected back. The release repeats the place of
    // the last move, so it must not add a fifth.
    const QList<QPointF> stroke{{40, 40}, {120, 40}, {120, 120}, {40, 120}};
    QList<QPoint> path;
    for (const QPointF &p : stroke)
        path.append(windowPoint(p));
    drag(path);
    EXPECT_TRUE(enabled(u"report-annotator-undo"_s));
    EXPECT_TRUE(enabled(u"report-annotator-clear"_s));

    drag({windowPoint({200, 100})}); // a tap draws nothing
    qml.click(u"report-annotator-hide"_s);
    // On to the page's margin, right of the canvas and below the picture.
    const QRectF canvasArea = canvas()->mapRectToScene(QRectF(QPointF(0, 0), canvas()->size()));
    // Past the picture on both axes, 6 units right of the canvas and 20 below the picture, so that
    // the right and the bottom edge both have to be clamped.
    const QPoint beyond(int(canvasArea.right()) + 6, windowPoint({0, kPicture.height()}).y() + 20);
    // Still inside the window, so the drag ends at a place the window itself contains.
    ASSERT_LT(beyond.x(), qml.window->width());
    drag({windowPoint({250, 60}), windowPoint({300, 150}), beyond});

    // Read before Done, while the canvas still exists. It allows for the rounding in
    // windowPoint(): at a scale of 2, half a window unit is 0.25 picture pixels, and with the
    // margin 0.26.
    const double near = tolerance();
    finishWith([&] { qml.click(u"report-annotator-done"_s); });
    ASSERT_TRUE(outcome->has_value());
    const QList<ReportMark> &marks = (*outcome)->marks();
    ASSERT_EQ(marks.size(), 2);
    const auto *circle = std::get_if<CircleMark>(&marks.at(0));
    ASSERT_NE(circle, nullptr);
    ASSERT_EQ(circle->points.size(), stroke.size());
    for (qsizetype i = 0; i < stroke.size(); ++i)
        expectNear(circle->points.at(i), stroke.at(i), near);
    const auto *hidden = std::get_if<RedactionMark>(&marks.at(1));
    ASSERT_NE(hidden, nullptr);
    expectNear(hidden->rect.topLeft(), {250, 60}, near);
    // Compared exactly, unlike the corner above: a clamped edge is the picture's own edge,
    // wherever the rounded mouse point fell.
    EXPECT_EQ(hidden->rect.right(), kPicture.width()) << "clamped to the picture's edge";
    EXPECT_EQ(hidden->rect.bottom(), kPicture.height());
    EXPECT_EQ((*outcome)->summary(), u"1 circled · 1 hidden"_s);

    // What the report then carries: the hidden area erased to the picture's
    // edge, at the picture's own size.
    const std::optional<QByteArray> baked = bakeMarkup(picturePng(), **outcome, QColor(0, 120, 200));
    ASSERT_TRUE(baked.has_value());
    const QImage sent = QImage::fromData(*baked, "PNG");
    ASSERT_EQ(sent.size(), kPicture.toSize());
    // toAlignedRect() grows to whole pixels, so a left edge of 249.8 gives 249, a column covered
    // only in part. One pixel further in is covered fully. bottomRight() of a QRect is inclusive,
    // which makes it (399, 199) for a 400 by 200 picture. The literal point checks the same corner
    // without relying on the returned rectangle.
    const QRect erased = hidden->rect.toAlignedRect();
    for (const QPoint &p : {erased.topLeft() + QPoint(1, 1), erased.bottomRight(), QPoint(399, 199)})
        EXPECT_EQ(sent.pixel(p), qRgb(0, 0, 0)) << p.x() << "," << p.y();
}

TEST_F(AnnotatorUi, StartingMarksCanBeUndoneAndClearedAndBackOrEscapeKeepNothing)
{
    // Two marks of different kinds, so that one Undo leaves something for Clear to remove.
    const ReportMarkup start(QList<ReportMark>{CircleMark{{{10, 10}, {30, 30}}}, RedactionMark{{50, 50, 20, 20}}});
    open(start);
    EXPECT_TRUE(enabled(u"report-annotator-undo"_s)) << "opened with marks";
    EXPECT_TRUE(enabled(u"report-annotator-clear"_s));
    qml.click(u"report-annotator-undo"_s);
    // One of the two starting marks is still there after a single Undo.
    EXPECT_EQ(annotator()->property("canEdit").toBool(), true);
    qml.click(u"report-annotator-clear"_s);
    EXPECT_FALSE(enabled(u"report-annotator-undo"_s));
    EXPECT_FALSE(enabled(u"report-annotator-clear"_s));
    finishWith([&] { qml.click(u"report-annotator-back"_s); });
    EXPECT_FALSE(outcome->has_value()) << "Back gives nothing: the caller keeps its marks";

    // The second opening begins again from both marks, as nothing done in the first was handed
    // back.
    open(start);
    drag({windowPoint({100, 100}), windowPoint({150, 150})});
    finishWith([&] { QTest::keyClick(qml.window.get(), Qt::Key_Escape); });
    EXPECT_FALSE(outcome->has_value()) << "Escape gives nothing, the new circle included";
}

TEST_F(AnnotatorUi, ATouchDrawsAndACancelledDragKeepsItsMark)
{
    open();
    QObject *model = annotator();
    QQuickWindow *window = qml.window.get();
    // Each touchEvent() below is a temporary that sends its event when the statement ends, so
    // press, moves and release arrive one by one. The id 0 makes them the same finger.
    QPointingDevice *touchscreen = QTest::createTouchDevice();
    QTest::touchEvent(window, touchscreen).press(0, windowPoint({40, 40}));
    QTest::touchEvent(window, touchscreen).move(0, windowPoint({120, 60}));
    QTest::touchEvent(window, touchscreen).move(0, windowPoint({60, 120}));
    QTest::touchEvent(window, touchscreen).release(0, windowPoint({60, 120}));
    qml.settle();
    EXPECT_TRUE(model->property("canEdit").toBool()) << "a finger draws a circle";
    // The second half has to start without marks, or a single Undo at the end would prove nothing.
    qml.click(u"report-annotator-clear"_s);

    // The pointer taken away mid-drag (another window, a system gesture):
    // the mark drawn so far stays, once.
    QTest::mousePress(window, Qt::LeftButton, {}, windowPoint({40, 40}));
    QTest::mouseMove(window, windowPoint({120, 40}));
    // The canvas loses the mouse without a release, which ends the drag by another path than
    // drag() takes.
    canvas()->ungrabMouse();
    qml.settle();
    EXPECT_TRUE(model->property("canEdit").toBool());
    // The late release must not finish the same drag again. With two marks, the one Undo below
    // would leave canEdit true.
    QTest::mouseRelease(window, Qt::LeftButton, {}, windowPoint({120, 40}));
    qml.settle();
    qml.click(u"report-annotator-undo"_s);
    EXPECT_FALSE(model->property("canEdit").toBool()) << "one mark, not two";
}

// The model alone, without a window: each point comes with the size of the canvas it was made on,
// and the model turns it into picture pixels.
TEST(AnnotatorModel, NothingIsDrawnBeforeThePictureIsDecoded)
{
    fieldreportui::ReportAnnotatorModel model;
    int failures = 0;
    QObject::connect(&model, &fieldreportui::ReportAnnotatorModel::pictureFailed, [&] { ++failures; });
    // With no picture there is no size to map the point to, so the whole drag has to be ignored.
    model.start({10, 10}, {400, 200});
    model.extend({50, 50}, {400, 200});
    model.finish();
    EXPECT_FALSE(model.canEdit()) << "no mark at the picture's corner";
    // A null image is reported once through pictureFailed and leaves the model undecoded.
    model.setImage(QImage());
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(model.decoded());

    QImage picture(QSize(800, 400), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    model.setImage(picture);
    EXPECT_TRUE(model.decoded());
    EXPECT_EQ(model.imageSize(), QSizeF(800, 400));
    model.setTool(fieldreportui::ReportAnnotatorModel::Hide);
    // The picture is twice the canvas's size, so (10, 10) becomes (20, 20) and (50, 30) becomes
    // (100, 60): a rectangle of 80 by 40.
    model.start({10, 10}, {400, 200});
    model.extend({50, 30}, {400, 200});
    model.finish();
    ASSERT_EQ(model.markup().redactions(), 1);
    EXPECT_EQ(std::get<RedactionMark>(model.markup().marks().first()).rect, QRectF(20, 20, 80, 40))
        << "canvas units become picture pixels";
}

TEST_F(AnnotatorUi, AnUndecodablePictureClosesThePageAtOnce)
{
    // Begins with the PNG signature, so it looks like a PNG, but no image follows. The wait in
    // open() then ends through outcome.
    open({}, QByteArray("\x89PNG\r\n\x1a\n but not a picture"));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }, u"the annotator completes"_s));
    EXPECT_FALSE(outcome->has_value());
    EXPECT_TRUE(shell.routes().isEmpty());
    EXPECT_EQ(qml.item(u"report-annotator"_s), nullptr);
}

TEST_F(AnnotatorUi, EveryButtonIsReachedWithTabAndPressedFromTheKeyboard)
{
    // One mark to begin with, because Undo and Clear are disabled on an empty start and a disabled
    // item takes no focus.
    open(ReportMarkup(QList<ReportMark>{RedactionMark{{0, 0, 40, 40}}}));
    QQuickWindow *window = qml.window.get();
    QStringList reached;
    // Twelve Tabs are two rounds of the six buttons checked below. Each name is noted once.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        if (QQuickItem *focus = window->activeFocusItem(); focus && !reached.contains(focus->objectName()))
            reached.append(focus->objectName());
    }
    for (const QString &name : {u"back"_s, u"done"_s, u"circle"_s, u"hide"_s, u"undo"_s, u"clear"_s})
        EXPECT_TRUE(reached.contains(u"report-annotator-"_s + name))
            << name.toStdString() << " not among " << reached.join(u' ').toStdString();

    // Sends no key when the item already has the focus. The limit turns an unreachable button into
    // a failure instead of an endless loop.
    const auto focusOn = [&](const QString &name) {
        for (int i = 0; i < 12 && window->activeFocusItem() != qml.visibleItem(name); ++i)
            QTest::keyClick(window, Qt::Key_Tab);
        ASSERT_EQ(window->activeFocusItem(), qml.visibleItem(name));
    };
    focusOn(u"report-annotator-hide"_s);
    QTest::keyClick(window, Qt::Key_Space);
    qml.settle();
    EXPECT_EQ(annotator()->property("tool").toInt(), 1) << "Hide chosen with Space";
    focusOn(u"report-annotator-undo"_s);
    QTest::keyClick(window, Qt::Key_Return);
    qml.settle();
    EXPECT_FALSE(annotator()->property("canEdit").toBool());
    focusOn(u"report-annotator-done"_s);
    finishWith([&] { QTest::keyClick(window, Qt::Key_Return); });
    // Done with no marks gives an empty markup, which the caller can tell from the missing value
    // of Back and Escape.
    ASSERT_TRUE(outcome->has_value());
    EXPECT_TRUE((*outcome)->isEmpty()) << "Done after undoing the only mark";
}

TEST_F(AnnotatorUi, ThePageAndItsBlackBarrierFadeInAndOutInAQuarterSecond)
{
    // Motion is switched on and the stepped driver created before the page opens, so that the
    // fade-in already runs under the test's control.
    qml.motion->setReduceMotion(false);
    SteppedAnimationDriver animations;
    open();
    QQuickItem *barrier = qml.item(u"report-annotator-barrier"_s);
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.87));
    EXPECT_EQ(barrier->size(), QSizeF(qml.window->size())) << "over the whole window";
    // A QPointer, as the frame may be destroyed when the fade-out ends. The lambda below then
    // gives -1 instead of touching a deleted object.
    QPointer<QObject> route = shell.routes().value(0) ? shell.routes().value(0)->frame() : nullptr;
    ASSERT_NE(route, nullptr);
    const auto opacity = [&] { return route ? route->property("opacity").toDouble() : -1.0; };
    // A step of zero first, so that the 125 ms after it are counted from the start of the fade.
    animations.advance(0);
    animations.advance(125);
    // Ease-out cubic: at half the time, 1 - 0.5³ of the way.
    EXPECT_NEAR(opacity(), 0.875, 0.03);
    animations.advance(125);
    ASSERT_TRUE(stepUntil(animations, [&] { return opacity() == 1.0; }, u"faded in"_s));

    qml.click(u"report-annotator-back"_s);
    animations.advance(0);
    animations.advance(125);
    // Running the curve backwards gives 0.875 at half time on the way out too. A fresh ease-out
    // from 1 to 0 would already be down at 0.125.
    EXPECT_NEAR(opacity(), 0.875, 0.03) << "the same curve, backwards";
    EXPECT_FALSE(outcome.has_value()) << "still fading out";
    // The steps are made inside the way out: without them the fade would not end and the wait for
    // the outcome would run out.
    finishWith([&] { ASSERT_TRUE(stepUntil(animations, [&] { return outcome.has_value(); }, u"faded out"_s)); });
    EXPECT_FALSE(outcome->has_value());
}

TEST_F(AnnotatorUi, PicturesInLightAndDark)
{
    open(ReportMarkup(QList<ReportMark>{RedactionMark{{20, 120, 120, 50}}}));
    // Drawn on top of a starting hidden area, so that both kinds of mark are in the pictures.
    drag({windowPoint({200, 40}), windowPoint({300, 40}), windowPoint({300, 140}), windowPoint({200, 140}),
          windowPoint({200, 45})});
    // Moves the pointer into the corner, so that it does not rest on the canvas or a button while
    // the pictures are taken.
    qml.hover(QPointF(1, 1));
    qml.picture(u"field_report_annotator"_s, u"annotator-light"_s, ds::AppearanceMode::light);
    qml.picture(u"field_report_annotator"_s, u"annotator-dark"_s, ds::AppearanceMode::dark);
}

} // namespace
