import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// One site of the switcher: avatar, name and status line, and a check on the
// active site. A tap reports the site's slug.
Rectangle {
    id: tile

    required property string name
    required property string slug
    required property bool selected
    required property bool hasStatus
    required property string statusText
    required property bool alarmed
    required property string spokenLabel

    signal tapped(string slug)

    implicitHeight: Math.max(Fernlo.spacing.minTarget + 8, row.implicitHeight + 16)
    radius: Fernlo.elevation.cardRadius
    color: selected ? Qt.rgba(Fernlo.colors.accent.r, Fernlo.colors.accent.g, Fernlo.colors.accent.b, 0.10)
                    : Fernlo.colors.surfaceNested
    border.width: selected ? 1.5 : 1
    border.color: selected ? Fernlo.colors.accent : Fernlo.colors.borderSubtle

    Accessible.role: Accessible.Button
    Accessible.name: spokenLabel
    Accessible.onPressAction: tile.tapped(tile.slug)
    activeFocusOnTab: true
    Keys.onReturnPressed: tile.tapped(tile.slug)
    Keys.onSpacePressed: tile.tapped(tile.slug)

    // The ink of a tap: a short flash over the card.
    Rectangle {
        id: ink
        anchors.fill: parent
        radius: parent.radius
        color: Fernlo.colors.textPrimary
        opacity: 0
        NumberAnimation on opacity { id: inkFade; running: false; from: 0.12; to: 0; duration: 200 }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        KorvoAvatar {
            identity: tile.name
            diameter: 40
            Accessible.ignored: true
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "site-tile-name"
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Fernlo.type.body.font.family
                font.pixelSize: 15 * Fernlo.type.scale
                font.weight: tile.selected ? Font.Bold : Font.Medium
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
            Row {
                objectName: "site-tile-status"
                visible: tile.hasStatus
                spacing: 6
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 7
                    height: 7
                    radius: 3.5
                    color: tile.alarmed ? Fernlo.colors.critical : Fernlo.colors.success
                }
                Text {
                    objectName: "site-tile-status-text"
                    text: tile.statusText
                    textFormat: Text.PlainText
                    font.family: Fernlo.type.caption.font.family
                    font.pixelSize: 11 * Fernlo.type.scale
                    font.weight: Font.Normal
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
            }
        }
        IconGlyph {
            icon: tile.selected ? Icon.Check : Icon.ChevronRight
            size: 20
            color: tile.selected ? Fernlo.colors.accent : Fernlo.colors.textMuted
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        Accessible.ignored: true
        onClicked: {
            inkFade.restart()
            tile.tapped(tile.slug)
        }
    }
}
