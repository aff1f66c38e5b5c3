import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// Where the list's skeleton stands while the alerts load.
Item {
    id: slot
    property real gutter: 16
}
