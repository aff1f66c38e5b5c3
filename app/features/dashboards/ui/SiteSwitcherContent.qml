import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Dashboards

// What the site switcher shows: title (with a close button in the dialog),
// the search field for more than five sites, the site tiles and the
// request-access button. A tapped tile closes the switcher with its slug.
Item {
    id: content
    objectName: "site-switcher-content"

    // True in the dialog (a close button in the title row), false in the sheet.
    property bool showClose: false
    readonly property SiteSwitcherModel model: switcherModel

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 2 * Fernlo.spacing.cardPadding

    SiteSwitcherModel {
        id: switcherModel
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * Fernlo.spacing.cardPadding
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height

        ColumnLayout {
            id: column
            x: Fernlo.spacing.cardPadding
            y: Fernlo.spacing.cardPadding
            width: parent.width - 2 * Fernlo.spacing.cardPadding
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "site-switcher-title"
                    Layout.fillWidth: true
                    text: switcherModel.title
                    textFormat: Text.PlainText
                    font: Fernlo.type.title.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KorvoIconButton {
                    objectName: "site-switcher-close"
                    visible: content.showClose
                    glyph: Icon.X
                    tooltip: switcherModel.closeLabel
                    onClicked: KorvoModalRoute.close(undefined)
                }
            }
            Text {
                Layout.fillWidth: true
                text: switcherModel.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                // The theme has no on-surface-variant role: on-surface stands in.
                color: Fernlo.colorScheme.onSurface
            }
            SiteSwitcherSearch {
                objectName: "site-switcher-search"
                Layout.fillWidth: true
                visible: switcherModel.searchVisible
                hint: switcherModel.searchHint
                onEdited: text => switcherModel.query = text
            }
            Column {
                id: tileColumn
                objectName: "site-switcher-tiles"
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: switcherModel.tiles
                    SiteSwitcherTile {
                        width: tileColumn.width
                        onTapped: slug => KorvoModalRoute.close(slug)
                    }
                }
            }
            // A text button in the accent colour.
            Item {
                objectName: "site-switcher-request-access"
                Layout.fillWidth: true
                implicitHeight: Math.max(48, accessRow.implicitHeight)
                Accessible.role: Accessible.Button
                Accessible.name: switcherModel.requestAccessLabel
                Accessible.onPressAction: switcherModel.requestAccess()
                Row {
                    id: accessRow
                    anchors.centerIn: parent
                    spacing: 8
                    IconGlyph {
                        anchors.verticalCenter: parent.verticalCenter
                        icon: Icon.Plus
                        size: 18
                        color: Fernlo.colors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: switcherModel.requestAccessLabel
                        textFormat: Text.PlainText
                        font: Fernlo.type.labelStrong.font
                        color: Fernlo.colors.accent
                        Accessible.ignored: true
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    Accessible.ignored: true
                    onClicked: switcherModel.requestAccess()
                }
            }
        }
    }
}
