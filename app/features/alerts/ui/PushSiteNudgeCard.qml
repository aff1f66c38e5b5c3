import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Alerts

// The nudge shown when this device receives push but the user's push at the
// active site is off; offers to switch it on. It hides itself.
Item {
    id: root

    property real gutter: 4 * Fernlo.spacing.unit
    readonly property alias model: model

    visible: model.shown
    implicitWidth: card.implicitWidth + 2 * gutter
    implicitHeight: visible ? card.implicitHeight + 2 * Fernlo.spacing.unit : 0

    PushSiteNudgeCardModel { id: model }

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
            anchors.margins: 3 * Fernlo.spacing.unit
            anchors.topMargin: 2 * Fernlo.spacing.unit
            anchors.bottomMargin: 2 * Fernlo.spacing.unit
            spacing: 3 * Fernlo.spacing.unit

            IconGlyph {
                icon: model.glyph
                size: 20
                color: Fernlo.colors.warningText
                Layout.alignment: Qt.AlignTop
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
                Text {
                    objectName: "push-nudge-error"
                    visible: model.errorText.length > 0
                    text: model.errorText
                    textFormat: Text.PlainText
                    font: Fernlo.type.bodySmall.font
                    color: Fernlo.colors.criticalText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Flow {
                    spacing: 2 * Fernlo.spacing.unit
                    Layout.fillWidth: true
                    KorvoButton {
                        objectName: "push-nudge-turn-on"
                        label: model.turnOnLabel
                        variant: KorvoButtonVariant.Primary
                        tall: true
                        enabled: !model.busy
                        onClicked: model.turnOn()
                    }
                    KorvoButton {
                        objectName: "push-nudge-not-now"
                        label: model.notNowLabel
                        variant: KorvoButtonVariant.Secondary
                        tall: true
                        onClicked: model.notNow()
                    }
                }
            }
        }
    }
}
