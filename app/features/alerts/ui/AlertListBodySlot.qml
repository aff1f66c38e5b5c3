import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// Where the list body stands once the alerts have a value.
Item {
    id: slot
    required property AlertListScreenModel model
}
