/*
 * Turns the pens, options, pannable domain and gestures of a recorder chart into one layout and
 * hands it to the painted layers. Input setters store their value and call relayout(), which
 * rebuilds the layout only when something it depends on differs, then pushes the layers' inputs
 * and reports the visible range. Window gestures compute a step that take() applies through
 * setPanWindow(), which ends in relayout() again. Cursor gestures stop at setCursorTimes() and
 * leave the layout alone. Nothing is laid out or pushed before componentComplete().
 */
#include "rendering/recorder/recorderchartstate.h"

#include <QTimer>

#include <cmath>

namespace korvo {

namespace {

// Decides whether relayout() may keep its layout. A field of the input left out here would let a
// layout made for the old value live on.
bool sameInput(const RecorderLayout::Input &a, const RecorderLayout::Input &b)
{
    return a.size == b.size && a.compact == b.compact && a.domain == b.domain && a.labelFont == b.labelFont
        && a.leftUnit == b.leftUnit && a.bottomReserve == b.bottomReserve && a.rightUnit == b.rightUnit
        && a.view == b.view;
}

} // namespace

RecorderChartState::RecorderChartState(QQuickItem *parent)
    : QQuickItem(parent)
    , m_colors(ds::FernloColors::forAppearance(ds::AppearanceMode::dark))
    , m_dataViz(ds::FernloDataViz::forAppearance(ds::AppearanceMode::dark))
    , m_type(ds::FernloTypography::scaled(1.0))
    , m_style(RecorderStyle::of(m_colors, m_dataViz, m_type))
{
}

void RecorderChartState::setPens(const RecorderPenSet &pens)
{
    if (m_pens == pens)
        return;
    m_pens = pens;
    Q_EMIT pensChanged();
    // The window may still be empty because the domain came before any pens; the new series can
    // now supply its extent.
    if (m_domain && !m_panWindow)
        initPanWindow();
    relayout();
}

void RecorderChartState::setSeries(QList<RecorderSeries> series)
{
    // Starts from a copy of the current set, so the instrument and the history stay as they were.
    RecorderPenSet next = m_pens;
    next.series = std::move(series);
    setPens(next);
}

// Shared body of the setters that need no more than store, signal and relayout. The signal goes
// out before the relayout, so its listeners still see the previous layout.
#define KORVO_RECORDER_SETTER(name, member, type)                                                                    \
    void RecorderChartState::name(type value)                                                                         \
    {                                                                                                                 \
        if (member == value)                                                                                          \
            return;                                                                                                   \
        member = value;                                                                                               \
        Q_EMIT optionsChanged();                                                                                      \
        relayout();                                                                                                   \
    }

// Staleness is no part of the layout key, so changing it alone keeps the layout and only refreshes
// the layers.
KORVO_RECORDER_SETTER(setLeftUnit, m_leftUnit, const QString &)
KORVO_RECORDER_SETTER(setRightUnit, m_rightUnit, const QString &)
KORVO_RECORDER_SETTER(setStale, m_stale, bool)
KORVO_RECORDER_SETTER(setCompact, m_compact, bool)
#undef KORVO_RECORDER_SETTER

void RecorderChartState::setInteractive(bool interactive)
{
    if (m_interactive == interactive)
        return;
    m_interactive = interactive;
    // The cursor and the caliper belong to the interactive form and must not stay on screen after
    // it is switched off.
    if (!interactive)
        setCursorTimes(std::nullopt, std::nullopt);
    Q_EMIT optionsChanged();
    relayout();
}

void RecorderChartState::setColors(const ds::FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    // The style is derived from colours, data colours and typography together, so a change of any
    // one rebuilds it. This must precede relayout(), which takes the label font from the style.
    m_style = RecorderStyle::of(m_colors, m_dataViz, m_type);
    Q_EMIT optionsChanged();
    relayout();
}

void RecorderChartState::setDataViz(const ds::FernloDataViz &dataViz)
{
    if (m_dataViz == dataViz)
        return;
    m_dataViz = dataViz;
    m_style = RecorderStyle::of(m_colors, m_dataViz, m_type);
    Q_EMIT optionsChanged();
    relayout();
}

void RecorderChartState::setTypography(const ds::FernloTypography &type)
{
    if (m_type == type)
        return;
    m_type = type;
    m_style = RecorderStyle::of(m_colors, m_dataViz, m_type);
    Q_EMIT optionsChanged();
    relayout();
}

void RecorderChartState::setBaseLayer(RecorderBaseLayer *layer)
{
    if (m_base == layer)
        return;
    m_base = layer;
    Q_EMIT layersChanged();
    // The geometry does not depend on the layers, so a newly attached one only needs the current
    // inputs.
    pushLayers();
}

void RecorderChartState::setTipLayer(RecorderPenTipLayer *layer)
{
    if (m_tip == layer)
        return;
    m_tip = layer;
    Q_EMIT layersChanged();
    pushLayers();
}

void RecorderChartState::setCursorLayer(RecorderCursorLayer *layer)
{
    if (m_cursor == layer)
        return;
    m_cursor = layer;
    Q_EMIT layersChanged();
    pushLayers();
}

void RecorderChartState::setDomain(std::optional<PanDomain> domain)
{
    if (m_domain == domain)
        return;
    m_domain = std::move(domain);
    if (m_domain && !m_panWindow)
        initPanWindow();
    relayout();
}

void RecorderChartState::setSeedWindow(std::optional<RecorderViewWindow> window)
{
    m_seedWindow = window;
    if (m_domain && !m_panWindow)
        initPanWindow();
    relayout();
}

void RecorderChartState::componentComplete()
{
    // The base call must come first: relayout() returns early until the item counts as complete.
    // Until then the setters only store, so the initial bindings lead to one layout here.
    QQuickItem::componentComplete();
    initPanWindow();
    relayout();
}

void RecorderChartState::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The layout is in the item's own coordinates, so a mere move needs no new one.
    if (newGeometry.size() != oldGeometry.size())
        relayout();
}

