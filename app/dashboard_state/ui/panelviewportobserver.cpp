/*
 * Keeps one registry entry in step with the item's dashboard uid and panel id. Both setters and
 * componentComplete() end in follow(), which swaps the old entry for the new one. The registry is
 * held weakly and read only on completion, so setters that run before then just store their
 * values.
 */
#include "dashboard_state/ui/panelviewportobserver.h"

#include "core/kernel/providers.h"
#include "ui/viewmodel/containerscope.h"

#include <QQuickWindow>

namespace korvo {

PanelViewportObserver::PanelViewportObserver(QQuickItem *parent)
    : QQuickItem(parent)
{
}

PanelViewportObserver::~PanelViewportObserver()
{
    if (const std::shared_ptr<PanelViewportRegistry> registry = m_registry.lock(); registry && m_registered)
        registry->unregisterTile(m_registered->first, m_registered->second, this);
}

void PanelViewportObserver::setDashboardUid(const QString &uid)
{
    if (uid == m_dashboardUid)
        return;
    m_dashboardUid = uid;
    follow();
    Q_EMIT inputsChanged();
}

void PanelViewportObserver::setPanelId(int panelId)
{
    if (panelId == m_panelId)
        return;
    m_panelId = panelId;
    follow();
    Q_EMIT inputsChanged();
}

void PanelViewportObserver::componentComplete()
{
    QQuickItem::componentComplete();
    if (ProviderContainer *container = containerOf(this))
        m_registry = container->read(panelViewportRegistryProvider);
    follow();
}

void PanelViewportObserver::follow()
{
    const std::shared_ptr<PanelViewportRegistry> registry = m_registry.lock();
    if (!registry)
        return;
    // The remembered pair names the old entry, because a setter has already overwritten the
    // members by now.
    if (m_registered) {
        registry->unregisterTile(m_registered->first, m_registered->second, this);
        m_registered.reset();
    }
    // An empty uid or a negative id, such as the initial -1, leaves the tile unregistered.
    if (m_dashboardUid.isEmpty() || m_panelId < 0)
        return;
    registry->registerTile(m_dashboardUid, m_panelId, this);
    m_registered = std::pair(m_dashboardUid, m_panelId);
}

std::optional<TilePlacement> PanelViewportObserver::placement() const
{
    const QQuickWindow *shownIn = window();
    // A tile hidden under a full-window page is in the tree but not seen.
    if (!shownIn || !isVisible() || !(width() > 0) || !(height() > 0))
        return std::nullopt;
    // The rectangle is not clipped: a tile scrolled away still reports a placement, outside the
    // window's bounds.
    return TilePlacement{mapRectToScene(QRectF(0, 0, width(), height())), QSizeF(shownIn->size())};
}

} // namespace korvo
