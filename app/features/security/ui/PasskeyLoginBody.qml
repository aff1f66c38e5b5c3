import QtQuick
import Korvo.Security

// The row of the "Sign in with passkey" card: a switch, or a read-only row.
SecurityRows {
    id: body

    readonly property PasskeyLoginBodyModel model: PasskeyLoginBodyModel {}

    rows: model.rows
    onActivated: key => model.activate(key, body)
    onToggled: (key, value) => model.toggle(key, value, body)
}
