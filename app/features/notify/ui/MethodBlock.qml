import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Notify

// One of the user's contact methods in the site card: its row (which opens
// the method's sheet), its error and its quick button.
ColumnLayout {
    id: block
    required property contactMethodBlock modelData
    required property int index
    signal open(int index)
    signal quick(int index)

    objectName: "notify-method-" + block.modelData.methodId
    spacing: 0

    KorvoSettingRow {
        objectName: "notify-method-row"
        Layout.fillWidth: true
        title: block.modelData.title
        subtitle: block.modelData.subtitle
        value: block.modelData.value
        attention: block.modelData.attention
        semanticLabel: block.modelData.semanticLabel
        kind: block.modelData.openable ? KorvoRowKind.KorvoRowKind.navigate : KorvoRowKind.KorvoRowKind.readOnly
        tapAction: block.modelData.openable ? () => block.open(block.index) : null
    }
    InlineError {
        objectName: "notify-method-error"
        Layout.fillWidth: true
        Layout.leftMargin: Fernlo.spacing.contentPadding
        Layout.rightMargin: Fernlo.spacing.contentPadding
        text: block.modelData.error
    }
    KorvoButton {
        objectName: "notify-method-quick"
        visible: block.modelData.quickLabel.length > 0
        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: Fernlo.spacing.contentPadding
        Layout.bottomMargin: Fernlo.spacing.unit
        label: block.modelData.quickLabel
        semanticLabel: block.modelData.quickSemanticLabel
        variant: KorvoButtonVariant.Secondary
        busy: block.modelData.busy
        onClicked: block.quick(block.index)
    }
}
