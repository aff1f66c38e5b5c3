#pragma once
// The picture a field report carries: what the window showed, sheets and
// dialogs included, rendered from the app's own drawing and fitted to the
// report's limits. Scaling and PNG encoding run off the UI thread.

#include "core/kernel/clock.h"
#include "core/kernel/providers.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QQuickItem;

namespace korvo {

// The first ratio (output pixels per logical pixel) of a picture of
// `logical` size on a screen of `devicePixelRatio`: that ratio, lowered so the
// longer side stays within 1600 pixels.
[[nodiscard]] double startingCaptureRatio(QSizeF logical, double devicePixelRatio);
// The picture's size in pixels at `ratio`.
[[nodiscard]] QSize captureOutputSize(QSizeF logical, double ratio);

using PngEncoder = std::function<QByteArray(const QImage &)>;
// QImage's PNG writer; empty bytes when it fails.
[[nodiscard]] QByteArray encodePng(const QImage &image);

// Scales `frame` (the whole window content, any resolution) to `logical` at
// `ratio` and encodes it; while the PNG is over the byte limit it tries again
// at 0.6 times the ratio, three tries in all. None when a try encodes nothing
// or the third is still too large. Pure work on values: it runs off the UI
// thread.
[[nodiscard]] std::optional<QByteArray> fitFramePng(const QImage &frame, QSizeF logical, double ratio,
                                                    const PngEncoder &encode = &encodePng);

// The item whose object name is `key` in a window of the application, or
// null (before the app root exists).
[[nodiscard]] QQuickItem *findReportBoundary(const QString &key);

class AppFrameCapture {
public:
    static constexpr qsizetype byteLimit = 1'500'000;
    static constexpr double longestSide = 1600;
    static constexpr qint64 frameWaitMs = 2000;
    static constexpr int tries = 3;
    static constexpr double retryScale = 0.6;

    // `timers` bound the wait for the frame being drawn.
    AppFrameCapture(QString boundaryKey, std::shared_ptr<TimerFactory> timers, PngEncoder encode = &encodePng);

    [[nodiscard]] const QString &boundaryKey() const { return m_boundaryKey; }

    // The PNG of the window content under the report boundary, or none when
    // there is no boundary yet, it is empty, or no picture fits. Waits at
    // most 2 s for the frame being drawn, then takes what is drawn. Never
    // throws.
    [[nodiscard]] QCoro::Task<std::optional<QByteArray>> capture() const;

private:
    QString m_boundaryKey;
    std::shared_ptr<TimerFactory> m_timers;
    PngEncoder m_encode;
};

// Keep-alive: the one frame capture of the run, on the report boundary's key.
extern const Provider<std::shared_ptr<AppFrameCapture>> appFrameCaptureProvider;

} // namespace korvo
