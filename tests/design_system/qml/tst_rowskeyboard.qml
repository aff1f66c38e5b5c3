import QtQuick
import QtTest
import Korvo.DesignSystem

// Keyboard behaviour of the navigation, row and choice components: Tab visits
// each interactive one once, in order, skipping those without an action;
// Enter and Space run the same action a tap runs.
Item {
    id: page
    width: 900
    height: 700

    property var log: []
    function note(entry) { page.log = page.log.concat([entry]) }

    Row {
        x: 10
        y: 10
        spacing: 16

        KorvoNavRail {
            id: rail
            height: 400
            density: RailDensity.RailDensity.medium
            selectedIndex: 0
            items: [
                KorvoNavItem { label: "Overview"; icon: Icon.LayoutGrid },
                KorvoNavItem { label: "Alerts"; icon: Icon.Bell; showsBadge: true }
            ]
            onDestinationSelected: index => page.note("nav " + index)
        }

        Column {
            width: 420
            spacing: 8

            KorvoIdentityHeader {
                width: parent.width
                title: "Ada Lovelace"
                semanticLabel: "Account: Ada Lovelace"
                tappable: true
                onTapped: page.note("header")
            }
            KorvoIdentityHeader {
                width: parent.width
                title: "Not tappable"
                semanticLabel: "Plain header"
            }
            KorvoSettingRow {
                width: parent.width
                title: "Units"
                kind: KorvoRowKind.KorvoRowKind.navigate
                tapAction: () => page.note("row")
            }
            KorvoSettingRow {
                width: parent.width
                title: "Version"
                value: "1.0"
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }
            KorvoSwitchRow {
                id: vibrate
                width: parent.width
                title: "Vibrate"
                value: false
                onChangeRequested: on => page.note("switch " + on)
            }
            KorvoDiscloseRow {
                width: parent.width
                title: "More"
                onToggleRequested: expanded => page.note("disclose " + expanded)
            }
            KorvoSegmented {
                width: parent.width
                current: "auto"
                segments: [{ value: "auto", label: "Auto" }, { value: "compact", label: "Compact" }]
                onChangeRequested: value => page.note("segment " + value)
            }
            KorvoListCard {
                width: 260
                title: "Boiler house"
                tapAction: () => page.note("card")
            }
            KorvoThemePicker {
                width: parent.width
                onActivated: mode => page.note("theme " + mode)
            }
        }
    }

    TestCase {
        name: "RowsKeyboard"
        when: windowShown

        function init() {
            page.log = []
            KorvoMotionSettings.reduceMotion = true
            rail.forceActiveFocus()
            keyClick(Qt.Key_Tab)
        }

        function focusedLabel() {
            const item = page.Window.activeFocusItem
            return item ? item.Accessible.name : ""
        }

        function visit(count) {
            const order = [focusedLabel()]
            for (let i = 1; i < count; ++i) {
                keyClick(Qt.Key_Tab)
                order.push(focusedLabel())
            }
            return order
        }

        function test_tabVisitsEachInteractiveComponentInOrder() {
            const order = visit(10)
            compare(order.slice(0, 9), ["Overview", "Alerts", "Account: Ada Lovelace", "Units", "Vibrate", "More",
                                        "Auto", "Compact", "Boiler house"])
            verify(order[9].length > 0, "the theme picker's first cell comes last")
        }

        function test_enterAndSpaceRunTheTapAction() {
            const keys = [Qt.Key_Space, Qt.Key_Return, Qt.Key_Space, Qt.Key_Enter, Qt.Key_Space, Qt.Key_Return,
                          Qt.Key_Space, Qt.Key_Space, Qt.Key_Enter, Qt.Key_Space]
            for (let i = 0; i < keys.length; ++i) {
                keyClick(keys[i])
                keyClick(Qt.Key_Tab)
            }
            compare(page.log.slice(0, 9), ["nav 0", "nav 1", "header", "row", "switch true", "disclose true",
                                           "segment auto", "segment compact", "card"])
            compare(page.log.length, 10)
            verify(page.log[9].startsWith("theme "))
        }

        function test_ringFollowsTheKeyboardOnly() {
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            const row = page.Window.activeFocusItem
            compare(row.Accessible.name, "Vibrate")
            verify(row.showRing)
            mouseClick(vibrate)
            verify(vibrate.activeFocus)
            verify(!vibrate.showRing)
        }
    }
}
