import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// One statistic of the hero: the figure with its suffix, the label (with
// its glyph) and, in wide columns, the caption; or, as a row of the narrow
// strip, the label on the left and the figure on the right. One button node
// spoken as "<label>: <value><suffix>, <caption>"; a tap, Enter or Space
// runs it.
Item {
    id: cell
    objectName: "hero-stat"

    required property heroStatItem stat
    property real figureSize: 40
    property real suffixSize: 24       // 24 in the columns, 16 in the strip
    property real padding: 16
    property bool showCaption: false
    property bool centred: false
    property bool ruled: false
    property bool iconAbove: false     // the glyph on a row of its own above the label
    property real figureBoxHeight: 0   // columns: the shared box the figure sits at the bottom of
    property bool asRow: false         // the strip's row: label left, figure right, a rule on top
    readonly property real figureHeight: figureValue.implicitHeight
    signal tapped()

    implicitHeight: asRow ? Math.max(Fernlo.spacing.minTarget, rowContent.height + 4 * Fernlo.spacing.unit)
                          : content.implicitHeight + 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: stat.spoken
    Accessible.description: stat.tapHint
    Accessible.onPressAction: cell.tapped()
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            cell.tapped()
            event.accepted = true
        }
    }

    Rectangle {
        objectName: "hero-stat-ink"
        anchors.fill: parent
        radius: 10
        color: Fernlo.colors.highlight
        visible: area.containsMouse || cell.activeFocus
        opacity: area.pressed ? 1 : 0.6
    }
    Rectangle {
        visible: cell.ruled
        width: cell.asRow ? parent.width : 1
        height: cell.asRow ? 1 : parent.height
        color: Fernlo.colors.borderSubtle
    }
    MouseArea {
        id: area
        objectName: "hero-stat-tap"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.tapped()
    }

    Item {
        id: rowContent
        objectName: "hero-stat-row-content"
        visible: cell.asRow
        x: cell.padding
        width: Math.max(0, cell.width - 2 * cell.padding)
        height: Math.max(rowLabel.implicitHeight, rowFigure.implicitHeight)
        anchors.verticalCenter: parent.verticalCenter
        Row {
            id: rowLabel
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, parent.width - rowFigure.implicitWidth - 2 * Fernlo.spacing.unit)
            spacing: 6
            Text {
                id: rowIcon
                visible: cell.stat.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: cell.stat.icon
                font.family: IconFont.family
                font.pixelSize: 14
                color: Fernlo.colors.textSecondary
            }
            Text {
                width: Math.max(0, rowLabel.width - (rowIcon.visible ? rowIcon.width + 6 : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: cell.stat.label
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.family: Fernlo.type.label.font.family
                font.weight: Fernlo.type.label.font.weight
                font.pixelSize: 12
                color: Fernlo.colors.textSecondary
            }
        }
        Row {
            id: rowFigure
            objectName: "hero-stat-row-figure"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: rowValue
                text: cell.stat.value
                textFormat: Text.PlainText
                font.family: Fernlo.type.heroFigure.font.family
                font.pixelSize: cell.figureSize
                font.weight: Font.DemiBold
                color: cell.stat.color
            }
            Text {
                visible: cell.stat.suffix.length > 0
                anchors.baseline: rowValue.baseline
                text: cell.stat.suffix
                textFormat: Text.PlainText
                font.pixelSize: cell.suffixSize
                color: Fernlo.colors.textSecondary
            }
        }
    }

    Column {
        id: content
        visible: !cell.asRow
        x: cell.padding
        y: 12
        width: cell.width - 2 * cell.padding - 1
        spacing: Fernlo.spacing.unit
        Item {
            width: parent.width
            height: Math.max(cell.figureBoxHeight, figureLine.height)
            Row {
                id: figureLine
                objectName: "hero-stat-figure"
                anchors.horizontalCenter: cell.centred ? parent.horizontalCenter : undefined
                anchors.bottom: parent.bottom
                // One line, scaled down when wider than the cell.
                scale: implicitWidth > parent.width && implicitWidth > 0 ? parent.width / implicitWidth : 1
                transformOrigin: cell.centred ? Item.Bottom : Item.BottomLeft
                Text {
                    id: figureValue
                    objectName: "hero-stat-value"
                    text: cell.stat.value
                    textFormat: Text.PlainText
                    font.family: Fernlo.type.heroFigure.font.family
                    font.pixelSize: cell.figureSize
                    font.weight: Font.DemiBold
                    color: cell.stat.color
                }
                Text {
                    visible: cell.stat.suffix.length > 0
                    anchors.baseline: parent.children[0].baseline
                    text: cell.stat.suffix
                    textFormat: Text.PlainText
                    font.pixelSize: cell.suffixSize
                    color: Fernlo.colors.textSecondary
                }
            }
        }
        Text {
            objectName: "hero-stat-icon-above"
            visible: cell.iconAbove && cell.stat.icon.length > 0
            height: visible ? 14 : 0
            text: cell.stat.icon
            font.family: IconFont.family
            font.pixelSize: 14
            color: Fernlo.colors.textSecondary
        }
        Row {
            anchors.horizontalCenter: cell.centred ? parent.horizontalCenter : undefined
            spacing: 6
            Text {
                objectName: "hero-stat-icon"
                visible: !cell.iconAbove && cell.stat.icon.length > 0
                text: cell.stat.icon
                font.family: IconFont.family
                font.pixelSize: 14
                color: Fernlo.colors.textSecondary
            }
            Text {
                objectName: "hero-stat-label"
                width: Math.min(implicitWidth,
                                content.width - (!cell.iconAbove && cell.stat.icon.length > 0 ? 20 : 0))
                text: cell.stat.label
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                font.family: Fernlo.type.label.font.family
                font.weight: Fernlo.type.label.font.weight
                font.pixelSize: 12
                color: Fernlo.colors.textSecondary
            }
        }
        Text {
            objectName: "hero-stat-caption"
            visible: cell.showCaption && cell.stat.caption.length > 0
            width: parent.width
            text: cell.stat.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 13
            color: Fernlo.colors.textSecondary
        }
    }
}
