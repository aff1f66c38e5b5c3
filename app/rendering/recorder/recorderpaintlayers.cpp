/*
 * Keeps one painter per chart layer and decides when its item has to be redrawn. Inputs go into
 * offer, which stores them untouched, lets the layer adjust a copy, builds a painter from that
 * copy and asks for an update if the painter's repaint rule says so. A layer's own state, such as
 * the cursor times or the breath phase, enters through adjust, so changing it means offering the
 * stored inputs again. The pen tip layer also moves its item after each offer and joins or leaves
 * the shared breath clock as its conditions change.
 */
#include "rendering/recorder/recorderpaintlayers.h"

#include "design_system/motion/breathclock.h"
#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/windowtickermode.h"
#include "design_system/painters/painttally.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace korvo {

namespace {

// The pen tip's phase: up from 0 to 1 in even steps over one breath and back
// down over the next, on the breath clock that every breathing thing shares.
std::shared_ptr<const ds::BreathCurve> penTipBreathCurve()
{
    static const auto curve = [] {
        constexpr int steps = RecorderPenTipLayer::kStepsPerBreath;
        std::vector<ds::BreathStep> cycle;
        for (int k = 0; k < 2 * steps; ++k) {
            // With 8 steps, k runs from 0 to 15: up through 0, 1/8 and so on to 1 at k = 8, then
            // down to 1/8 at k = 15. The next cycle supplies the 0, so neither end is held twice.
            // Sixteen steps of 250 ms make a cycle of 4 s.
            const int up = k <= steps ? k : 2 * steps - k;
            cycle.push_back({double(up) / steps, RecorderPenTipLayer::kBreathMs / steps});
        }
        return std::make_shared<const ds::BreathCurve>(std::move(cycle));
    }();
    return curve;
}

} // namespace

RecorderPaintLayer::RecorderPaintLayer(QQuickItem *parent)
    : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

// Taking the inputs by value lets a layer pass its own m_offered, which is assigned again here.
void RecorderPaintLayer::offer(RecorderPainterInputs inputs)
{
    // Stored before adjust runs, so that a later offer starts from the chart's own inputs and not
    // from values this layer has overridden.
    m_offered = inputs;
    adjust(inputs);
    inputs.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    RecorderPainter next(std::move(inputs));
    // Has to be decided while m_painter still holds the previous painter. The first offer has
    // nothing to compare with and repaints.
    const bool repaint = !m_painter || next.shouldRepaint(*m_painter);
    // The newest painter is kept either way, so a repaint for another
    // reason (a new size) draws the newest inputs.
    m_painter = std::move(next);
    if (repaint) {
        ++m_updates;
        update();
    }
    painterChanged();
}

void RecorderPaintLayer::paint(QPainter *painter)
{
    ds::PaintTally::count(this);
    ++m_paints;
    if (m_painter)
        m_painter->paint(*painter);
}

void RecorderPaintLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    ds::ImagePaintedItem::itemChange(change, value);
    // The pixel ratio is part of the painter's inputs, so a new window or ratio needs a new
    // painter. Before the first offer there are no inputs to build one from.
    if ((change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) && m_painter)
        offer(m_offered);
}

RecorderBaseLayer::RecorderBaseLayer(QQuickItem *parent)
    : RecorderPaintLayer(parent)
{
}

// Clears what the other layers draw, so that a breath or a cursor move leaves this layer's inputs
// as they were.
void RecorderBaseLayer::adjust(RecorderPainterInputs &inputs) const
{
    inputs.overlayOnly = false;
    inputs.breath = 0;
    inputs.cursorTimeMs.reset();
    inputs.pinnedTimeMs.reset();
    inputs.history = {};
}

RecorderCursorLayer::RecorderCursorLayer(QQuickItem *parent)
    : RecorderPaintLayer(parent)
{
}

void RecorderCursorLayer::setCursor(std::optional<std::int64_t> cursorMs, std::optional<std::int64_t> pinnedMs)
{
    if (m_cursorMs == cursorMs && m_pinnedMs == pinnedMs)
        return;
    m_cursorMs = cursorMs;
    m_pinnedMs = pinnedMs;
    offer(m_offered);
}

// The cursor times come from setCursor and replace those in the chart's inputs. The history stays,
// unlike in the other two layers.
void RecorderCursorLayer::adjust(RecorderPainterInputs &inputs) const
{
    inputs.overlayOnly = true;
    inputs.drawPenTip = false;
    inputs.breath = 0;
    inputs.cursorTimeMs = m_cursorMs;
    inputs.pinnedTimeMs = m_pinnedMs;
}

