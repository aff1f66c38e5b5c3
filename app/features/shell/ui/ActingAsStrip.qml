import QtQuick
import Korvo.DesignSystem
import Korvo.Shell

// The band under the header while a super admin views the app as another
// user: who is viewed and their role here, whether actions are on, the
// minutes left, and a way to stop.
Rectangle {
    id: strip

    // The strip spans the window.
    readonly property bool stacked: width < strip.stripModel.stackedBelow
    readonly property ActingAsStripModel stripModel: ActingAsStripModel {}

    implicitHeight: layout.implicitHeight + 2 * Fernlo.spacing.unit
    color: Qt.tint(Fernlo.colors.surface, Qt.alpha(Fernlo.colors.warning, 0.12))

    Rectangle { width: parent.width; height: 1; color: Fernlo.colors.warning }
    Rectangle { width: parent.width; height: 1; anchors.bottom: parent.bottom; color: Fernlo.colors.warning }

    Flow {
        id: layout
        anchors.verticalCenter: parent.verticalCenter
        x: strip.stacked ? Fernlo.spacing.gutterCompact : Fernlo.spacing.gutterMedium
        width: parent.width - 2 * x
        spacing: 2 * Fernlo.spacing.unit

        Row {
            id: identity
            objectName: "acting-as-identity"
            width: strip.stacked ? layout.width
                                 : Math.max(0, layout.width - controls.implicitWidth - layout.spacing)
            height: Math.max(Fernlo.spacing.minTarget, identityText.implicitHeight)
            spacing: Fernlo.spacing.unit
            Accessible.role: Accessible.StaticText
            Accessible.name: strip.stripModel.content.spoken

            IconGlyph {
                anchors.verticalCenter: parent.verticalCenter
                icon: Icon.Eye
                size: 18
                color: Fernlo.colors.warning
                Accessible.ignored: true
            }
            Text {
                id: identityText
                anchors.verticalCenter: parent.verticalCenter
                width: identity.width - 18 - identity.spacing
                // The name stands out; the parts are plain text each.
                text: "Viewing as " + "<b>" + escaped(strip.stripModel.content.name) + "</b>" + escaped(strip.stripModel.content.roleSite)
                textFormat: Text.StyledText
                elide: Text.ElideRight
                font: Fernlo.type.label.font
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true

                function escaped(text) {
                    return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                }
            }
        }

        Row {
            id: controls
            spacing: 2 * Fernlo.spacing.unit
            height: Fernlo.spacing.minTarget

            Rectangle {
                id: chip
                objectName: "acting-as-actions-chip"
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: Math.max(Fernlo.spacing.minTarget, chipText.implicitWidth + 3 * Fernlo.spacing.unit)
                width: implicitWidth
                height: Fernlo.spacing.minTarget
                radius: height / 2
                color: strip.stripModel.content.actionsOn ? Qt.alpha(Fernlo.colors.warning, 0.22) : Fernlo.colors.surfaceRaised
                border.width: chip.activeFocus ? 2 : 1
                border.color: strip.stripModel.content.actionsOn ? Fernlo.colors.warning : Fernlo.colors.border
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.checkable: true
                Accessible.checked: strip.stripModel.content.actionsOn
                Accessible.name: strip.stripModel.content.chipSpoken
                Accessible.onPressAction: strip.stripModel.toggleActions(chip)
                Keys.onSpacePressed: strip.stripModel.toggleActions(chip)
                Keys.onReturnPressed: strip.stripModel.toggleActions(chip)

                Text {
                    id: chipText
                    anchors.centerIn: parent
                    text: strip.stripModel.content.chipText
                    textFormat: Text.PlainText
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.textPrimary
                    Accessible.ignored: true
                }
                TapHandler { onTapped: strip.stripModel.toggleActions(chip) }
            }
            Text {
                objectName: "acting-as-time-left"
                anchors.verticalCenter: parent.verticalCenter
                text: strip.stripModel.content.minutesText
                textFormat: Text.PlainText
                font: Fernlo.type.caption.font
                color: Fernlo.colors.textSecondary
            }
            KorvoButton {
                objectName: "acting-as-stop"
                anchors.verticalCenter: parent.verticalCenter
                label: "Stop"
                semanticLabel: strip.stripModel.content.stopSpoken
                variant: KorvoButtonVariant.Secondary
                onClicked: strip.stripModel.stop()
            }
        }
    }
}
