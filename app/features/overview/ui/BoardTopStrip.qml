import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// The board's 48 high strip: the lockup and the site's name, the wall clock,
// the data freshness and "Exit board".
Item {
    id: strip
    objectName: "board-top-strip"

    readonly property BoardTopStripModel model: stripModel
    implicitHeight: 48

    BoardTopStripModel { id: stripModel; objectName: "board-top-strip-model" }

    Timer {
        objectName: "board-clock-timer"
        interval: stripModel.clockInterval
        repeat: true
        running: !KorvoMotionSettings.disableAnimations
        onTriggered: stripModel.tick()
    }

    Row {
        id: left
        objectName: "board-strip-left"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, strip.width - right.width - 16)
        opacity: 0.72
        spacing: 16
        readonly property bool lockup: stripModel.showsLockup(width)
        FernloLockup {
            objectName: "board-strip-lockup"
            visible: left.lockup
            size: 28
            anchors.verticalCenter: parent.verticalCenter
        }
        Rectangle {
            visible: left.lockup
            width: 1; height: 24
            color: Fernlo.colors.border
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "board-strip-site"
            width: left.lockup ? Math.max(0, left.width - x) : left.width
            anchors.verticalCenter: parent.verticalCenter
            text: stripModel.siteName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Fernlo.type.overline.font.family
            font.weight: Fernlo.type.overline.font.weight
            font.letterSpacing: Fernlo.type.overline.font.letterSpacing
            font.capitalization: Font.AllUppercase
            font.pixelSize: 16
            color: Fernlo.colors.textSecondary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Row {
        id: right
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0
        Text {
            objectName: "board-clock"
            anchors.verticalCenter: parent.verticalCenter
            text: stripModel.clockText
            textFormat: Text.PlainText
            font.family: Fernlo.type.bodyFigure.font.family
            font.weight: Fernlo.type.bodyFigure.font.weight
            font.pixelSize: 24
            color: Fernlo.colors.textSecondary
        }
        Item { width: 20; height: 1 }
        Rectangle { width: 1; height: 24; color: Fernlo.colors.border; anchors.verticalCenter: parent.verticalCenter }
        Item { width: 20; height: 1 }
        FreshnessCluster {
            objectName: "board-freshness"
            anchors.verticalCenter: parent.verticalCenter
            status: stripModel.status
            lastUpdated: stripModel.lastUpdated
            now: stripModel.clock
            FernloText.scale: 1.25
            indicatorSide: 2 * Fernlo.spacing.unit * 1.25
            width: implicitWidth
            height: implicitHeight
        }
        Item { width: 12; height: 1 }
        KorvoFocusRing {
            id: exit
            objectName: "board-exit"
            anchors.verticalCenter: parent.verticalCenter
            readonly property bool hovered: exitHover.hovered
            readonly property bool pressed: exitTap.pressed
            activatable: true
            cornerRadius: 8
            outset: 2
            width: Math.max(48, exitRow.implicitWidth + 24)
            height: 48
            onActivated: stripModel.exitBoard()
            Accessible.role: Accessible.Button
            Accessible.name: stripModel.exitText
            Accessible.onPressAction: stripModel.exitBoard()

            Rectangle {
                anchors.fill: parent
                radius: 8
                color: Fernlo.colors.textSecondary
                opacity: exit.pressed ? 0.16 : exit.hovered ? 0.08 : 0
            }
            Row {
                id: exitRow
                anchors.centerIn: parent
                spacing: 8
                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: Icon.LogOut
                    size: 20
                    color: Fernlo.colors.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: stripModel.exitText
                    textFormat: Text.PlainText
                    font: Fernlo.type.label.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
            }
            HoverHandler { id: exitHover; cursorShape: Qt.PointingHandCursor }
            TapHandler { id: exitTap; onTapped: stripModel.exitBoard() }
            ToolTipArea { objectName: "board-exit-tip"; text: stripModel.exitTooltip }
        }
    }
}