RecorderPenTipLayer::RecorderPenTipLayer(QQuickItem *parent)
    : RecorderPaintLayer(parent)
    , m_breathStep(new ds::BreathSubscription(penTipBreathCurve(), [this](double phase) { setBreath(phase); }, this))
{
    // Made here, after the members: it reports the window's state at once.
    m_ticker = new ds::WindowTickerWatch(this, [this] { syncBreath(); });
    watchSettings();
}

// The subscription calls back into this layer, so it is stopped before the layer's members are
// destroyed.
RecorderPenTipLayer::~RecorderPenTipLayer() { m_breathStep->setActive(false); }

bool RecorderPenTipLayer::breathing() const
{
    return m_breathing;
}

void RecorderPenTipLayer::adjust(RecorderPainterInputs &inputs) const
{
    inputs.overlayOnly = true;
    inputs.drawPenTip = true;
    inputs.breath = m_breath;
    inputs.cursorTimeMs.reset();
    inputs.pinnedTimeMs.reset();
    inputs.history = {};
}

void RecorderPenTipLayer::painterChanged()
{
    const std::optional<QPointF> anchor = painter() ? painter()->penTipAnchor() : std::nullopt;
    // Read from the offered inputs because adjust sets drawPenTip to true in the painter's copy,
    // which would hide the chart's choice.
    if (anchor && offered().drawPenTip) {
        // Whole pixels, so the picture does not blur.
        const QPointF topLeft(std::floor(anchor->x() - kReach), std::floor(anchor->y() - kReach));
        // The reach is 11.35, so the side is 23 + 1 = 24. The extra pixel makes up for rounding
        // the corner down: a tip at x = 100.5 gets a box from 89 to 113, and its reach ends at
        // 111.85.
        const double side = std::ceil(2 * kReach) + 1;
        m_box = QRectF(topLeft, QSizeF(side, side));
    } else {
        m_box = QRectF();
    }
    if (QRectF(position(), size()) != m_box) {
        setPosition(m_box.topLeft());
        setSize(m_box.size());
    }
    syncBreath();
}

void RecorderPenTipLayer::paint(QPainter *painter)
{
    // The painter draws in the chart's coordinates while this item's origin lies at the box's
    // corner, so the shift puts the tip back inside the item.
    painter->translate(-m_box.topLeft());
    RecorderPaintLayer::paint(painter);
}

void RecorderPenTipLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    RecorderPaintLayer::itemChange(change, value);
    // The settings are looked up before syncBreath, which reads them. A new parent or scene can
    // put the item under different ones.
    if (change == ItemSceneChange || change == ItemParentHasChanged)
        watchSettings();
    if (change == ItemSceneChange || change == ItemVisibleHasChanged || change == ItemParentHasChanged)
        syncBreath();
}

void RecorderPenTipLayer::watchSettings()
{
    // The settings of the engine that made this item or the nearest item above it.
    ds::KorvoMotionSettings *settings = nullptr;
    for (const QQuickItem *item = this; item && !settings; item = item->parentItem())
        settings = ds::KorvoMotionSettings::of(item);
    if (settings == m_settings)
        return;
    // Dropping the old connection first keeps a former settings object from driving this layer.
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (settings) {
        m_settingsConnection =
            connect(settings, &ds::KorvoMotionSettings::disableAnimationsChanged, this, &RecorderPenTipLayer::syncBreath);
    }
}

// The single place that starts or stops breathing; it is called again whenever one of its
// conditions may have changed. m_ticker is tested because the watch can report from within its own
// constructor, before the pointer is assigned.
void RecorderPenTipLayer::syncBreath()
{
    const RecorderPainterInputs &in = offered();
    const bool wanted = !m_box.isEmpty() && in.drawPenTip && !in.isStale && !in.style.highContrast
        && !(m_settings && m_settings->disableAnimations()) && isVisible() && m_ticker && m_ticker->enabled();
    if (wanted == m_breathing) {
        if (!wanted)
            setBreath(0);
        return;
    }
    // Set before the calls below, since setBreath leads through offer and painterChanged back into
    // this function. The nested call then finds the state already settled and returns.
    m_breathing = wanted;
    // Joining takes the clock's current step, so every tip breathes in step.
    m_breathStep->setActive(wanted);
    if (!wanted)
        setBreath(0);
    Q_EMIT breathingChanged();
}

// The equality test saves a painter for an unchanged phase and also ends the loop through offer,
// painterChanged and syncBreath when the phase is reset to 0.
void RecorderPenTipLayer::setBreath(double breath)
{
    if (m_breath == breath)
        return;
    m_breath = breath;
    offer(m_offered);
}

} // namespace korvo
