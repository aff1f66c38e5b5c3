import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// One tile of the hero's tally, drawn from the model's tile: a severity
// filter (a toggle button while the filters are on), the unacknowledged
// count, or the unwatched readings (a button above 0). One node for
// assistive technology; its inner texts are not announced.
KorvoFocusRing {
    id: tile

    required property tallyTileItem spec
    property real cellWidth: -1         // the grid's cell width; else the tile's one-row width
    readonly property bool filter: spec.kind === AlarmTallyKind.AlarmTallyKind.filter
    readonly property real unit: Fernlo.spacing.unit
    signal tapped()

    objectName: spec.key
    activatable: spec.tappable
    cornerRadius: 10
    outset: 2
    width: cellWidth >= 0 ? cellWidth : spec.inlineWidth
    implicitHeight: Math.max(16 * unit, body.implicitHeight + 4 * unit)
    height: implicitHeight
    onActivated: tile.tapped()

    Accessible.role: spec.tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: spec.spoken
    Accessible.checkable: filter && spec.tappable
    Accessible.checked: filter && spec.selected
    Accessible.focusable: spec.tappable
    Accessible.onPressAction: if (spec.tappable) tile.tapped()

    Rectangle {
        objectName: tile.spec.key + "-face"
        anchors.fill: parent
        visible: tile.filter
        radius: 10
        color: Fernlo.colors.surfaceNested
        border.width: tile.spec.selected ? 2 : 1
        border.color: tile.spec.selected ? tile.spec.valueColor : Fernlo.colors.border
    }
    Rectangle {
        objectName: tile.spec.key + "-ink"
        anchors.fill: parent
        radius: 10
        color: Fernlo.colors.textPrimary
        opacity: !tile.spec.tappable ? 0 : tap.pressed ? 0.12 : tap.containsMouse ? 0.04 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    Column {
        id: body
        x: tile.spec.inset * tile.unit
        y: 2 * tile.unit
        width: Math.max(0, tile.width - 2 * x)
        spacing: tile.unit / 2
        Row {
            spacing: 2 * tile.unit
            IconGlyph {
                visible: tile.spec.kind === AlarmTallyKind.AlarmTallyKind.unwatched
                anchors.verticalCenter: parent.verticalCenter
                icon: Icon.Gauge
                size: 4.5 * tile.unit
                color: Fernlo.colors.textSecondary
            }
            Text {
                objectName: tile.spec.key + "-count"
                text: tile.spec.countText
                textFormat: Text.PlainText
                font: FernloText.type.figure.font
                color: tile.spec.valueColor
                Accessible.ignored: true
            }
        }
        Text {
            objectName: tile.spec.key + "-label"
            text: tile.spec.label
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: tile.spec.labelColor
            Accessible.ignored: true
        }
    }
    MouseArea {
        id: tap
        objectName: tile.spec.key + "-tap"
        anchors.fill: parent
        enabled: tile.spec.tappable
        hoverEnabled: true
        cursorShape: tile.spec.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: tile.tapped()
    }
}
