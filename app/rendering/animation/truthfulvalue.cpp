/*
 * Keeps a target number and the number shown for it, and lets a glide carry the second towards the
 * first. setValue either jumps or starts the glide, whose steps come back through setDisplay, so
 * `value` is already the target while `display` is still on its way.
 */
#include "rendering/animation/truthfulvalue.h"

#include <cmath>

namespace korvo {

namespace {

// NaN differs from itself, so a plain == would signal a change each time NaN is set again.
bool truthfulSame(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

TruthfulValue::TruthfulValue(QObject *parent)
    : QObject(parent)
    , m_controller(new ds::ValueGlide([this](double v) { setDisplay(v); }, {}, this))
{
}

TruthfulValue::~TruthfulValue() = default;

QEasingCurve TruthfulValue::easeOutCubic() { return ds::ValueGlide::curve(); }

void TruthfulValue::setValue(double value)
{
    if (!m_hasValue || m_creating) {
        m_hasValue = true;
        // A first value of 0 equals the initial m_value and sends no signal.
        const bool changed = !truthfulSame(value, m_value);
        jumpTo(value);
        if (changed)
            Q_EMIT valueChanged();
        return;
    }
    if (truthfulSame(value, m_value))
        return;
    m_value = value;
    // A glide needs two finite ends; anything else shows at once.
    if (m_disableAnimations || !std::isfinite(value) || !std::isfinite(m_display)) {
        jumpTo(value);
    } else {
        // From what is on screen now, so an unfinished glide turns smoothly.
        m_controller->start(m_display, value);
    }
    Q_EMIT valueChanged();
}

void TruthfulValue::setDisableAnimations(bool disable)
{
    if (disable == m_disableAnimations)
        return;
    m_disableAnimations = disable;
    Q_EMIT disableAnimationsChanged();
}

void TruthfulValue::setVisibleStep(double step)
{
    // The controller holds the step, so the signal depends on whether its stored value changed,
    // not on the argument.
    const double before = m_controller->visibleStep();
    m_controller->setVisibleStep(step);
    if (m_controller->visibleStep() != before)
        Q_EMIT visibleStepChanged();
}

bool TruthfulValue::isMoving() const { return m_controller->isGliding(); }

void TruthfulValue::classBegin() { m_creating = true; }

void TruthfulValue::componentComplete() { m_creating = false; }

void TruthfulValue::jumpTo(double value)
{
    m_controller->settle(value);
    m_value = value;
    setDisplay(value);
}

void TruthfulValue::setDisplay(double display)
{
    if (truthfulSame(display, m_display))
        return;
    m_display = display;
    Q_EMIT displayChanged();
}

} // namespace korvo
