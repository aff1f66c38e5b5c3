import QtQuick
import Korvo.DesignSystem
import Korvo.Notify

// "Push alerts": whether alert push really works on this device.
KorvoSettingCard {
    id: card
    objectName: "notify-push-card"

    header: body.header

    PushAlertsBody {
        id: body
        width: parent ? parent.width : implicitWidth
    }
}
