#pragma once
// Which dashboard panel tiles are mounted, so that a field report can mark the
// panels the user could see. Tiles register themselves; where each one stands
// is asked only when a report is captured, never while tiles move.

#include "core/kernel/providers.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

// Where a mounted tile stands: its rectangle in the window's logical
// coordinates and the window's logical size.
struct TilePlacement {
    QRectF tile;
    QSizeF window;
};

// A mounted tile as the registry asks it; the registry keeps only its address.
class PanelTileProbe {
public:
    virtual ~PanelTileProbe() = default;
    // None while the tile is not in a window, not laid out or empty.
    [[nodiscard]] virtual std::optional<TilePlacement> placement() const = 0;
};

// True when the tile and the window overlap with a positive area; a tile that
// only touches the window's edge is not visible.
[[nodiscard]] bool tileOverlapsWindow(const TilePlacement &placement);

class PanelViewportRegistry {
public:
    // A panel may have several tiles at once (a page transition).
    void registerTile(const QString &dashboardUid, int panelId, const PanelTileProbe *tile);
    void unregisterTile(const QString &dashboardUid, int panelId, const PanelTileProbe *tile);
    [[nodiscard]] bool hasRegistrations(const QString &dashboardUid) const;
    // Whether any registered tile of the panel overlaps its window now; a
    // tile whose placement cannot be read counts as not visible.
    [[nodiscard]] bool isOnScreen(const QString &dashboardUid, int panelId) const;

private:
    using Key = std::pair<QString, int>;
    QHash<Key, QList<const PanelTileProbe *>> m_tiles;
};

// Keep-alive: the one registry of the run.
extern const Provider<std::shared_ptr<PanelViewportRegistry>> panelViewportRegistryProvider;

} // namespace korvo
