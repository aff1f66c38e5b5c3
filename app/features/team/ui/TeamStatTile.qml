import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// One tile of the statistics strip: the label in capitals, the value (an
// invisible "0" holds its height without one) and the detail, which with
// attention stands after the warning glyph. One button node labelled
// "<label>: <value>. <detail>".
KorvoTapTarget {
    id: tile
    required property string label
    property string value
    property bool hasValue: false
    property string detail
    property bool attention: false
    property string key

    readonly property real u: Fernlo.spacing.unit
    readonly property bool plain: Fernlo.effects.plainEmphasis

    objectName: key
    radius: Fernlo.elevation.cardRadius
    implicitHeight: Math.max(22 * u, column.implicitHeight + 2 * column.y)
    implicitWidth: column.implicitWidth + 8 * u

    Accessible.role: Accessible.Button
    Accessible.name: label + ": " + (hasValue ? value : "") + ". " + detail
    Accessible.onPressAction: if (interactive) tapAction()

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.surface
        border.width: tile.attention && tile.plain ? 2 : 1
        border.color: tile.attention ? Fernlo.colors.warning : Fernlo.colors.borderSubtle
        z: -1
    }

    ColumnLayout {
        id: column
        x: 4 * tile.u
        y: 4 * tile.u
        width: tile.width - 8 * tile.u
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: tile.label.toUpperCase()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: FernloText.type.caption.font
            color: tile.attention ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        Text {
            objectName: tile.key + "-value"
            Layout.fillWidth: true
            Layout.topMargin: 1.5 * tile.u
            text: tile.hasValue ? tile.value : "0"
            opacity: tile.hasValue ? 1 : 0
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: FernloText.type.figure.font
            color: tile.attention ? Fernlo.colors.warningText : Fernlo.colors.textPrimary
            Accessible.ignored: true
        }
        RowLayout {
            visible: tile.detail.length > 0
            Layout.fillWidth: true
            Layout.topMargin: tile.u
            spacing: 1.5 * tile.u
            IconGlyph {
                objectName: tile.key + "-glyph"
                visible: tile.attention
                Layout.alignment: Qt.AlignTop
                icon: Icon.TriangleAlert
                size: 4 * tile.u
                color: Fernlo.colors.warningText
                Accessible.ignored: true
            }
            Text {
                objectName: tile.key + "-detail"
                Layout.fillWidth: true
                text: TeamMeasures.breakableEmails(tile.detail)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.caption.font
                color: tile.attention ? Fernlo.colors.textPrimary : Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
        }
    }
    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: Fernlo.elevation.cardRadius
    }
}
