import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Overview
import Korvo.Motion

// The plant overview on a wall display: the hero with its statistics, then
// the system groups in rows packed by width (the first critical breach's
// group replaced by its eruption cell), headed by the alarm band when
// critical alerts stand that no panel joins, closed by the trends otherwise.
Item {
    id: wall
    objectName: "wall-mount-board"

    required property CommandCenterModel page
    readonly property commandCenterView pageView: page.state
    readonly property WallMountBoardModel model: boardModel
    readonly property wallMountBoardView view: boardModel.state
    readonly property real bodyWidth: Math.max(0, width - 48)
    readonly property bool heroRow: width - 48 >= 1100

    // FlipResort takes its entries as a list of values; a typed list passes as one.
    function entriesOf(list) { return list }

    WallMountBoardModel {
        id: boardModel
        objectName: "wall-mount-board-model"
        bodyWidth: wall.bodyWidth
        titleLineExtra: PanelChromeRules.standardTitleBarHeight(wall, 2) - PanelChromeRules.standardTitleBarHeight(wall, 1)
        primaryText: Fernlo.colors.textPrimary
    }

    Item {
        id: heroArea
        objectName: "board-hero-area"
        x: 24
        width: wall.bodyWidth
        height: wall.heroRow ? 282 : Math.max(282, hero.implicitHeight) + 12 + stats.implicitHeight

        LumoHero {
            id: hero
            objectName: "board-hero"
            width: wall.heroRow ? heroArea.width - 16 - 296 : heroArea.width
            height: wall.heroRow ? 282 : Math.max(282, implicitHeight)
            layout: LumoHeroLayout.LumoHeroLayout.signature
            heroState: wall.pageView.heroState
            samples: wall.pageView.samples
            from: wall.pageView.from
            to: wall.pageView.to
            wallMount: true
            // The hero's caps labels in the enlarged wall-mount style.
            FernloText.wallMountHero: true
            hasDetails: false
            onVerdictTapped: wall.page.navigate("/alerts")
        }
        StatCluster {
            id: stats
            x: wall.heroRow ? hero.width + 16 : 0
            y: wall.heroRow ? 0 : hero.height + 12
            width: wall.heroRow ? 296 : heroArea.width
            height: wall.heroRow ? 282 : implicitHeight
            axis: wall.heroRow ? Qt.Vertical : Qt.Horizontal
        }
    }

    Flickable {
        id: field
        objectName: "board-field"
        x: 24
        y: heroArea.height + 12
        width: wall.bodyWidth
        height: Math.max(0, wall.height - y)
        contentWidth: width
        contentHeight: list.implicitHeight + 8
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        // The board's body text, enlarged for reading across a room.
        FernloText.scale: 1.3

        Column {
            id: list
            width: field.width

            AlarmBand {
                objectName: "board-alarm-band"
                visible: wall.view.showAlarmBand
                width: parent.width
                height: visible ? implicitHeight : 0
                dashboardUid: wall.pageView.uid
                layout: AlarmBandLayout.AlarmBandLayout.stack
                formFactor: KorvoFormFactor.KorvoFormFactor.compact
                panelDrill: false
                onDrill: wall.page.drill()
            }

            // One cell per board group, kept by its key while promotion moves
            // it: the cells slide to their new rows and places.
            FlipResort {
                id: cells
                objectName: "board-cells"
                width: parent.width
                height: implicitHeight + (wall.view.cellCount > 0 ? 12 : 0)
                columnGap: 12
                rowGap: 12
                rowLengths: wall.view.rowLengths
                flex: wall.view.flex
                equalRowHeights: true
                entries: wall.entriesOf(wall.view.cells)
                delegate: Loader {
                    id: box
                    required property boardEntry entry
                    objectName: entry.key
                    sourceComponent: entry.erupting ? eruptionComponent : cardComponent
                    Component {
                        id: cardComponent
                        BoardGroupCard {
                            entry: box.entry
                            page: wall.page
                            miniTileHeight: wall.view.miniTileHeight
                        }
                    }
                    Component {
                        id: eruptionComponent
                        BoardEruptionCell {
                            board: boardModel
                            page: wall.page
                        }
                    }
                }
            }

            TrendBand {
                objectName: "board-trend-band"
                visible: wall.view.showTrendBand
                width: parent.width
                height: visible ? implicitHeight : 0
                chartSlots: wall.view.chartSlots
                slug: wall.pageView.slug
                dashboardUid: wall.pageView.uid
                columns: 2
                tileHeight: 170
                showHeader: false
            }
        }
    }
}
