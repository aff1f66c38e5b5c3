import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// The card of one rotation.
Item {
    id: card
    objectName: "oncall-rotation-card"
    required property OnCallBoardViewModel view
    property string rotationId
    implicitHeight: 0
}
