/*
 * Changes of the condition or the delay, and restarts, go through update(), which drops or starts
 * the wait and sets met; its argument says whether a wait under way begins anew. Nothing is
 * decided before componentComplete(), so QML may set condition and delay in either order.
 */
#include "design_system/motion/delayedcondition.h"

#include "design_system/motion/delaytimers.h"

namespace korvo::ds {

DelayedCondition::DelayedCondition(QObject *parent)
    : QObject(parent)
{
}

DelayedCondition::~DelayedCondition() = default;

void DelayedCondition::setCondition(bool condition)
{
    if (condition == m_condition)
        return;
    m_condition = condition;
    Q_EMIT conditionChanged();
    update(true);
}

void DelayedCondition::setDelay(int ms)
{
    if (ms == m_delay)
        return;
    m_delay = ms;
    Q_EMIT delayChanged();
    // A wait under way keeps the delay it started with.
    if (!m_wait)
        update(false);
}

void DelayedCondition::restart()
{
    if (m_condition)
        update(true);
}

void DelayedCondition::componentComplete()
{
    m_complete = true;
    update(true);
}

void DelayedCondition::update(bool fromStart)
{
    if (!m_complete)
        return;
    if (!m_condition) {
        m_wait.reset();
        setMet(false);
        return;
    }
    if (!fromStart && (m_met || m_wait))
        return;
    m_wait.reset();
    if (m_delay <= 0) {
        setMet(true);
        return;
    }
    setMet(false);
    // The token in m_wait keeps the delay alive; resetting it or destroying this object cancels
    // the callback, which holds a bare this.
    m_wait = startDelay(m_delay, [this] { setMet(true); });
}

void DelayedCondition::setMet(bool met)
{
    if (met == m_met)
        return;
    m_met = met;
    Q_EMIT metChanged();
}

} // namespace korvo::ds
