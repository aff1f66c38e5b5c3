/*
 * Fades content in once, on the first change to live after completion. setLive latches m_awake and
 * starts a 300 ms animation whose values pass through heroWakeOpacity into setContentOpacity.
 * componentComplete sets the same latch without a fade when the item starts out live, so the two
 * must agree on m_awake.
 */
#include "design_system/components/hero/herowake.h"

#include "design_system/components/hero/heroresolution.h"
#include "design_system/motion/korvomotionsettings.h"

#include <QVariantAnimation>

namespace korvo::ds {

HeroWake::HeroWake(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void HeroWake::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_live && !m_awake) {
        m_awake = true;
        Q_EMIT awakeChanged();
    }
}

bool HeroWake::fading() const { return m_fade && m_fade->state() == QAbstractAnimation::Running; }

void HeroWake::setLive(bool live)
{
    if (m_live == live)
        return;
    m_live = live;
    Q_EMIT liveChanged();
    // Before completion only m_live is stored, so an initial binding cannot start a fade;
    // componentComplete handles that case.
    if (!isComponentComplete() || !live || m_awake)
        return;
    m_awake = true;
    Q_EMIT awakeChanged();
    const KorvoMotionSettings *settings = KorvoMotionSettings::of(this);
    if (settings && settings->disableAnimations())
        return;
    delete m_fade;
    m_fade = new QVariantAnimation(this);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(300);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &t) { setContentOpacity(heroWakeOpacity(t.toDouble())); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] { setContentOpacity(1.0); });
    // Set before start so the content is already dimmed when the animation begins.
    setContentOpacity(heroWakeOpacity(0));
    m_fade->start();
}

void HeroWake::setContentOpacity(double opacity)
{
    if (qFuzzyCompare(m_opacity, opacity))
        return;
    m_opacity = opacity;
    Q_EMIT contentOpacityChanged();
}

} // namespace korvo::ds

#include "moc_herowake.cpp"
