import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The plant alarm-state card that opens the alert list: the verdict of
// what stands at the site, and the tally of severities (the list's filter),
// unacknowledged alerts and readings no rule watches. Stateless: the list
// screen hands it every input and acts on its two signals.
Item {
    id: hero
    objectName: "alerts-hero"

    // The alerts (an alertList) in the active alerts' order (not filtered).
    required property var alerts
    required property int criticalCount
    required property int warningCount
    required property int infoCount
    required property int unacknowledgedCount
    required property int unwatchedCount
    // A date, or undefined when the site has no resolve time.
    required property var lastResolvedAt
    required property date now
    // AlertSeverity values (0 critical, 1 warning, 2 info); empty: all.
    required property var severityFilter
    required property bool compact
    // Fingerprints of the rows the list shows (active and acknowledged).
    required property var shownAlertIds

    // A filter tile was tapped: add the severity to the filter or take it out.
    signal toggleSeverity(int severity)
    // The unwatched tile was tapped: open the threshold-breach group.
    signal showBreaches()

    readonly property real unit: Fernlo.spacing.unit
    readonly property real inset: compact ? 16 : 20
    // The computed verdict and tally (tests and the list read it).
    readonly property AlarmStateHeroModel heroModel: theModel

    implicitHeight: content.height + 2 * inset

    AlarmStateHeroModel {
        id: theModel
        alerts: hero.alerts
        criticalCount: hero.criticalCount
        warningCount: hero.warningCount
        infoCount: hero.infoCount
        unacknowledgedCount: hero.unacknowledgedCount
        unwatchedCount: hero.unwatchedCount
        lastResolvedAt: hero.lastResolvedAt
        now: hero.now
        severityFilter: hero.severityFilter
        compact: hero.compact
        shownAlertIds: hero.shownAlertIds
        width: Math.max(0, hero.width - 2 * hero.inset)
        typography: FernloText.type
        colors: Fernlo.colors
        unit: hero.unit
    }

    Rectangle {
        objectName: "alerts-hero-card"
        anchors.fill: parent
        radius: 16
        color: Fernlo.colors.surface
        border.width: 1
        border.color: Fernlo.colors.border
    }

    Item {
        id: content
        x: hero.inset
        y: hero.inset
        width: theModel.width
        height: theModel.tallyInline ? Math.max(verdictBlock.implicitHeight, inlineTally.height)
                                      : gridTally.y + gridTally.height

        AlarmStateVerdict {
            id: verdictBlock
            model: theModel
            width: theModel.tallyInline ? Math.max(0, content.width - theModel.inlineWidth - 6 * hero.unit)
                                         : content.width
            height: implicitHeight
        }

        Row {
            id: inlineTally
            objectName: "alerts-tally-row"
            visible: theModel.tallyInline
            x: content.width - width
            spacing: hero.unit
            Repeater {
                model: theModel.tallyInline ? theModel.filterTiles : []
                AlarmTallyTile {
                    required property tallyTileItem modelData
                    spec: modelData
                    onTapped: hero.toggleSeverity(modelData.severity)
                }
            }
            Item {
                width: 6 * hero.unit + 1 - 2 * hero.unit
                height: 14 * hero.unit + 2 * hero.unit
                Rectangle {
                    objectName: "alerts-tally-divider"
                    x: 3 * hero.unit - hero.unit
                    y: hero.unit
                    width: 1
                    height: 14 * hero.unit
                    color: Fernlo.colors.borderSubtle
                }
            }
            Repeater {
                model: theModel.tallyInline ? theModel.statTiles : []
                AlarmTallyTile {
                    required property tallyTileItem modelData
                    spec: modelData
                    onTapped: if (modelData.kind === AlarmTallyKind.AlarmTallyKind.unwatched) hero.showBreaches()
                }
            }
        }

        Column {
            id: gridTally
            objectName: "alerts-tally-grid"
            visible: !theModel.tallyInline
            y: verdictBlock.height + 4 * hero.unit
            width: content.width
            spacing: hero.unit
            Repeater {
                model: theModel.tallyInline ? [] : theModel.filterRows
                Row {
                    required property tallyRowItem modelData
                    spacing: hero.unit
                    Repeater {
                        model: parent.modelData.tiles
                        AlarmTallyTile {
                            required property tallyTileItem modelData
                            spec: modelData
                            cellWidth: theModel.filterCellWidth
                            onTapped: hero.toggleSeverity(modelData.severity)
                        }
                    }
                }
            }
            Repeater {
                model: theModel.tallyInline ? [] : theModel.statRows
                Row {
                    required property tallyRowItem modelData
                    spacing: hero.unit
                    Repeater {
                        model: parent.modelData.tiles
                        AlarmTallyTile {
                            required property tallyTileItem modelData
                            spec: modelData
                            cellWidth: theModel.statCellWidth
                            onTapped: if (modelData.kind === AlarmTallyKind.AlarmTallyKind.unwatched) hero.showBreaches()
                        }
                    }
                }
            }
        }
    }

    KorvoTopHighlight { anchors.fill: parent; cornerRadius: 16 }
}
