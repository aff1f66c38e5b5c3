/*
 * Keeps a breach and the tile view derived from it in step, and opens the inspector for its panel.
 */
#include "features/alerts/ui/breachrowtilemodel.h"

#include "dashboard_state/overview/breachinspectoropener.h"

#include <limits>

namespace korvo {

void BreachRowTileModel::setBreach(const BreachValue &value)
{
    m_breach = value;
    m_valid = value.valid();
    m_view = m_valid ? breachTileView(*value.breach) : BreachTileView{};
    Q_EMIT changed();
}

double BreachRowTileModel::limitValue() const
{
    // NaN marks a missing limit, as 0 could be a real one.
    return m_view.limitValue.value_or(std::numeric_limits<double>::quiet_NaN());
}

void BreachRowTileModel::open(QQuickItem *context)
{
    // Does nothing without a breach or before attachment.
    if (!m_valid || !isAttached())
        return;
    const BreachInspectorOpener opener = container().read(breachInspectorOpenerProvider);
    if (opener)
        opener(context, m_view.panelId);
}

} // namespace korvo
