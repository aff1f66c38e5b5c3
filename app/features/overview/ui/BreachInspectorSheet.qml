import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Modal
import Korvo.Routing
import Korvo.Overview

// The breach inspector's content: which equipment, the reading against the
// limit it crossed, the threshold bands, the recent history with its
// figures, what is missing without an alert rule, and "Open panel". It
// follows the live overview while the sheet is open.
Flickable {
    id: sheet
    objectName: "breach-inspector"

    required property int panelId
    readonly property BreachInspectorModel model: inspector
    readonly property real columnWidth: Math.min(560, width - 32)

    contentWidth: width
    contentHeight: column.implicitHeight + 16
    implicitHeight: contentHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    BreachInspectorModel {
        id: inspector
        panelId: sheet.panelId
        colors: Fernlo.colors
    }
    RouterView { id: routerView }

    Column {
        id: column
        x: Math.round((sheet.width - width) / 2)
        y: 8
        width: sheet.columnWidth

        // The identity line.
        Item {
            objectName: "breach-inspector-identity"
            width: parent.width
            implicitHeight: Math.max(glyph.height, name.implicitHeight, chip.implicitHeight)
            Accessible.role: Accessible.Heading
            Accessible.name: inspector.equipment
            SafetyGlyph {
                id: glyph
                objectName: "breach-inspector-glyph"
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                size: 20
                filled: true
                severity: inspector.critical ? SafetySeverity.SafetySeverity.critical
                                             : SafetySeverity.SafetySeverity.warning
                Accessible.name: inspector.glyphLabel
            }
            Text {
                id: name
                objectName: "breach-inspector-name"
                x: glyph.width + 8
                width: parent.width - x - 8 - chip.width
                anchors.verticalCenter: parent.verticalCenter
                text: inspector.equipment
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
                // A press held half a second shows the whole name, on the
                // design system's delay timers (the app's clock).
                TapHandler { id: namePress }
                DelayedCondition { id: nameHeld; condition: namePress.pressed; delay: 500 }
                ToolTip {
                    objectName: "breach-inspector-name-tooltip"
                    visible: nameHeld.met && name.Window.window !== null
                    padding: 6
                    contentItem: Text {
                        text: inspector.equipment
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Fernlo.type.micro.font
                        color: Fernlo.colors.textPrimary
                        Accessible.ignored: true
                    }
                    background: Rectangle {
                        color: Fernlo.colors.surfaceRaised
                        border.color: Fernlo.colors.borderSubtle
                    }
                }
            }
            NoRuleChip {
                id: chip
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: inspector.unwatchedText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
        Item { width: 1; height: 16 }

        Text {
            objectName: "breach-inspector-no-reading"
            visible: !inspector.hasReading
            width: parent.width
            text: inspector.noReadingText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }

        BreachInspectorReading {
            visible: inspector.hasReading
            width: parent.width
            model: inspector
        }

        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            text: inspector.noOnsetText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
        Item { width: 1; height: 16 }

        KorvoFocusRing {
            id: openPanel
            objectName: "breach-inspector-open-panel"
            readonly property color tone: inspector.critical ? Fernlo.colors.critical : Fernlo.colors.warning
            readonly property color textTone: inspector.critical ? Fernlo.colors.criticalText : Fernlo.colors.warningText
            enabled: inspector.openPanelEnabled
            activatable: enabled
            focus: true
            cornerRadius: Fernlo.elevation.buttonRadius
            outset: 2
            implicitWidth: Math.max(96, openLabel.implicitWidth + 32)
            implicitHeight: 48
            width: implicitWidth
            height: implicitHeight
            opacity: enabled ? 1 : 0.5
            onActivated: sheet.openThePanel()
            Accessible.role: Accessible.Button
            Accessible.name: inspector.openPanelText
            Accessible.onPressAction: sheet.openThePanel()
            Rectangle {
                anchors.fill: parent
                radius: Fernlo.elevation.buttonRadius
                color: openInk.pressed ? Qt.alpha(openPanel.tone, 0.16)
                     : openInk.containsMouse ? Qt.alpha(openPanel.tone, 0.08) : "transparent"
                border.width: 1.5
                border.color: openPanel.tone
            }
            Text {
                id: openLabel
                anchors.centerIn: parent
                text: inspector.openPanelText
                font: Fernlo.type.labelStrong.font
                color: openPanel.textTone
            }
            MouseArea {
                id: openInk
                objectName: "breach-inspector-open-panel-tap"
                anchors.fill: parent
                enabled: openPanel.enabled
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: sheet.openThePanel()
            }
        }
        // Clear of the bottom inset.
        Item { width: 1; height: 8 }
    }

    // Closes the sheet first, so the dashboard opens on the page under it.
    function openThePanel() {
        if (!inspector.openPanelEnabled)
            return
        const location = inspector.openPanelLocation
        KorvoModalRoute.close(undefined)
        routerView.go(location)
    }
}
