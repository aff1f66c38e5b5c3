/*
 * Moves a number from one value to another over time and hands the values in between to a
 * callback. start() sets both ends and runs the animation only if the window's ticker mode allows
 * it; step() then turns each tick into a value, and drops moves too small to see. Natural end,
 * disabled animations and a hidden window all finish by showing the target, while settle() and
 * stop() show nothing.
 */
#include "valueglide.h"

#include "design_system/motion/windowtickermode.h"
#include "design_system/tokens/fernlomotion.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <cmath>

namespace korvo::ds {

double visibleStepOver(double span, double length, const QQuickItem *item)
{
    // Without an item or window, one logical pixel counts as one device pixel. A span of 100 over
    // 200 logical pixels at ratio 2 gives 100 / 400 = 0.25.
    const double ratio = item && item->window() ? item->window()->effectiveDevicePixelRatio() : 1.0;
    const double pixels = length * ratio;
    // Written as a negation so that NaN is caught too.
    if (!(pixels > 0) || !std::isfinite(span) || !std::isfinite(pixels))
        return 0.0;
    return std::abs(span) / pixels;
}

ValueGlide::ValueGlide(Show show, Disabled animationsDisabled, QObject *parent)
    : QObject(parent)
    , m_show(std::move(show))
    , m_disabled(std::move(animationsDisabled))
    , m_animation(new QVariantAnimation(this))
{
    // The animation runs over a fixed 0 to 1, and step() scales it to m_from and m_to, so start()
    // can change the ends without touching it.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(FernloMotion::standard().valueChange);
    m_animation->setEasingCurve(curve());
    connect(m_animation, &QVariantAnimation::valueChanged, this, &ValueGlide::step);
    // Qt emits finished only at the natural end, not after stop(), so the paths that stop early
    // call show() themselves.
    connect(m_animation, &QAbstractAnimation::finished, this, [this] { this->show(m_to); });
    connect(m_animation, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state != QAbstractAnimation::Running) {
            disconnect(m_tickerConnection);
        }
    });
}

// Stopping here lets the stateChanged handler drop m_tickerConnection while the members still
// exist.
ValueGlide::~ValueGlide() { m_animation->stop(); }

QEasingCurve ValueGlide::curve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void ValueGlide::start(double from, double to)
{
    m_animation->stop();
    m_from = from;
    m_to = to;
    m_lastShown = from;
    if (!watchTickerMode()) {
        show(to);
        return;
    }
    m_animation->start();
}

bool ValueGlide::watchTickerMode()
{
    disconnect(m_tickerConnection);
    const QQuickItem *item = nullptr;
    for (QObject *o = parent(); o && !item; o = o->parent()) {
        item = qobject_cast<QQuickItem *>(o);
    }
    if (!item) {
        // Nothing tells where it shows: glide.
        return true;
    }
    WindowTickerMode *mode = WindowTickerMode::of(item->window());
    if (!mode || !mode->enabled()) {
        return false;
    }
    m_tickerConnection = connect(mode, &WindowTickerMode::enabledChanged, this, [this](bool enabled) {
        if (!enabled) {
            land();
        }
    });
    return true;
}

void ValueGlide::land()
{
    m_animation->stop();
    m_from = m_to;
    show(m_to);
}

void ValueGlide::settle(double to)
{
    m_animation->stop();
    m_from = m_to = to;
    m_lastShown = to;
}

void ValueGlide::stop() { m_animation->stop(); }

void ValueGlide::setVisibleStep(double step) { m_visibleStep = step > 0 && std::isfinite(step) ? step : 0.0; }

void ValueGlide::show(double value)
{
    m_lastShown = value;
    m_show(value);
}

bool ValueGlide::isGliding() const { return m_animation->state() == QAbstractAnimation::Running; }

void ValueGlide::step(const QVariant &eased)
{
    if (m_disabled && m_disabled()) {
        m_animation->stop();
        show(m_to);
        return;
    }
    // The last tick skips both the arithmetic and the visible-step test, which could hold the
    // target back.
    if (m_animation->currentTime() >= m_animation->duration()) {
        show(m_to);
        return;
    }
    // From 20 to 60 at eased 0.5 gives 40. With a visible step of 0.5 and 39.7 last shown, the
    // move of 0.3 is skipped; m_lastShown stays at 39.7, so small moves add up until one shows.
    const double value = m_from + (m_to - m_from) * eased.toDouble();
    if (m_visibleStep > 0 && std::abs(value - m_lastShown) < m_visibleStep)
        return;
    show(value);
}

} // namespace korvo::ds