// Fills the window only while it is empty, so later data, domains or seeds never move a view that
// is already set. A seed without positive width is passed over for the extent of the series. The
// window is written directly here, so callers must relayout afterwards.
void RecorderChartState::initPanWindow()
{
    if (!m_domain || m_panWindow)
        return;
    if (m_seedWindow && m_seedWindow->endMs > m_seedWindow->startMs)
        m_panWindow = m_seedWindow;
    else
        m_panWindow = recorderDataExtent(m_pens.series);
}

void RecorderChartState::setPanWindow(std::optional<RecorderViewWindow> window)
{
    if (m_panWindow == window)
        return;
    m_panWindow = window;
    relayout();
}

void RecorderChartState::take(const RecorderWindowStep &step)
{
    if (step.changed)
        setPanWindow(step.window);
}

void RecorderChartState::setCursorTimes(std::optional<std::int64_t> cursorMs, std::optional<std::int64_t> pinnedMs)
{
    // Returning early on equal times keeps repeated hover events over the same instant from
    // repainting the cursor layer.
    if (m_cursorMs == cursorMs && m_pinnedMs == pinnedMs)
        return;
    m_cursorMs = cursorMs;
    m_pinnedMs = pinnedMs;
    // Only the cursor layer hears of it: the traces stay as painted.
    if (m_cursor)
        m_cursor->setCursor(m_cursorMs, m_pinnedMs);
    Q_EMIT cursorChanged();
}

void RecorderChartState::relayout()
{
    if (!isComponentComplete())
        return;
    RecorderLayout::Input input;
    input.size = size();
    input.compact = m_compact;
    input.domain = m_domain;
    input.labelFont = m_style.tickLabel.font;
    input.leftUnit = m_leftUnit;
    input.rightUnit = m_rightUnit;
    input.bottomReserve = m_interactive ? kRecorderNavigatorReserve : 0.0;
    input.view = m_panWindow;
    // The domain's revision is compared beside the key, so newly fetched or evicted ground forces
    // a rebuild even when size and window are the same.
    const std::uint64_t revision = m_domain ? m_domain->revision() : 0;
    // isSharedWith() compares the lists' storage, not their points, so the check is cheap however
    // long the series are. Equal series held in separate storage only cost a needless rebuild.
    const bool cached = m_layoutKey && sameInput(*m_layoutKey, input) && m_layoutPens.isSharedWith(m_pens.series)
        && m_layoutRevision == revision;
    if (!cached) {
        m_layout = RecorderLayout::of(m_pens.series, input);
        m_layoutKey = input;
        m_layoutPens = m_pens.series;
        m_layoutRevision = revision;
        // Without a layout the cursor and caliper times have no place on the plot.
        if (!m_layout)
            setCursorTimes(std::nullopt, std::nullopt);
        // Also for an equal layout: the fetched ground behind it may have grown.
        Q_EMIT layoutChanged();
    }
    pushLayers();
    reportViewWindow();
}

void RecorderChartState::pushLayers()
{
    if (!isComponentComplete())
        return;
    RecorderPainterInputs in;
    in.compact = m_compact;
    in.isStale = m_stale;
    in.layout = m_layout;
    in.leftUnit = m_leftUnit;
    in.rightUnit = m_rightUnit;
    in.series = m_pens.series;
    in.style = m_style;
    in.instrument = m_pens.instrument;
    if (m_base)
        m_base->setInputs(in);
    if (m_tip)
        m_tip->setInputs(in);
    if (m_cursor) {
        // History is added only after the base and tip layers have their inputs, so it reaches the
        // cursor layer alone.
        in.history = m_interactive ? m_pens.history : QList<RecorderHistoryTrack>{};
        m_cursor->setCursor(m_cursorMs, m_pinnedMs);
        m_cursor->setInputs(in);
    }
}

