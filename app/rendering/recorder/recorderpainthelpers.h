#pragma once
// Drawing helpers the recorder's painter layers share: laid-out one-line
// texts, dashed lines, colour blends and the texts of times, durations and
// values.

#include "rendering/recorder/recorderseries.h"
#include "rendering/recorder/recorderstyle.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>

class QPainter;

namespace korvo {

// One line of text laid out left to right at its natural width.
struct RecorderText {
    QString text;
    QFont font;
    QColor color;
    double width = 0;
    double height = 0;
    double ascent = 0;

    [[nodiscard]] static RecorderText of(const QString &text, const RecorderTextStyle &style);
    // Draws the text with its top-left corner at `topLeft`.
    void drawAt(QPainter &painter, QPointF topLeft) const;
    // Left edge at anchor.x, vertical centre at anchor.y.
    void drawCentredLeft(QPainter &painter, QPointF anchor) const;
};

// A dashed line: dashes of pattern[0], gaps of pattern[1] and so on,
// starting with a dash, each cut at the line's end. Nothing when the ends
// coincide.
void recorderDashLine(QPainter &painter, QPointF from, QPointF to, const QColor &color, std::span<const double> pattern,
                      double width);

// The colour with its alpha replaced.
[[nodiscard]] QColor recorderWithOpacity(const QColor &color, double opacity);
// `top` laid over `bottom` by its alpha.
[[nodiscard]] QColor recorderAlphaBlend(const QColor &top, const QColor &bottom);
// Each channel, alpha included, a fraction t of the way from a to b.
[[nodiscard]] QColor recorderLerpColor(const QColor &a, const QColor &b, double t);

// low when high < low or x < low; high when x > high; else x.
[[nodiscard]] double recorderClampSafe(double x, double low, double high);

// A time-axis label of an instant for a view of `spanMs`: "09:05" up to a
// day, "7/4 09:05" below 14 days, "7/4" below 365 days, "7/25" from then.
[[nodiscard]] QString recorderAxisLabel(std::int64_t ms, double spanMs);
// "09:05:07" in local time.
[[nodiscard]] QString recorderClockText(std::int64_t ms);
// "2h 5m", "45s", "4m 7s".
[[nodiscard]] QString recorderDurationText(std::int64_t ms);

// The pen's value text as the cursor shows it: one decimal when the pen has none.
[[nodiscard]] QString recorderCursorValue(const RecorderSeries &pen, double value);
// The sample with a value nearest to `ms` (the earlier of two equally near).
[[nodiscard]] std::optional<RecorderPoint> recorderNearestSample(const RecorderSeries &pen, std::int64_t ms);
// Three mean sample spacings of the pen, or 0 with fewer than two samples.
[[nodiscard]] double recorderHistoryToleranceMs(const RecorderSeries &pen);
// One text per track: the value of the track's pen of the same label near
// the cursor moved back by the track's shift, in `pen`'s format; empty
// where the track has no such pen or no sample within its tolerance.
[[nodiscard]] QList<std::optional<QString>> recorderHistoryCells(std::int64_t cursorMs,
                                                                 const QList<RecorderHistoryTrack> &history,
                                                                 const RecorderSeries &pen);

} // namespace korvo
