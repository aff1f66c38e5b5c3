#include "design_system/components/alarms/alertactionsslot.h"

#include "design_system/motion/korvomotionsettings.h"
#include "design_system/tokens/fernlomotion.h"

#include <QVariantAnimation>

#include <algorithm>

namespace korvo::ds {

AlertActionsSlot::AlertActionsSlot(QObject *parent)
    : QObject(parent)
{
}

AlertActionsSlot::~AlertActionsSlot()
{
    if (m_fade)
        m_fade->stop();
}

void AlertActionsSlot::setActions(const QList<AlertCardAction> &actions)
{
    if (m_actions == actions)
        return;
    const QList<AlertCardAction> previous = m_actions;
    m_actions = actions;
    if (!actions.isEmpty()) {
        stopLeaving();
    } else if (!previous.isEmpty() && m_complete && leaveDuration() > 0) {
        stopLeaving();
        m_leaving = previous;
        m_fade = new QVariantAnimation(this);
        m_fade->setStartValue(1.0);
        m_fade->setEndValue(0.0);
        m_fade->setDuration(leaveDuration());
        connect(m_fade, &QVariantAnimation::valueChanged, this, &AlertActionsSlot::contentOpacityChanged);
        connect(m_fade, &QAbstractAnimation::finished, this, [this] {
            stopLeaving();
            Q_EMIT shownChanged();
            Q_EMIT contentOpacityChanged();
        });
        m_fade->start();
    }
    Q_EMIT actionsChanged();
    Q_EMIT shownChanged();
    Q_EMIT contentOpacityChanged();
}

QList<AlertCardAction> AlertActionsSlot::shownActions() const { return m_actions.isEmpty() ? m_leaving : m_actions; }

bool AlertActionsSlot::shownAcknowledge() const
{
    const QList<AlertCardAction> shown = shownActions();
    return std::any_of(shown.begin(), shown.end(),
                       [](const AlertCardAction &a) { return a.kind == AlertCardActionKind::acknowledge; });
}

QList<AlertCardAction> AlertActionsSlot::shownQuiet() const
{
    QList<AlertCardAction> quiet;
    for (const AlertCardAction &a : shownActions()) {
        if (a.kind != AlertCardActionKind::acknowledge)
            quiet.append(a);
    }
    return quiet;
}

double AlertActionsSlot::contentOpacity() const
{
    if (!m_actions.isEmpty() || !m_fade)
        return 1.0;
    return m_fade->currentValue().toDouble();
}

void AlertActionsSlot::stopLeaving()
{
    m_leaving.clear();
    if (m_fade) {
        QVariantAnimation *fade = m_fade;
        m_fade = nullptr;
        fade->disconnect(this);
        fade->stop();
        fade->deleteLater();
    }
}

int AlertActionsSlot::leaveDuration() const
{
    const KorvoMotionSettings *motion = KorvoMotionSettings::of(this);
    if (motion && motion->disableAnimations())
        return 0;
    return FernloMotion::standard().quick;
}

} // namespace korvo::ds

#include "moc_alertactionsslot.cpp"
