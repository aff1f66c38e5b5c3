import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Notify

// A failed read of the contact methods: one card with the attention glyph,
// the title and the message, and "Try again" under it when there is a retry.
Flickable {
    id: root
    objectName: "notify-error-list"

    required property string title
    required property string message
    // A function, or null for no retry.
    property var retry: null

    contentWidth: width
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        width: root.width
        spacing: Fernlo.spacing.unit

        KorvoSettingCard {
            Layout.fillWidth: true
            KorvoSettingRow {
                objectName: "notify-error-row"
                kind: KorvoRowKind.KorvoRowKind.readOnly
                attention: true
                title: root.title
                subtitle: root.message
            }
        }
        KorvoButton {
            objectName: "notify-error-retry"
            visible: typeof root.retry === "function"
            Layout.alignment: Qt.AlignRight
            label: NotifyTexts.tryAgain
            semanticLabel: NotifyTexts.tryAgainSemantic
            variant: KorvoButtonVariant.Secondary
            onClicked: root.retry()
        }
    }
}
