import QtQuick
import Korvo.Security

// The rows of the "Devices that can approve" card.
SecurityRows {
    id: body

    readonly property ApprovalDevicesBodyModel model: ApprovalDevicesBodyModel {}

    rows: model.rows
    onActivated: key => model.activate(key, body)
    onToggled: (key, value) => model.toggle(key, value, body)
}
