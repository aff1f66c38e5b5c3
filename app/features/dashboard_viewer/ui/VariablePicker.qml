import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// One variable's chip: its name, its selection and a drop-down mark. A tap
// opens the menu of its options; a single-value variable's menu closes on a
// choice, a multi-value or include-all one stays open for more toggles.
KorvoFocusRing {
    id: chip

    property string slug
    property string dashboardUid
    property string name
    readonly property alias menu: menu
    readonly property alias picker: picker

    function showMenu() {
        if (!menu.visible)
            menu.openFrom(chip)
    }

    objectName: "variable-chip-" + name
    cornerRadius: 8
    outset: 2
    implicitWidth: row.implicitWidth + 2 * 12
    implicitHeight: Math.max(Fernlo.spacing.minTarget, row.implicitHeight)
    onActivated: showMenu()

    Accessible.role: Accessible.Button
    Accessible.name: picker.accessibleName
    Accessible.focusable: true

    VariablePickerModel {
        id: picker
        slug: chip.slug
        dashboardUid: chip.dashboardUid
        name: chip.name
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.12 : hover.hovered ? 0.08 : 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: Fernlo.elevation.borderWidth
        border.color: Fernlo.colors.borderSubtle
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Accessible.ignored: true

        Text {
            objectName: "variable-chip-name"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.name + ":"
            textFormat: Text.PlainText
            font: Fernlo.type.label.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            objectName: "variable-chip-label"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, 180)
            text: picker.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Fernlo.type.labelStrong.font
            color: Fernlo.colors.textPrimary
        }
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.ChevronDown
            size: 16
            color: Fernlo.colors.textSecondary
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: chip.showMenu()
    }

    KorvoMenu {
        id: menu
        objectName: "variable-menu"

        onClosed: chip.forceActiveFocus()

        Repeater {
            model: picker.entries
            KorvoMenuItem {
                required property int index
                required selected
                required property bool inert
                objectName: "variable-menu-item-" + label
                enabled: !inert
                onTapped: {
                    if (picker.choose(index))
                        menu.closeWith(label)
                }
            }
        }
    }
}
