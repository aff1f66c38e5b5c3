/*
 * Keeps a table from (dashboard uid, panel id) to the tiles registered for that panel, and answers
 * visibility questions by asking those tiles at the moment of the call. isOnScreen passes each
 * reported placement through tileOverlapsWindow and stops at the first hit. The pointers are not
 * owned: a tile must be unregistered under the same key before it is destroyed, or isOnScreen
 * would call through a dangling pointer.
 */
#include "data/sitedata/trace/panelviewportregistry.h"

namespace korvo {

using namespace Qt::StringLiterals;

bool tileOverlapsWindow(const TilePlacement &placement)
{
    const QRectF &tile = placement.tile;
    // Written as !(x > 0) so that a NaN width or height is refused too; x <= 0 would let it
    // through.
    if (!(tile.width() > 0) || !(tile.height() > 0))
        return false;
    const double windowRight = placement.window.width();
    const double windowBottom = placement.window.height();
    return tile.right() > 0 && windowRight > tile.left() && tile.bottom() > 0 && windowBottom > tile.top();
}

void PanelViewportRegistry::registerTile(const QString &dashboardUid, int panelId, const PanelTileProbe *tile)
{
    QList<const PanelTileProbe *> &tiles = m_tiles[Key{dashboardUid, panelId}];
    if (!tiles.contains(tile))
        tiles.append(tile);
}

void PanelViewportRegistry::unregisterTile(const QString &dashboardUid, int panelId, const PanelTileProbe *tile)
{
    const auto found = m_tiles.find(Key{dashboardUid, panelId});
    if (found == m_tiles.end())
        return;
    found->removeAll(tile);
    // hasRegistrations looks at the keys alone, so an entry left with an empty list would still
    // count as a mounted panel.
    if (found->isEmpty())
        m_tiles.erase(found);
}

bool PanelViewportRegistry::hasRegistrations(const QString &dashboardUid) const
{
    for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it) {
        if (it.key().first == dashboardUid)
            return true;
    }
    return false;
}

bool PanelViewportRegistry::isOnScreen(const QString &dashboardUid, int panelId) const
{
    const auto found = m_tiles.constFind(Key{dashboardUid, panelId});
    if (found == m_tiles.cend())
        return false;
    for (const PanelTileProbe *tile : *found) {
        try {
            const std::optional<TilePlacement> placement = tile->placement();
            if (placement && tileOverlapsWindow(*placement))
                return true;
        } catch (...) {
            // Not visible: a report then marks one panel fewer.
        }
    }
    return false;
}

const Provider<std::shared_ptr<PanelViewportRegistry>> panelViewportRegistryProvider(
    u"panelViewportRegistryProvider"_s, [](Ref &) { return std::make_shared<PanelViewportRegistry>(); }, KeepAlive);

} // namespace korvo
