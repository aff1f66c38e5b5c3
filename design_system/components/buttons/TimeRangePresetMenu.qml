import QtQuick
import Korvo.DesignSystem

// The time range control's drop-down trigger and its preset menu. A second
// tap while the menu is open opens nothing; after the menu closes, focus
// returns to the trigger. Assistive technology hears whether the menu is open
// from the description.
KorvoFocusRing {
    id: trigger

    required property TimeRangeControlModel control
    readonly property bool expanded: menu.visible
    readonly property alias menu: menu

    signal chosen(var preset)

    function showMenu() {
        if (menu.visible)
            return
        menu.selectedKey = control.activeKey
        menu.openFrom(trigger)
    }

    function finish() {
        trigger.forceActiveFocus()
    }

    cornerRadius: 8
    outset: 2
    implicitWidth: row.implicitWidth + 2 * (control.compactMenu ? 10 : 12)
    implicitHeight: Math.max(Fernlo.spacing.minTarget, row.implicitHeight)
    onActivated: showMenu()

    Accessible.role: Accessible.Button
    Accessible.name: control.triggerAccessibleName
    Accessible.description: control.menuStateText(trigger.expanded)
    Accessible.focusable: true

    Rectangle {
        objectName: "timeRangeTriggerInk"
        anchors.fill: parent
        radius: 8
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.12 : hover.hovered ? 0.08 : 0
    }
    Rectangle {
        anchors.fill: parent
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Fernlo.colors.borderSubtle
    }

    Row {
        id: row
        anchors.centerIn: parent
        Accessible.ignored: true

        IconGlyph {
            visible: !trigger.control.compactMenu
            icon: Icon.CalendarClock
            size: 16
            color: Fernlo.colors.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            visible: !trigger.control.compactMenu
            width: 6
            height: 1
        }
        Text {
            objectName: "timeRangeTriggerText"
            text: trigger.control.triggerText
            textFormat: Text.PlainText
            font: FernloText.type.meta.font
            color: Fernlo.colors.textPrimary
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
        Item {
            width: 4
            height: 1
        }
        IconGlyph {
            icon: Icon.ChevronDown
            size: 14
            color: Fernlo.colors.textSecondary
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onPressedChanged: if (pressed) trigger.forceActiveFocus(Qt.MouseFocusReason)
        onTapped: trigger.showMenu()
    }

    KorvoMenu {
        id: menu
        property string selectedKey

        onChosen: value => {
            trigger.finish()
            trigger.chosen(value)
        }
        onDismissed: trigger.finish()

        Repeater {
            model: trigger.control.presetList
            KorvoMenuItem {
                id: presetItem
                required property timeRangePreset modelData
                label: presetItem.modelData.label
                selected: presetItem.modelData.key === menu.selectedKey
                onTapped: menu.closeWith(presetItem.modelData)
            }
        }
    }
}
