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
    readonly property var groupTiles: model.groupColumns > 1 ? [3, 3, 2, 3] : [3, 2, 3]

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
        x: root.model.horizontalPadding
        y: root.model.topPadding
        width: root.model.contentWidth

        Rectangle {
            objectName: "skeleton-hero"
            width: parent.width
            height: root.model.skeletonHeroHeight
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
            columns: root.model.groupColumns
            columnGap: 16
            entries: root.groupTiles.map((n, i) => ({ key: "skeleton-" + i, tiles: n }))
            delegate: Item {
                required property var entry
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
                            model: entry.tiles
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
