/*
 * Keeps a list of card actions for display and fades it in or out as it changes. setActions()
 * swaps the list, drops a fade under way and may start a new one; shownActions() and
 * contentOpacity() derive what is seen from the current state. The leaving list is filled only
 * while the live one is empty, so the two never hold buttons together.
 */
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
    for (QVariantAnimation *fade : {m_fade, m_enter}) {
        if (fade)
            fade->stop();
    }
}

void AlertActionsSlot::componentComplete()
{
    m_complete = true;
    QMetaObject::invokeMethod(this, [this] { m_settled = true; }, Qt::QueuedConnection);
}

void AlertActionsSlot::setFadeIn(bool on)
{
    if (m_fadeIn == on)
        return;
    m_fadeIn = on;
    Q_EMIT fadeInChanged();
}

// Serves both directions, so fading in takes leaveDuration() too. The caller stores the pointer
// before starting it.
QVariantAnimation *AlertActionsSlot::makeFade(double from, double to)
{
    auto *fade = new QVariantAnimation(this);
    fade->setStartValue(from);
    fade->setEndValue(to);
    fade->setDuration(leaveDuration());
    connect(fade, &QVariantAnimation::valueChanged, this, &AlertActionsSlot::contentOpacityChanged);
    return fade;
}

void AlertActionsSlot::setActions(const QList<AlertCardAction> &actions)
{
    if (m_actions == actions)
        return;
    const QList<AlertCardAction> previous = m_actions;
    m_actions = actions;
    stopEntering();
    if (!actions.isEmpty()) {
        stopLeaving();
        // Without a fade m_enter stays null, and contentOpacity() answers 1 at once.
        if (m_fadeIn && m_settled && leaveDuration() > 0) {
            m_enter = makeFade(0.0, 1.0);
            connect(m_enter, &QAbstractAnimation::finished, this, [this] {
                stopEntering();
                Q_EMIT contentOpacityChanged();
            });
            m_enter->start();
        }
    } else if (!previous.isEmpty() && m_complete && leaveDuration() > 0) {
        stopLeaving();
        // Taken from the copy, since m_actions is already empty and shownActions() now falls back
        // to this list.
        m_leaving = previous;
        m_fade = makeFade(1.0, 0.0);
        // What is shown changes a second time when the leaving buttons go; actionsChanged is not
        // repeated, as the live list stayed empty.
        connect(m_fade, &QAbstractAnimation::finished, this, [this] {
            stopLeaving();
            Q_EMIT shownChanged();
            Q_EMIT contentOpacityChanged();
        });
        m_fade->start();
    }
    // Sent last, so handlers read lists and fades that already agree.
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
    if (!m_actions.isEmpty())
        return m_enter ? m_enter->currentValue().toDouble() : 1.0;
    return m_fade ? m_fade->currentValue().toDouble() : 1.0;
}

void AlertActionsSlot::stopLeaving()
{
    m_leaving.clear();
    if (m_fade) {
        QVariantAnimation *fade = m_fade;
        m_fade = nullptr;
        // Disconnected before the stop so that a dropped fade reports nothing more. Deletion is
        // deferred because this may run inside the fade's own finished signal.
        fade->disconnect(this);
        fade->stop();
        fade->deleteLater();
    }
}

void AlertActionsSlot::stopEntering()
{
    if (m_enter) {
        QVariantAnimation *fade = m_enter;
        m_enter = nullptr;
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
