import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Alerts

// The card that asks to turn push on for this device while its permission
// is undecided. Shown by the alert list above the list; it hides itself.
Item {
    id: root

    property real gutter: 4 * Fernlo.spacing.unit
    readonly property alias model: model

    visible: model.shown
    implicitWidth: card.implicitWidth + 2 * gutter
    implicitHeight: visible ? card.implicitHeight + 2 * Fernlo.spacing.unit : 0

    PushPrimingCardModel { id: model }

    Rectangle {
        id: card
        x: root.gutter
        y: Fernlo.spacing.unit
        width: root.width - 2 * root.gutter
        implicitWidth: row.implicitWidth + 6 * Fernlo.spacing.unit
        implicitHeight: row.implicitHeight + 4 * Fernlo.spacing.unit
        height: implicitHeight
        radius: 8
        color: Fernlo.colors.surface
        border.width: 1
        border.color: Fernlo.colors.border

        RowLayout {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 3 * Fernlo.spacing.unit
            anchors.rightMargin: Fernlo.spacing.unit
            anchors.topMargin: 2 * Fernlo.spacing.unit
            anchors.bottomMargin: 2 * Fernlo.spacing.unit
            spacing: 3 * Fernlo.spacing.unit

            IconGlyph {
                icon: model.glyph
                size: 20
                color: Fernlo.colors.accent
                Layout.alignment: Qt.AlignVCenter
            }
            ColumnLayout {
                spacing: Fernlo.spacing.unit
                Layout.fillWidth: true
                Text {
                    text: model.title
                    textFormat: Text.PlainText
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.textPrimary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Text {
                    text: model.body
                    textFormat: Text.PlainText
                    font: Fernlo.type.bodySmall.font
                    color: Fernlo.colors.textSecondary
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
            KorvoButton {
                objectName: "push-priming-enable"
                label: model.enableLabel
                variant: KorvoButtonVariant.Secondary
                tall: true
                Layout.minimumWidth: Fernlo.spacing.largeTarget
                onClicked: model.enable()
            }
            KorvoFocusRing {
                activatable: true
                cornerRadius: width / 2
                implicitWidth: dismiss.implicitWidth
                implicitHeight: dismiss.implicitHeight
                onActivated: model.dismiss()
                KorvoIconButton {
                    id: dismiss
                    objectName: "push-priming-dismiss"
                    anchors.fill: parent
                    focusPolicy: Qt.NoFocus
                    glyph: model.dismissGlyph
                    glyphSize: 16
                    tooltip: model.dismissLabel
                    onClicked: model.dismiss()
                }
            }
        }
    }
}