void RecorderChartState::reportViewWindow()
{
    if (!m_layout)
        return;
    const RecorderViewWindow view{m_layout->viewStartMs(), m_layout->viewEndMs()};
    if (m_reported == view)
        return;
    // Recorded before the delayed signal, so further relayouts with the same view schedule no
    // second report. The timer is bound to this item and is dropped with it.
    m_reported = view;
    // After the frame, so a listener may change the chart's inputs in turn.
    QTimer::singleShot(0, this, [this, view] { Q_EMIT viewWindowReported(view.startMs, view.endMs); });
}

void RecorderChartState::zoomAt(double x, double dy)
{
    if (m_layout)
        take(recorderZoomAt(*m_layout, m_panWindow, x, dy));
}

void RecorderChartState::scaleStart(double focalX)
{
    if (!m_layout || !m_domain)
        return;
    // The unclamped time lets a pinch be anchored even when its focal point lies outside the plot.
    m_scaleAnchorMs = m_layout->timeAtXUnclamped(focalX);
    m_scaleStartWidthMs = m_layout->viewEndMs() - m_layout->viewStartMs();
    setCursorTimes(std::nullopt, std::nullopt);
}

void RecorderChartState::scaleUpdate(double scale, double focalX)
{
    if (!m_layout || !m_domain || !m_scaleAnchorMs || !m_scaleStartWidthMs)
        return;
    // Every update passes the anchor and width saved by scaleStart(), not those of the current
    // view, which earlier updates have already changed.
    take(recorderScaleUpdate(*m_layout, *m_scaleAnchorMs, *m_scaleStartWidthMs, scale, focalX));
}

void RecorderChartState::scaleEnd()
{
    m_scaleAnchorMs.reset();
    m_scaleStartWidthMs.reset();
}

void RecorderChartState::tap(double x)
{
    if (!m_layout)
        return;
    // A tap while a caliper is pinned only dismisses it; the next tap places a cursor.
    if (m_pinnedMs)
        setCursorTimes(std::nullopt, std::nullopt);
    else
        moveCursor(x);
}

void RecorderChartState::resetZoom()
{
    if (m_layout)
        take(recorderResetZoom(m_domain, m_panWindow));
}

void RecorderChartState::startCaliper(double x)
{
    if (!m_layout || !recorderInCursorBand(*m_layout, x))
        return;
    const std::int64_t t = m_layout->timeAtX(x);
    // Both ends start at the same instant; later moveCursor() calls shift the cursor end and keep
    // the pinned one.
    setCursorTimes(t, t);
}

void RecorderChartState::moveCursor(double x)
{
    if (m_layout && recorderInCursorBand(*m_layout, x))
        setCursorTimes(m_layout->timeAtX(x), m_pinnedMs);
    else if (!m_pinnedMs)
        setCursorTimes(std::nullopt, std::nullopt);
}

void RecorderChartState::hover(double x)
{
    // A pinned caliper ignores hovering, so passing the pointer over the chart does not change the
    // measurement.
    if (!m_pinnedMs)
        moveCursor(x);
}

void RecorderChartState::hoverLeft()
{
    if (!m_pinnedMs)
        clearCursor();
}

void RecorderChartState::clearCursor()
{
    setCursorTimes(std::nullopt, m_pinnedMs);
}

void RecorderChartState::panStarted()
{
    setCursorTimes(std::nullopt, std::nullopt);
}

bool RecorderChartState::key(int key)
{
    if (!m_layout)
        return false;
    std::optional<RecorderKey> k;
    switch (key) {
    case Qt::Key_Left:
        k = RecorderKey::panEarlier;
        break;
    case Qt::Key_Right:
        k = RecorderKey::panLater;
        break;
    case Qt::Key_Plus:
    // Equal counts as zoom in because on common layouts plus is the shifted form of that key.
    case Qt::Key_Equal:
        k = RecorderKey::zoomIn;
        break;
    case Qt::Key_Minus:
        k = RecorderKey::zoomOut;
        break;
    case Qt::Key_Home:
        k = RecorderKey::reset;
        break;
    case Qt::Key_Escape:
        // With nothing to dismiss, Escape is reported as unused, so the caller can give it another
        // meaning.
        if (!m_cursorMs && !m_pinnedMs)
            return false;
        setCursorTimes(std::nullopt, std::nullopt);
        return true;
    default:
        return false;
    }
    // The key counts as used even when the step changes nothing, for instance at the end of the
    // range.
    take(recorderKeyStep(*m_layout, m_panWindow, *k));
    return true;
}

void RecorderChartState::applyWindow(double startMs, double endMs)
{
    if (m_layout)
        take(recorderApplyWindow(m_panWindow, m_layout->fullStartMs(), m_layout->fullEndMs(), startMs, endMs));
}

} // namespace korvo
