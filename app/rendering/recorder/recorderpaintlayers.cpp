#include "rendering/recorder/recorderpaintlayers.h"

#include "design_system/motion/korvomotionsettings.h"
#include "design_system/motion/windowtickermode.h"
#include "design_system/painters/painttally.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPauseAnimation>
#include <QPointer>
#include <QQuickWindow>
#include <QSequentialAnimationGroup>

#include <cmath>
#include <vector>

namespace korvo {

// The one breath of every pen tip: a loop of pauses, one a step, that runs
// while some tip breathes; each step sets the phase of all of them in the
// same turn, so their repaints land in one frame.
class RecorderBreathClock final : public QObject {
public:
    static RecorderBreathClock *shared()
    {
        if (!slot())
            slot() = new RecorderBreathClock(QCoreApplication::instance());
        return slot();
    }
    // The clock if it is there still (it goes with the application).
    static RecorderBreathClock *existing() { return slot(); }

    void join(RecorderPenTipLayer *tip)
    {
        if (!m_tips.contains(tip))
            m_tips.append(tip);
        if (m_steps->state() != QAbstractAnimation::Running)
            m_steps->start();
        tip->setBreath(phase());
    }
    void leave(RecorderPenTipLayer *tip)
    {
        m_tips.removeOne(tip);
        if (m_tips.isEmpty())
            m_steps->stop();
    }

private:
    explicit RecorderBreathClock(QObject *parent)
        : QObject(parent), m_steps(new QSequentialAnimationGroup(this))
    {
        constexpr int steps = RecorderPenTipLayer::kStepsPerBreath;
        const int stepMs = RecorderPenTipLayer::kBreathMs / steps;
        for (int k = 0; k < 2 * steps; ++k) {
            m_steps->addAnimation(new QPauseAnimation(stepMs, m_steps));
            const int up = k <= steps ? k : 2 * steps - k;
            m_phases.push_back(double(up) / steps);
        }
        m_steps->setLoopCount(-1);
        connect(m_steps, &QSequentialAnimationGroup::currentAnimationChanged, this, [this] {
            const double now = phase();
            // A tip may leave while the others take the step.
            const QList<RecorderPenTipLayer *> tips = m_tips;
            for (RecorderPenTipLayer *tip : tips) {
                if (m_tips.contains(tip))
                    tip->setBreath(now);
            }
        });
    }

    static QPointer<RecorderBreathClock> &slot()
    {
        static QPointer<RecorderBreathClock> clock;
        return clock;
    }

    [[nodiscard]] double phase() const
    {
        const int index = m_steps->indexOfAnimation(m_steps->currentAnimation());
        return index >= 0 ? m_phases[std::size_t(index)] : m_phases.front();
    }

    QSequentialAnimationGroup *m_steps;
    std::vector<double> m_phases;
    QList<RecorderPenTipLayer *> m_tips;
};

RecorderPaintLayer::RecorderPaintLayer(QQuickItem *parent)
    : ds::ImagePaintedItem(parent)
{
    setAntialiasing(true);
}

void RecorderPaintLayer::offer(RecorderPainterInputs inputs)
{
    m_offered = inputs;
    adjust(inputs);
    inputs.devicePixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    RecorderPainter next(std::move(inputs));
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
    if ((change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) && m_painter)
        offer(m_offered);
}

RecorderBaseLayer::RecorderBaseLayer(QQuickItem *parent)
    : RecorderPaintLayer(parent)
{
}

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
{
    // Made here, after the members: it reports the window's state at once.
    m_ticker = new ds::WindowTickerWatch(this, [this] { syncBreath(); });
    watchSettings();
}

RecorderPenTipLayer::~RecorderPenTipLayer()
{
    if (RecorderBreathClock *clock = RecorderBreathClock::existing(); clock && m_breathing)
        clock->leave(this);
}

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
    if (anchor && offered().drawPenTip) {
        // Whole pixels, so the picture does not blur.
        const QPointF topLeft(std::floor(anchor->x() - kReach), std::floor(anchor->y() - kReach));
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
    painter->translate(-m_box.topLeft());
    RecorderPaintLayer::paint(painter);
}

void RecorderPenTipLayer::itemChange(ItemChange change, const ItemChangeData &value)
{
    RecorderPaintLayer::itemChange(change, value);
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
    disconnect(m_settingsConnection);
    m_settings = settings;
    if (settings) {
        m_settingsConnection =
            connect(settings, &ds::KorvoMotionSettings::disableAnimationsChanged, this, &RecorderPenTipLayer::syncBreath);
    }
}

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
    m_breathing = wanted;
    if (wanted) {
        RecorderBreathClock::shared()->join(this);
    } else {
        if (RecorderBreathClock *clock = RecorderBreathClock::existing())
            clock->leave(this);
        setBreath(0);
    }
    Q_EMIT breathingChanged();
}

void RecorderPenTipLayer::setBreath(double breath)
{
    if (m_breath == breath)
        return;
    m_breath = breath;
    offer(m_offered);
}

} // namespace korvo
