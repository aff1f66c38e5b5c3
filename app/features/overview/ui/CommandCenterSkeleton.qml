import QtQuick
import Korvo.DesignSystem
import Korvo.Motion
import Korvo.Overview

// Stands in while nothing can be composed: a hero block, section bars and
// group blocks of placeholder tiles, laid out by the page's width rules.
Item {
    id: root
    objectName: "command-center-skeleton"

    required property CommandCenterModel model
    readonly property commandCenterView view: model.state
    // How many placeholder tiles each group block holds.
    readonly property list<int> groupTiles: view.groupColumns > 1 ? [3, 3, 2, 3] : [3, 2, 3]

    // One keyed entry a group block.
    function entriesOf(tiles) {
        const entries = []
        for (let i = 0; i < tiles.length; ++i)
            entries.push({ key: "skeleton-" + i, tiles: tiles[i] })
        return entries
    }

    Accessible.role: Accessible.StaticText
    Accessible.name: model.loadingText
    clip: true

    component Bar: Rectangle {
        width: 120
        height: 14
        radius: 6
        color: Fernlo.colors.surfaceNested
        border.color: Fernlo.colors.border
    }

    Column {
        x: root.view.horizontalPadding
        y: root.view.topPadding
        width: root.view.contentWidth

        Rectangle {
            objectName: "skeleton-hero"
            width: parent.width
            height: root.view.skeletonHeroHeight
            radius: 16
            color: Fernlo.colors.surfaceNested
            border.color: Fernlo.colors.border
        }
        Item { width: 1; height: 12 }
        Bar {}
        Item { width: 1; height: 8 }
        Rectangle {
            width: parent.width
            height: 88
            radius: 12
            color: Fernlo.colors.surfaceNested
            border.color: Fernlo.colors.border
        }
        Item { width: 1; height: 16 }
        Bar {}
        Item { width: 1; height: 8 }
        FlipResort {
            width: parent.width
            height: implicitHeight
            columns: root.view.groupColumns
            columnGap: 16
            entries: root.entriesOf(root.groupTiles)
            delegate: Item {
                id: block
                required property int index
                implicitHeight: card.height + 16
                Rectangle {
                    id: card
                    width: parent.width
                    height: 12 + 14 + 4 + flow.implicitHeight + 12
                    radius: 12
                    color: Fernlo.colors.surface
                    border.color: Fernlo.colors.border
                    Bar { x: 12; y: 12; width: 132 }
                    Flow {
                        id: flow
                        x: 12
                        y: 12 + 14 + 4
                        width: card.width - 24
                        spacing: 8
                        Repeater {
                            model: root.groupTiles[block.index]
                            Rectangle {
                                width: 148
                                height: 96
                                radius: 12
                                color: Fernlo.colors.surfaceNested
                                border.color: Fernlo.colors.border
                            }
                        }
                    }
                }
            }
        }
    }
}
