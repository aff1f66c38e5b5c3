import QtQuick
import QtTest
import Korvo.DesignSystem

// Keyboard behaviour of the interactive components: Tab order through a small
// form, Enter and Space on buttons, busy buttons, and the focus ring shown
// after Tab but not after a mouse press.
Item {
    id: page
    width: 640
    height: 480

    property var log: []
    readonly property var presets: [
        { key: "1h", label: "Last 1 hour", shortLabel: "1h", durationMs: 3600000 },
        { key: "24h", label: "Last 24 hours", shortLabel: "24h", durationMs: 86400000 }
    ]

    Column {
        x: 20
        y: 20
        spacing: 12
        KorvoButton {
            id: first
            label: "First"
            variant: KorvoButtonVariant.Primary
            onClicked: page.log = page.log.concat(["first"])
        }
        KorvoButton {
            id: skipped
            label: "Unavailable"
            variant: KorvoButtonVariant.Primary
            enabled: false
        }
        KorvoButton {
            id: busy
            label: "Busy"
            variant: KorvoButtonVariant.Secondary
            busy: true
            onClicked: page.log = page.log.concat(["busy"])
        }
        TimeRangeControl {
            id: range
            variant: TimeRangeControlVariant.Expanded
            presets: page.presets
            currentKey: "1h"
            refreshable: true
            onSelected: preset => page.log = page.log.concat([preset.key])
            onRefreshRequested: page.log = page.log.concat(["refresh"])
        }
        KorvoButton {
            id: last
            label: "Last"
            variant: KorvoButtonVariant.Secondary
            onClicked: page.log = page.log.concat(["last"])
        }
    }

    TestCase {
        name: "Keyboard"
        when: windowShown

        function init() {
            page.log = []
            KorvoMotionSettings.reduceMotion = true
            first.forceActiveFocus(Qt.TabFocusReason)
        }

        function focusedLabel() {
            const item = page.Window.activeFocusItem
            if (!item)
                return ""
            return item.Accessible.name
        }

        function test_tabReachesEveryInteractiveComponentInOrder() {
            const order = [focusedLabel()]
            for (let i = 0; i < 6; ++i) {
                keyClick(Qt.Key_Tab)
                order.push(focusedLabel())
            }
            compare(order, ["First", "Busy", "Time range: Last 1 hour", "1h", "24h", "Refresh", "Last"])
        }

        function test_enterAndSpaceActivateAButton() {
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_Space)
            compare(page.log, ["first", "first", "first"])
        }

        function test_busyButtonIgnoresKeysAndClicks() {
            busy.forceActiveFocus(Qt.TabFocusReason)
            verify(busy.activeFocus)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Space)
            mouseClick(busy)
            compare(page.log, [])
        }

        function test_ringAfterTabButNotAfterAMousePress() {
            mouseClick(last)
            verify(last.activeFocus)
            verify(!last.showRing)
            compare(page.log, ["last"])
            keyClick(Qt.Key_Backtab)
            keyClick(Qt.Key_Tab)
            verify(last.activeFocus)
            verify(last.showRing)
        }

        function test_segmentsAndRefreshActivateFromTheKeyboard() {
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Tab)
            compare(focusedLabel(), "24h")
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Return)
            compare(page.log, ["24h", "refresh"])
        }
    }
}
