import QtQuick
import Korvo.Security

// The Passkeys card's rows: the passkeys (each opening its sheet), the
// state row and the add row.
SecurityRows {
    id: body

    readonly property PasskeysBodyModel model: PasskeysBodyModel {}

    rows: model.rows
    onActivated: key => model.activate(key, body)
    onToggled: (key, value) => model.toggle(key, value, body)
}
