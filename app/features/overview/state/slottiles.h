#pragma once
// What the overview's slot tiles and stat cluster show, worked out apart from
// their views: the tile a slot's kind takes, titles and spoken labels, the
// status tile's value, the composite card's level look and member readings,
// the stat cluster's texts and colours, and the trend band's tile sizes.

#include "core/kernel/providers.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "dashboard_state/paneltilecontent.h"
#include "design_system/art/equipmentart.h"
#include "design_system/components/alarms/compositeequipmentcard.h"
#include "design_system/tokens/fernlocolors.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace korvo {

enum class SlotTileKind { status, chart, composite, panel };
// Gauges, values and passthrough panels show the dashboard's own panel tile.
[[nodiscard]] SlotTileKind slotTileKindOf(const CcSlot &slot);

// "<title> — open dashboard", or "Open dashboard" for an empty title.
[[nodiscard]] QString slotTileLabel(const QString &title);

// The composite's display name, except that the representative panel's raw
// title is shown interpolated (equipment names and row titles stay as they are).
[[nodiscard]] QString compositeDisplayName(const CcCompositeSlot &slot, const Panel &interpolatedRepresentative);

// One panel as a slot tile sees it: interpolated, and whether its data is stale.
struct SlotPanelState {
    Panel panel;
    bool stale = false; // false without data

    friend bool operator==(const SlotPanelState &, const SlotPanelState &) = default;
};
// Keyed by the panel as stored in the overview dashboard; auto-disposed.
extern const Family<Provider<SlotPanelState>, PanelTileKey> slotPanelStateProvider;
using SlotPanelStates = std::function<SlotPanelState(const Panel &)>;

struct StatusTileLook {
    QString value;
    QColor color;
    bool stale = false;
    bool hasData = false;

    friend bool operator==(const StatusTileLook &, const StatusTileLook &) = default;
};
// The reading's text on its colour (the primary text colour when the colour
// text cannot be read); "—" on transparent without a reading.
[[nodiscard]] StatusTileLook statusTileLookOf(const PanelReading *reading, bool stale, const ds::FernloColors &colors);

struct CompositeLevelLook {
    QColor color;
    QString badge;
    int severity = -1; // a ds::SafetySeverity, or -1 for none

    friend bool operator==(const CompositeLevelLook &, const CompositeLevelLook &) = default;
};
[[nodiscard]] CompositeLevelLook compositeLevelLookOf(HealthLevel level, const ds::FernloColors &colors);

// One member's line on the composite card.
[[nodiscard]] ds::CompositeReading compositeReadingOf(const CcMemberSlot &member, const SlotPanelState &state,
                                                      const OverviewSnapshot *snapshot, const ds::FernloColors &colors);

struct CompositeCardLook {
    QString title;
    ds::CompositeReading headline;
    QList<ds::CompositeReading> readings; // the other members, in member order
    CompositeLevelLook level;
    ds::EquipmentType art = ds::EquipmentType::genericIndustrial;
    QUrl ornament;
};
[[nodiscard]] CompositeCardLook compositeCardOf(const CcCompositeSlot &slot, const SlotPanelStates &stateOf,
                                                const OverviewSnapshot *snapshot, const ds::FernloColors &colors);

// One big figure of the stat cluster.
struct ClusterStatLine {
    QString text;
    QColor color;

    friend bool operator==(const ClusterStatLine &, const ClusterStatLine &) = default;
};
struct ClusterStat {
    QString label; // upper case
    QString value;
    QColor valueColor;
    std::optional<QString> caption;
    bool captionInline = false;
    QList<ClusterStatLine> registerLines;

    friend bool operator==(const ClusterStat &, const ClusterStat &) = default;
};
struct StatClusterLook {
    ClusterStat critical;
    ClusterStat assets;

    friend bool operator==(const StatClusterLook &, const StatClusterLook &) = default;
};
[[nodiscard]] StatClusterLook statClusterOf(const AlarmConditions &conditions, const OverviewSnapshot *snapshot,
                                            const ds::FernloColors &colors);

// The trend band's own header, and the trends link's title and its spoken
// label "Trends, <note>".
[[nodiscard]] QString trendBandHeaderText();
[[nodiscard]] QString trendsLinkTitle();
[[nodiscard]] QString trendsLinkLabel(const QString &note);

// The trend band's grid: tiles of (W - (columns - 1) * gap) / columns, in rows
// of `columns`, `gap` between tiles and between rows; the last row is not
// stretched.
struct TrendBandGrid {
    static constexpr double gap = 8;

    double tileWidth = 0;
    double tileHeight = 0;
    QList<QRectF> tiles;
    double height = 0;
};
[[nodiscard]] TrendBandGrid trendBandGridOf(double width, int columns, double tileHeight, int count);

} // namespace korvo
