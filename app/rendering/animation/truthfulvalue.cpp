#include "rendering/animation/truthfulvalue.h"

#include <QVariantAnimation>

#include <cmath>

namespace korvo {

namespace {

bool truthfulSame(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

TruthfulValue::TruthfulValue(QObject *parent)
    : QObject(parent)
    , m_controller(new QVariantAnimation(this))
{
    m_controller->setDuration(durationMs);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setEasingCurve(easeOutCubic());
    connect(m_controller, &QVariantAnimation::valueChanged, this, &TruthfulValue::onProgress);
    connect(m_controller, &QAbstractAnimation::finished, this, [this] { setDisplay(m_to); });
}

TruthfulValue::~TruthfulValue() = default;

QEasingCurve TruthfulValue::easeOutCubic()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

void TruthfulValue::setValue(double value)
{
    if (!m_hasValue || m_creating) {
        m_hasValue = true;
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
        m_from = m_display;
        m_to = value;
        m_controller->stop();
        m_controller->start();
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

bool TruthfulValue::isMoving() const { return m_controller->state() == QAbstractAnimation::Running; }

void TruthfulValue::classBegin() { m_creating = true; }

void TruthfulValue::componentComplete() { m_creating = false; }

void TruthfulValue::jumpTo(double value)
{
    m_controller->stop();
    m_value = value;
    m_from = value;
    m_to = value;
    setDisplay(value);
}

void TruthfulValue::onProgress(const QVariant &eased)
{
    // The last step lands on the new value itself, not on from + (to - from),
    // which rounding can leave a hair off it.
    if (m_controller->currentTime() >= m_controller->duration()) {
        setDisplay(m_to);
        return;
    }
    setDisplay(m_from + (m_to - m_from) * eased.toDouble());
}

void TruthfulValue::setDisplay(double display)
{
    if (truthfulSame(display, m_display))
        return;
    m_display = display;
    Q_EMIT displayChanged();
}

} // namespace korvo
