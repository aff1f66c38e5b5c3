/*
 * Runs a linear animation from 0 to 1 and keeps its value as the progress, from which the eased
 * value and the clip are computed on demand. The setters only store and signal until
 * componentComplete; after that a change also goes through resolveDependencies, which alone starts
 * or stops the animation.
 */
#include "splashreveal.h"

#include <QEasingCurve>
#include <QVariantAnimation>

#include <algorithm>

namespace korvo::auth {

SplashReveal::SplashReveal(QObject *parent)
    : QObject(parent)
    , m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(m_duration);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toDouble()); });
    connect(m_animation, &QAbstractAnimation::stateChanged, this, &SplashReveal::runningChanged);
}

SplashReveal::~SplashReveal() = default;

int SplashReveal::duration() const
{
    return m_duration;
}

void SplashReveal::setDuration(int ms)
{
    if (ms == m_duration)
        return;
    m_duration = ms;
    Q_EMIT durationChanged();
    // Until completion QML may still be setting the other property, so a start here could come
    // before animationsDisabled is known.
    if (m_complete)
        resolveDependencies();
}

void SplashReveal::setAnimationsDisabled(bool disabled)
{
    if (disabled == m_animationsDisabled)
        return;
    m_animationsDisabled = disabled;
    Q_EMIT animationsDisabledChanged();
    if (m_complete)
        resolveDependencies();
}

bool SplashReveal::running() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

double SplashReveal::draw(double progress)
{
    static const QEasingCurve curve(QEasingCurve::OutCubic);
    // Halfway, 0.5 gives 1 - 0.5³ = 0.875.
    return curve.valueForProgress(std::clamp(progress, 0.0, 1.0));
}

QRectF SplashReveal::clipRect(QSizeF size, double t)
{
    return QRectF(0, 0, size.width() * t, size.height());
}

void SplashReveal::componentComplete()
{
    m_complete = true;
    resolveDependencies();
}

void SplashReveal::resolveDependencies()
{
    m_animation->setDuration(std::max(0, m_duration));
    if (m_animationsDisabled) {
        m_animation->stop();
        // Stopping leaves the progress where it was, so the end value is set by hand.
        setProgress(1);
    } else if (!running() && m_progress == 0) {
        // Progress above 0 means the reveal has begun or ended, so it isn't started again.
        m_animation->start();
    }
}

void SplashReveal::setProgress(double value)
{
    if (value == m_progress)
        return;
    m_progress = value;
    Q_EMIT progressChanged();
}

} // namespace korvo::auth

#include "moc_splashreveal.cpp"
