#pragma once
// What one system group card of the overview shows, for QML: its key, the
// health its status element reports, its note, and its tile slots.

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/overviewsnapshot.h"
#include "features/overview/ui/overviewslot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace korvo {

// One tile slot of a group card.
class OverviewTile {
    Q_GADGET
    QML_VALUE_TYPE(overviewTile)
    Q_PROPERTY(int panelId MEMBER panelId)
    // CcSlotKind: gauge 0, status 1, value 2, chart 3, passthrough 4, composite 5.
    Q_PROPERTY(int kind MEMBER kind)
    Q_PROPERTY(QString title MEMBER title)
    // The composed slot, for its tile.
    Q_PROPERTY(korvo::OverviewSlot slot MEMBER slot)
    // "arrival-<panel id>"
    Q_PROPERTY(QString arrivalKey READ arrivalKey)
public:
    int panelId = 0;
    int kind = 0;
    QString title;
    OverviewSlot slot;

    [[nodiscard]] QString arrivalKey() const { return QStringLiteral("arrival-%1").arg(panelId); }
    friend bool operator==(const OverviewTile &, const OverviewTile &) = default;
};

class OverviewGroupCard {
    Q_GADGET
    QML_VALUE_TYPE(overviewGroupCard)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(int composedIndex MEMBER composedIndex)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int faults MEMBER faults)
    Q_PROPERTY(int warnings MEMBER warnings)
    // GroupLevel: healthy 0, warning 1, alarm 2.
    Q_PROPERTY(int level MEMBER level)
    Q_PROPERTY(QString chipText MEMBER chipText)
    Q_PROPERTY(bool statusPill MEMBER statusPill)
    Q_PROPERTY(bool noData MEMBER noData)
    Q_PROPERTY(QString pillLabel MEMBER pillLabel)
    // GroupPillColor: criticalFill 0, warningFill 1, neutralGrey 2, success 3.
    Q_PROPERTY(int pillColor MEMBER pillColor)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel)
    Q_PROPERTY(QString note MEMBER note)
    Q_PROPERTY(QList<korvo::OverviewTile> tiles MEMBER tiles)
    // The tiles' GroupCellKind (instrument 0, mini 1, composite 2), in order.
    Q_PROPERTY(QList<int> cellKinds MEMBER cellKinds)
public:
    QString key;
    int composedIndex = 0;
    QString title;
    int faults = 0;
    int warnings = 0;
    int level = 0;
    QString chipText;
    bool statusPill = false;
    bool noData = false;
    QString pillLabel;
    int pillColor = 3;
    // "Group status: …", or empty without a status element.
    QString statusLabel;
    QString note;
    QList<OverviewTile> tiles;
    QList<int> cellKinds;

    friend bool operator==(const OverviewGroupCard &, const OverviewGroupCard &) = default;
};

// The card of one tile group, from its composed index, the snapshot (or
// none) and the alarm conditions.
[[nodiscard]] OverviewGroupCard overviewGroupCardOf(const CcGroup &group, int composedIndex,
                                                    const OverviewSnapshot *snapshot,
                                                    const AlarmConditions &conditions);

// The promoted groups with tile slots, as cards, and the chart slots' panels
// of all promoted groups, in order.
struct OverviewCompositionLists {
    QList<OverviewGroupCard> cards;
    QList<CcGroup> tileGroups;
    QList<int> chartPanels;
    QList<CcSlot> chartSlots;
};
[[nodiscard]] OverviewCompositionLists overviewCompositionLists(const QList<CcGroup> &composed,
                                                               const OverviewSnapshot *snapshot,
                                                               const AlarmConditions &conditions);

} // namespace korvo
