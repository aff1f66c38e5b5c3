import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// The next seven days of on-call duty per schedule.
Item {
    id: card
    objectName: "oncall-week-card"
    // A korvo::OnCallBoard in a variant.
    property var board
    property date now
    property bool open: false
    signal toggled(bool open)
    implicitHeight: 0
}
