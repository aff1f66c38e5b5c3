import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// "Pick a person": search everyone, then tap a person to view as.
KorvoSettingCard {
    id: card
    objectName: "view-as-picker-card"

    header: body.view.header
    caption: body.view.caption

    ViewAsPickerBody {
        id: body
        width: parent ? parent.width : 0
    }
}
