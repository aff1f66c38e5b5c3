/*
 * Starts a one-shot timer when the model is attached; when it fires, a flag flips and the label
 * changes from null to the long-range note.
 */
#include "dashboard_state/ui/loadingtilemodel.h"

#include "dashboard_state/ui/paneltiletexts.h"

namespace korvo {

LoadingTileModel::LoadingTileModel(QObject *parent)
    : ViewModel(parent)
{
}

LoadingTileModel::~LoadingTileModel()
{
    m_timer.stop();
}

QVariant LoadingTileModel::loadingLabel() const
{
    return m_slow ? QVariant(paneltile::stillLoading) : QVariant();
}

void LoadingTileModel::attached()
{
    m_time = container().read(clockProvider);
    m_timer = m_time.timers->singleShot(slowAfterMs, [this] {
        if (m_slow)
            return;
        // Nothing resets the flag, so slowChanged goes out at most once.
        m_slow = true;
        Q_EMIT slowChanged();
    });
}

} // namespace korvo

#include "moc_loadingtilemodel.cpp"
