#pragma once
// The recorder chart's gesture arithmetic as plain functions: wheel zoom,
// pan and pinch, double tap, keys, the cursor band, and the navigator
// strip's extent and drags. Each returns what the chart should show next;
// none of them holds state. Every clamp here tolerates a range narrower
// than its lower bound: a full range under 5 s zooms to the whole range,
// a navigator box wider than the strip fills the strip.

#include "rendering/recorder/recorderlayout.h"
#include "rendering/recorder/recorderseries.h"

#include <optional>

namespace korvo {

// The narrowest window wheel zoom, pinch and an edge drag reach.
inline constexpr double kRecorderMinWindowMs = 5000.0;
// A window narrower than this (from the navigator) falls back to the default view.
inline constexpr double kRecorderMinAppliedWindowMs = 2500.0;
// One wheel step zooms in by this factor, out by its inverse.
inline constexpr double kRecorderWheelFactor = 0.85;
// The cursor still follows the pointer this far outside the plot.
inline constexpr double kRecorderCursorSlackPx = 8.0;
// The navigator strip: height, gap to the chart's bottom, the room kept for
// it below the time axis, the reach of an edge grab and the narrowest box.
inline constexpr double kRecorderNavigatorHeight = 34.0;
inline constexpr double kRecorderNavigatorBottomGap = 4.0;
inline constexpr double kRecorderNavigatorReserve = 46.0;
inline constexpr double kRecorderNavigatorEdgeGrabPx = 16.0;
inline constexpr double kRecorderNavigatorMinBoxPx = 18.0;

// A change of the chart's pan window: `changed` false leaves it as it is;
// otherwise `window` is the new one (none: the default view).
struct RecorderWindowStep {
    bool changed = false;
    std::optional<RecorderViewWindow> window;

    friend bool operator==(const RecorderWindowStep &, const RecorderWindowStep &) = default;
};

// Clamp that never sees crossed bounds: with lo > hi it answers hi.
[[nodiscard]] double recorderClamp(double v, double lo, double hi);

// Clamps (start, end) into the domain and stores it, or the default view
// when it spans (almost) the whole domain or is under 2.5 s.
[[nodiscard]] RecorderWindowStep recorderApplyWindow(const std::optional<RecorderViewWindow> &current,
                                                     double domainStartMs, double domainEndMs, double startMs,
                                                     double endMs);

// One wheel step at x: dy < 0 zooms in, dy > 0 out, keeping the instant under x.
[[nodiscard]] RecorderWindowStep recorderZoomAt(const RecorderLayout &layout,
                                                const std::optional<RecorderViewWindow> &current, double x, double dy);

// A pan or pinch update: the instant `anchorMs` stays under `focalX`, the
// width is the start width over `scale`. Unchanged when the result is the
// layout's view.
[[nodiscard]] RecorderWindowStep recorderScaleUpdate(const RecorderLayout &layout, double anchorMs,
                                                     double startWidthMs, double scale, double focalX);

// Double tap: with a domain the window keeps its width and moves to end at
// the domain's end; without one the default view.
[[nodiscard]] RecorderWindowStep recorderResetZoom(const std::optional<PanDomain> &domain,
                                                   const std::optional<RecorderViewWindow> &current);

// Keys of the focused interactive chart.
enum class RecorderKey { panEarlier, panLater, zoomIn, zoomOut, reset };

// Arrow keys pan by a tenth of the view (within the full range); + and -
// zoom around the middle as a wheel step does; Home resets like a double tap.
[[nodiscard]] RecorderWindowStep recorderKeyStep(const RecorderLayout &layout,
                                                 const std::optional<RecorderViewWindow> &current, RecorderKey key);

// Whether x lies in the plot widened by 8 px each side (the cursor follows it).
[[nodiscard]] bool recorderInCursorBand(const RecorderLayout &layout, double x);

// The earliest and latest sample times over all pens; none when they do not
// form a positive span.
[[nodiscard]] std::optional<RecorderViewWindow> recorderDataExtent(const QList<RecorderSeries> &pens);

// The stretch the navigator strip spans for a layout.
[[nodiscard]] RecorderViewWindow recorderNavigatorExtent(const RecorderLayout &layout);

// The x of an instant on a strip of width w spanning `extent`; 0 when the
// extent is not positive.
[[nodiscard]] double recorderNavigatorX(const RecorderViewWindow &extent, double ms, double w);

// The view box on a strip of width w: at least 18 px (the whole strip when
// it is narrower), centred on the view and kept inside the strip.
[[nodiscard]] QRectF recorderNavigatorBox(const RecorderViewWindow &extent, const RecorderViewWindow &view, double w,
                                          double h);

// A drag on the navigator: which part it holds, where it started, the
// window when it started (after a jump, the jumped-to window).
struct RecorderNavigatorDrag {
    enum Mode { none = 0, box = 1, startEdge = 2, endEdge = 3 };
    Mode mode = none;
    double startX = 0.0;
    RecorderViewWindow from;
    // Set when the drag began outside the box: the window jumped there first.
    std::optional<RecorderViewWindow> jump;
};

// Begins a drag at x on a strip of width w (1 when not laid out).
[[nodiscard]] RecorderNavigatorDrag recorderNavigatorDragStart(const RecorderViewWindow &extent,
                                                               const RecorderViewWindow &view, double w, double x);

// The window a drag asks for with the pointer at x; none in mode none.
[[nodiscard]] std::optional<RecorderViewWindow> recorderNavigatorDragUpdate(const RecorderNavigatorDrag &drag,
                                                                            const RecorderViewWindow &extent,
                                                                            double w, double x);

} // namespace korvo
