import QtQuick
import Korvo.DesignSystem
import Korvo.Notify

// The face of a site switch row: a switch or a read-only row, then its
// warning and its error under it.
Column {
    id: body
    required property SiteSwitchRowModel model
    property string rowName

    visible: body.model.shown
    spacing: 0

    KorvoSwitchRow {
        objectName: body.rowName + "-switch"
        visible: body.model.isSwitch
        width: body.width
        title: body.model.title
        subtitle: body.model.subtitle
        value: body.model.on
        turnOffConfirmation: (confirmation) => body.model.confirmTurnOff(confirmation)
        onChangeRequested: (newValue) => body.model.change(newValue)
    }
    KorvoSettingRow {
        objectName: body.rowName + "-read-only"
        visible: !body.model.isSwitch
        width: body.width
        title: body.model.title
        subtitle: body.model.subtitle
        value: body.model.value
        attention: body.model.attention
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
    InlineError {
        objectName: body.rowName + "-warning"
        x: Fernlo.spacing.contentPadding
        width: body.width - 2 * Fernlo.spacing.contentPadding
        text: body.model.warning
    }
    InlineError {
        objectName: body.rowName + "-error"
        x: Fernlo.spacing.contentPadding
        width: body.width - 2 * Fernlo.spacing.contentPadding
        text: body.model.errorText
    }
}
