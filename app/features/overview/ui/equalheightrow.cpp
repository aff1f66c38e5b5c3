/*
 * Holds one row's common height through a cycle of two calls: setIdentities() with new cells drops
 * the height and raises pending, and measure() clears pending and stores the tallest cell.
 */
#include "features/overview/ui/equalheightrow.h"

#include <algorithm>

namespace korvo {

EqualHeightRowState::EqualHeightRowState(QObject *parent)
    : QObject(parent)
{
}

void EqualHeightRowState::setIdentities(const QStringList &identities)
{
    if (identities == m_identities)
        return;
    m_identities = identities;
    Q_EMIT identitiesChanged();
    // Other cells: they take their natural heights until measured again.
    if (m_height >= 0) {
        m_height = -1;
        Q_EMIT commonHeightChanged();
    }
    if (!m_pending) {
        m_pending = true;
        Q_EMIT pendingChanged();
    }
}

void EqualHeightRowState::measure(const QList<double> &heights)
{
    if (m_pending) {
        m_pending = false;
        Q_EMIT pendingChanged();
    }
    // With no height above 0 the previous common height stays, though the row no longer counts as
    // pending.
    double tallest = 0;
    for (double h : heights)
        tallest = std::max(tallest, h);
    ++m_measurements;
    if (tallest > 0 && tallest != m_height)
        m_height = tallest;
    // Emitted even for an unchanged height, because the measurements count notifies through this
    // signal too.
    Q_EMIT commonHeightChanged();
}

} // namespace korvo
