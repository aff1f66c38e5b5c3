import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// A rotation's order: one node per participant with who holds the pager,
// who is next and when, and who cannot be reached. Nodes run in a row with
// arrows when the width allows, else they stack. With `actionable` a node
// can be tapped (participantActivated); without it the strip only shows.
Item {
    id: strip
    objectName: "rotation-order-strip"

    required property boardRotationValue rotation
    required property onCallBoardValue board
    required property date now
    property bool actionable: false
    signal participantActivated(int index)

    readonly property real u: Fernlo.spacing.unit
    readonly property int count: stripModel.nodes.length
    readonly property bool inRow: count > 0 && stripModel.inRow(width, u)
    readonly property bool highContrast: !Fernlo.effects.criticalEmphasis.hasGlow
                                         && !Fernlo.effects.criticalEmphasis.hasFill
    // The width each node gets in a row.
    readonly property real share: count > 0 ? (width - (count - 1) * 10 * u) / count : 0

    visible: count > 0
    implicitHeight: count > 0 ? grid.implicitHeight + 4 * u : 0

    RotationOrderStripModel {
        id: stripModel
        rotation: strip.rotation
        board: strip.board
        now: strip.now
    }

    GridLayout {
    id: grid
    y: 2 * strip.u
    width: strip.width
    columns: strip.inRow ? Math.max(1, 2 * strip.count - 1) : 1
    rowSpacing: 0
    columnSpacing: 0

    // Nodes at even places, arrows between them.
    Repeater {
        model: strip.count > 0 ? 2 * strip.count - 1 : 0

        Loader {
            id: slot
            required property int index
            readonly property bool isNode: index % 2 === 0
            readonly property var node: isNode ? stripModel.nodes[index / 2] : null
            Layout.fillWidth: isNode
            Layout.fillHeight: isNode && strip.inRow
            Layout.preferredWidth: isNode ? (strip.inRow ? strip.share : strip.width) : (strip.inRow ? 10 * strip.u : strip.width)
            Layout.preferredHeight: isNode ? -1 : (strip.inRow ? -1 : 8 * strip.u)
            sourceComponent: isNode ? nodeComponent : arrowComponent
        }
    }

    }

    Component {
        id: arrowComponent
        Item {
            implicitWidth: 10 * strip.u
            implicitHeight: 8 * strip.u
            IconGlyph {
                anchors.centerIn: parent
                icon: strip.inRow ? Icon.ArrowRight : Icon.ArrowDown
                size: 5 * strip.u
                color: Fernlo.colors.textSecondary
            }
        }
    }

    Component {
        id: nodeComponent
        KorvoTapTarget {
            id: target
            readonly property var node: parent ? parent.node : null
            objectName: node ? "rotation-node-" + node.index : ""
            radius: Fernlo.elevation.nestedRadius
            tapAction: strip.actionable && node ? () => strip.participantActivated(node.index) : null
            Accessible.role: strip.actionable ? Accessible.Button : Accessible.StaticText
            Accessible.name: node ? node.spoken : ""

            Rectangle {
                id: box
                anchors.fill: parent
                implicitHeight: Math.max(Fernlo.spacing.minTarget + 4 * strip.u, line.implicitHeight + 4 * strip.u)
                radius: Fernlo.elevation.nestedRadius
                color: target.interactive && (target.hovered || target.pressed) ? Fernlo.colors.surfaceRaised
                                                                             : Fernlo.colors.surfaceNested
                border.width: target.node && target.node.current && strip.highContrast ? 2 : 1
                border.color: target.node && target.node.current ? Fernlo.colors.success : Fernlo.colors.borderSubtle

                RowLayout {
                    id: line
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 3 * strip.u
                    anchors.rightMargin: 3 * strip.u
                    spacing: 0

                    Text {
                        Layout.preferredWidth: 6 * strip.u
                        text: target.node ? target.node.number : ""
                        textFormat: Text.PlainText
                        font: FernloText.type.bodyFigure.font
                        color: Fernlo.colors.textSecondary
                        Accessible.ignored: true
                    }
                    KorvoAvatar {
                        Layout.leftMargin: 2 * strip.u
                        identity: target.node ? target.node.avatarKey : ""
                        diameter: 10 * strip.u
                    }
                    ColumnLayout {
                        Layout.leftMargin: 3 * strip.u
                        Layout.fillWidth: true
                        spacing: 0.5 * strip.u

                        Text {
                            objectName: "rotation-node-label"
                            Layout.fillWidth: true
                            text: target.node ? target.node.label : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: FernloText.type.labelStrong.font
                            color: Fernlo.colors.textPrimary
                            Accessible.ignored: true
                        }
                        RowLayout {
                            visible: target.node !== null && target.node.current
                            spacing: 1.5 * strip.u
                            StatusDot {
                                objectName: "rotation-node-current-dot"
                                diameter: 2 * strip.u
                                color: Fernlo.colors.success
                            }
                            Text {
                                text: stripModel.onCallNow
                                textFormat: Text.PlainText
                                font: FernloText.type.caption.font
                                color: Fernlo.colors.textPrimary
                                Accessible.ignored: true
                            }
                        }
                        Text {
                            objectName: "rotation-node-next"
                            visible: text.length > 0
                            Layout.fillWidth: true
                            text: target.node ? target.node.nextNote : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font: FernloText.type.caption.font
                            color: Fernlo.colors.textSecondary
                            Accessible.ignored: true
                        }
                        RowLayout {
                            visible: target.node !== null && target.node.reachNote.length > 0
                            Layout.fillWidth: true
                            spacing: strip.u
                            IconGlyph {
                                objectName: "rotation-node-warning"
                                visible: target.node !== null && target.node.reach === 1
                                icon: Icon.TriangleAlert
                                size: 4 * strip.u
                                color: Fernlo.colors.warningText
                            }
                            Text {
                                objectName: "rotation-node-reach"
                                Layout.fillWidth: true
                                text: target.node ? target.node.reachNote : ""
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: FernloText.type.caption.font
                                color: target.node && target.node.reach === 1 ? Fernlo.colors.warningText
                                                                             : Fernlo.colors.textSecondary
                                Accessible.ignored: true
                            }
                        }
                    }
                }
            }
        }
    }
}
