// The report's picture: the ratios it is taken at, the byte limit, the window
// content with its popups, and the bounded wait for a frame.
#include "clock/virtualclock.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "core/kernel/future.h"
#include "features/field_report/ui/appframecapture.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

TEST(AppFrameCapture, RatiosKeepTheLongerSideWithin1600Pixels)
{
    // Each expected ratio is the smaller of the device's own ratio and 1600 divided by the longer
    // side. 1200 by 800 at 1.0 stays at 1.0 although 1.33 would fit; 1000 by 2000 at 1.25 drops to
    // 1600 / 2000 = 0.8, which gives 800 by 1600.
    const struct {
        QSizeF logical;
        double devicePixelRatio;
        double ratio;
        QSize pixels;
    } table[] = {
        {{1200, 800}, 1.0, 1.0, {1200, 800}},
        {{2400, 1350}, 1.5, 1600.0 / 2400, {1600, 900}},
        {{800, 600}, 2.0, 2.0, {1600, 1200}},
        {{1000, 2000}, 1.25, 0.8, {800, 1600}},
        {{1920, 1080}, 1.0, 1600.0 / 1920, {1600, 900}},
    };
    for (const auto &row : table) {
        const double ratio = startingCaptureRatio(row.logical, row.devicePixelRatio);
        EXPECT_DOUBLE_EQ(ratio, row.ratio) << row.logical.width();
        EXPECT_EQ(captureOutputSize(row.logical, ratio), row.pixels) << row.logical.width();
    }
}

TEST(AppFrameCapture, TriesThreeShrinkingRatiosThenGivesNone)
{
    // The pixels are left unset, as the encoders below look at nothing but the size.
    const QImage frame(2400, 1350, QImage::Format_RGB32);
    const QSizeF logical(1600, 900);
    QList<QSize> tried;
    // Makes an encoder that notes the size of each image it is given and returns a fixed number of
    // bytes. The count is captured by value because the encoder is used after this call has
    // returned.
    const auto sized = [&](qsizetype bytes) {
        return [&tried, bytes](const QImage &image) {
            tried.append(image.size());
            return QByteArray(bytes, 'p');
        };
    };

    EXPECT_EQ(fitFramePng(frame, logical, 1.0, sized(AppFrameCapture::byteLimit + 1)), std::nullopt)
        << "still over the limit at the third ratio: no picture at all";
    // Each try takes 0.6 of the ratio before it: 1.0, 0.6 and 0.36 of the logical 1600 by 900, not
    // of the larger frame.
    EXPECT_EQ(tried, (QList<QSize>{{1600, 900}, {960, 540}, {576, 324}}));

    tried.clear();
    int calls = 0;
    const std::optional<QByteArray> second = fitFramePng(frame, logical, 1.0, [&](const QImage &image) {
        tried.append(image.size());
        // One byte too many on the first try, exactly the limit on the second, which must be
        // accepted without a third.
        return QByteArray(++calls == 1 ? AppFrameCapture::byteLimit + 1 : AppFrameCapture::byteLimit, 'p');
    });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->size(), AppFrameCapture::byteLimit) << "exactly the limit is accepted";
    EXPECT_EQ(tried.size(), 2);

    tried.clear();
    // Empty output counts as a failed encoding, so no smaller size is tried.
    EXPECT_EQ(fitFramePng(frame, logical, 1.0, sized(0)), std::nullopt) << "an encoding with no bytes ends it";
    EXPECT_EQ(tried.size(), 1);
}

namespace {

// Runs a capture to its end, moving nothing but the event loop.
std::optional<QByteArray> afcRun(const AppFrameCapture &capture, korvo::testing::VirtualClock *clock = nullptr,
                                 qint64 advanceMs = 0)
{
    // Wrapped in a Future so that the test can look at its state between steps without awaiting
    // it.
    const Future<std::optional<QByteArray>> result = Future<std::optional<QByteArray>>::fromTask(capture.capture());
    // With a clock the capture is expected to wait: one millisecond short of the time it must
    // still be pending, and the last one releases it. Without a clock it has to finish from the
    // event loop alone.
    if (clock) {
        korvo::testing::settleUntilQuiet();
        EXPECT_FALSE(result.isSettled()) << "waits for the frame";
        clock->advance(advanceMs - 1);
        korvo::testing::settleUntilQuiet();
        EXPECT_FALSE(result.isSettled()) << "up to 2 s";
        clock->advance(1);
    }
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return result.isSettled(); }, u"the capture"_s));
    // A wait that ran out gives no picture instead of reading the value of an unsettled future.
    return result.isSettled() ? result.value() : std::nullopt;
}

// The popup covers x 20 to 120 and y 20 to 80. The pixel (60, 50) checked later therefore lies on
// it, and (5, 5) on the red boundary.
const QByteArray afcWindow = R"(
import QtQuick
import QtQuick.Controls
Item {
    Rectangle {
        objectName: "korvoReportBoundary"
        anchors.fill: parent
        color: "#ff0000"
    }
    // A sheet or dialog lives on the window's overlay, outside the boundary.
    Popup {
        x: 20; y: 20; width: 100; height: 60
        padding: 0
        visible: true
        background: Rectangle { color: "#0000ff" }
    }
}
)";

} // namespace

TEST(AppFrameCapture, WithoutABoundaryGivesNoneAtOnce)
{
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    AppFrameCapture capture(u"korvoReportBoundary"_s, clock);
    // Settled straight away, with no turn of the event loop: the capture runs up to its first wait
    // as soon as it is started, and without a boundary there is none.
    const Future<std::optional<QByteArray>> result = Future<std::optional<QByteArray>>::fromTask(capture.capture());
    ASSERT_TRUE(result.isSettled()) << "no wait before the app root exists";
    EXPECT_EQ(result.value(), std::nullopt);
}

TEST(AppFrameCapture, PicturesTheWindowContentWithItsPopups)
{
    korvo::testing::QmlFixture qml;
    ASSERT_NE(qml.showSource(afcWindow, QSize(400, 300)), nullptr);
    qml.drawn();
    auto clock = std::make_shared<korvo::testing::VirtualClock>();
    const AppFrameCapture capture(u"korvoReportBoundary"_s, clock);
    // The virtual clock stands still here, so the picture has to come from a drawn frame and not
    // from the timeout.
    const std::optional<QByteArray> png = afcRun(capture);
    ASSERT_TRUE(png);
    const QImage picture = QImage::fromData(*png, "PNG");
    ASSERT_EQ(picture.size(), QSize(400, 300));
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(u"#ff0000"_s));
    EXPECT_EQ(picture.pixelColor(60, 50), QColor(u"#0000ff"_s)) << "the popup is in the picture";

    // A window that draws no frame: after 2 s on the container's clock the
    // picture is what was drawn last.
    qml.shown()->window()->hide();
    // The hidden window is captured with the same object, and the clock now has to be moved
    // through the whole wait.
    const std::optional<QByteArray> late = afcRun(capture, clock.get(), AppFrameCapture::frameWaitMs);
    ASSERT_TRUE(late);
    EXPECT_EQ(QImage::fromData(*late, "PNG").size(), QSize(400, 300));
}
