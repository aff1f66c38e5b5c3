import QtQuick
import Korvo.DesignSystem

// A segmented choice: as many columns as the widest label allows, rows of
// equal cells whose tap targets meet. `segments` is a list of
// { value, label }; choosing a segment emits changeRequested(value), also
// for the current one.
Item {
    id: seg
    required property var segments
    property var current
    signal changeRequested(var value)

    readonly property var labels: segments.map(s => s.label)
    implicitHeight: layout.implicitHeight
    implicitWidth: 320

    KorvoSegmentedLayout {
        id: layout
        labels: seg.labels
        labelFont: FernloText.type.caption.font
        minTarget: Fernlo.spacing.minTarget
        labelWeight: 600
        availableWidth: seg.width
    }

    Rectangle {
        objectName: "korvo-segmented-frame"
        anchors.fill: parent
        color: Fernlo.colors.surfaceNested
        border.width: 1
        border.color: Fernlo.colors.borderSubtle
        radius: Fernlo.elevation.buttonRadius
    }

    Repeater {
        model: seg.segments
        delegate: Item {
            id: cell
            required property var modelData
            required property int index
            readonly property rect target: cell.cellIn(layout, layout.columns)
            readonly property bool selected: modelData.value === seg.current
            // The arguments are what the layout's cell reads, so that the binding
            // follows them: the QML compiler drops a read whose value goes unused.
            function cellIn(grid, columns) { return grid.cellRect(cell.index) }
            x: target.x
            y: target.y
            width: target.width
            height: target.height

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: seg.changeRequested(cell.modelData.value)
            }
            // The focusable segment inside the cell's padding; the whole cell is its tap target.
            KorvoFocusRing {
                anchors.fill: parent
                anchors.topMargin: layout.cellTopPadding(cell.index)
                anchors.bottomMargin: layout.cellBottomPadding(cell.index)
                anchors.leftMargin: 1
                anchors.rightMargin: 1
                cornerRadius: Fernlo.elevation.buttonRadius - 3
                outset: 1
                onActivated: seg.changeRequested(cell.modelData.value)
                Accessible.role: Accessible.Button
                Accessible.name: cell.modelData.label
                Accessible.selectable: true
                Accessible.selected: cell.selected
                Accessible.onPressAction: seg.changeRequested(cell.modelData.value)
                Rectangle {
                    anchors.fill: parent
                    radius: Fernlo.elevation.buttonRadius - 3
                    color: cell.selected ? Qt.rgba(Fernlo.colors.accent.r, Fernlo.colors.accent.g,
                                                   Fernlo.colors.accent.b, 0.16) : "transparent"
                    border.width: cell.selected ? 1 : 0
                    border.color: Fernlo.colors.accent
                    Behavior on color { ColorAnimation { duration: KorvoMotionSettings.disableAnimations ? 0 : 150 } }
                    Text {
                        anchors.centerIn: parent
                        text: cell.modelData.label
                        textFormat: Text.PlainText
                        wrapMode: Text.NoWrap
                        font: KorvoRows.withWeight(FernloText.type.caption.font, cell.selected ? 600 : 500)
                        color: cell.selected ? Fernlo.colors.accent : Fernlo.colors.textSecondary
                        Accessible.ignored: true
                    }
                }
            }
        }
    }
}
