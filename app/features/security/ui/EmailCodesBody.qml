import QtQuick
import Korvo.Security

// The row of the "Email codes" card.
SecurityRows {
    id: body

    readonly property EmailCodesBodyModel model: EmailCodesBodyModel {}

    rows: model.rows
    onActivated: key => model.activate(key, body)
    onToggled: (key, value) => model.toggle(key, value, body)
}
