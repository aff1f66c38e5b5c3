/*
 * Takes a PNG of the part of a window that lies under a named item, small enough for a report. The
 * capture finds the item, waits briefly for a fresh frame, grabs the window and crops it on the
 * calling thread, then hands the image to a worker that scales and encodes it. The item and its
 * window may vanish during the wait, so both are held by QPointer and checked again afterwards.
 * Any failure on the way ends as no picture, so a report never fails because of its screenshot.
 */
#include "features/field_report/ui/appframecapture.h"

#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/kernelerrors.h"
#include "features/field_report/state/reportboundary.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace korvo {

using namespace Qt::StringLiterals;

double startingCaptureRatio(QSizeF logical, double devicePixelRatio)
{
    // For 1280×800 at a device ratio of 2 the fit is 1600 / 1280 = 1.25, so the picture starts at
    // 1600×1000. A small window keeps the device ratio and is never enlarged beyond it. The 1.0
    // avoids a division by zero for an empty size.
    const double longer = std::max(logical.width(), logical.height());
    const double fit = longer > 0 ? AppFrameCapture::longestSide / longer : 1.0;
    return std::min(devicePixelRatio, fit);
}

QSize captureOutputSize(QSizeF logical, double ratio)
{
    return QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave some bytes in the buffer; callers take empty bytes as the failure,
    // so those are not returned.
    if (!image.save(&buffer, "PNG"))
        return {};
    return bytes;
}

std::optional<QByteArray> fitFramePng(const QImage &frame, QSizeF logical, double ratio, const PngEncoder &encode)
{
    // Each try scales the original frame again, not the previous result, so the blur does not add
    // up. Starting at 1.25 for 1280×800, the ratios 1.25, 0.75 and 0.45 give 1600×1000, 960×600
    // and 576×360.
    for (int attempt = 0; attempt < AppFrameCapture::tries; ++attempt, ratio *= AppFrameCapture::retryScale) {
        const QSize size = captureOutputSize(logical, ratio);
        // A very thin item can round to a side of 0 pixels at a low ratio, which leaves nothing to
        // encode.
        if (size.isEmpty() || frame.isNull())
            return std::nullopt;
        QByteArray png;
        {
            // Released as soon as its PNG exists.
            const QImage scaled =
                frame.size() == size ? frame : frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            png = encode(scaled);
        }
        if (png.isEmpty())
            return std::nullopt;
        if (png.size() <= AppFrameCapture::byteLimit)
            return png;
    }
    return std::nullopt;
}

namespace {

// Searches depth first along the visual children, the item itself before them, so the first match
// in child order wins if a name occurs twice.
QQuickItem *findNamed(QQuickItem *item, const QString &key)
{
    if (item->objectName() == key)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findNamed(child, key))
            return found;
    }
    return nullptr;
}

// The boundary's part of the window's picture, in the picture's pixels.
QImage boundaryPart(const QImage &window, const QQuickItem &boundary)
{
    // Item geometry is in logical pixels and the grabbed image in device pixels. At scale 2 a
    // boundary at (0, 40) of 800×560 becomes the rectangle at (0, 80) of 1600×1120. Fractional
    // edges are rounded outwards, so the result is clipped to the image.
    const double scale = window.devicePixelRatio() > 0 ? window.devicePixelRatio() : 1.0;
    const QRectF area = boundary.mapRectToScene(QRectF(0, 0, boundary.width(), boundary.height()));
    const QRect pixels =
        QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect().intersected(window.rect());
    return pixels == window.rect() ? window : window.copy(pixels);
}

QCoro::Task<std::optional<QByteArray>> captureAppFrame(QString key, std::shared_ptr<TimerFactory> timers,
                                                       PngEncoder encode)
{
    try {
        QPointer<QQuickItem> boundary = findReportBoundary(key);
        if (!boundary || !boundary->window())
            co_return std::nullopt;
        QPointer<QQuickWindow> window = boundary->window();

        // The frame being drawn, or after 2 s what is drawn by then.
        Promise<void> drawn;
        // Connected before update() asks for a frame, so that the swap cannot be missed; without
        // that request an idle window might not draw at all.
        const QMetaObject::Connection connection =
            QObject::connect(window, &QQuickWindow::frameSwapped, window, [drawn]() mutable { drawn.setValue(); });
        window->update();
        try {
            // A timeout is not a failure: a hidden or stalled window may swap no frame, and the
            // grab below then takes what there is.
            co_await withTimeout(drawn.future(), AppFrameCapture::frameWaitMs, *timers);
        } catch (const TimeoutError &) {
        }
        QObject::disconnect(connection);
        if (!boundary || !window)
            co_return std::nullopt;

        const QSizeF logical(boundary->width(), boundary->height());
        // Written as a negated comparison so that NaN is turned away along with zero and negative
        // sizes.
        if (!(logical.width() > 0) || !(logical.height() > 0))
            co_return std::nullopt;
        double devicePixelRatio = window->effectiveDevicePixelRatio();
        if (!(devicePixelRatio > 0))
            devicePixelRatio = 1.0;
        const double ratio = startingCaptureRatio(logical, devicePixelRatio);

        // The whole window's scene, so that sheets and dialogs on its overlay
        // are in the picture; then only the boundary's part of it.
        const QImage frame = boundaryPart(window->grabWindow(), *boundary);
        if (frame.isNull())
            co_return std::nullopt;
        // The worker gets values only, no item or window, since those belong to the UI thread.
        const Future<std::optional<QByteArray>> fitted = offThread<std::optional<QByteArray>>(
            [frame, logical, ratio, encode] { return fitFramePng(frame, logical, ratio, encode); });
        co_return co_await fitted;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

QQuickItem *findReportBoundary(const QString &key)
{
    // Items without a name have an empty object name, so an empty key would match the first of
    // them.
    if (key.isEmpty())
        return nullptr;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *candidate : windows) {
        auto *quick = qobject_cast<QQuickWindow *>(candidate);
        if (!quick || !quick->contentItem())
            continue;
        if (QQuickItem *found = findNamed(quick->contentItem(), key))
            return found;
    }
    return nullptr;
}

AppFrameCapture::AppFrameCapture(QString boundaryKey, std::shared_ptr<TimerFactory> timers, PngEncoder encode)
    : m_boundaryKey(std::move(boundaryKey))
    , m_timers(std::move(timers))
    , m_encode(std::move(encode))
{
}

QCoro::Task<std::optional<QByteArray>> AppFrameCapture::capture() const
{
    // The members are copied into the free coroutine's parameters, so a capture under way does not
    // need this object to stay alive.
    return captureAppFrame(m_boundaryKey, m_timers, m_encode);
}

const Provider<std::shared_ptr<AppFrameCapture>> appFrameCaptureProvider(
    u"appFrameCaptureProvider"_s,
    [](Ref &ref) {
        const TimeServices time = ref.read(clockProvider);
        return std::make_shared<AppFrameCapture>(ref.watch(reportBoundaryKeyProvider), time.timers);
    },
    KeepAlive);

} // namespace korvo
