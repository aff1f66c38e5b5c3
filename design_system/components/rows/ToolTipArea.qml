import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem

// A tooltip with `text` over its parent while hovered (or long-pressed),
// hidden from assistive technology; inert unless `active`.
Item {
    id: area
    property bool active: true
    property string text
    anchors.fill: parent

    HoverHandler { id: hover; enabled: area.active }
    TapHandler { id: tap; enabled: area.active }

    ToolTip {
        id: tip
        objectName: "korvo-tooltip"
        visible: area.active && (hover.hovered || tap.pressed)
        text: area.text
        delay: 500
    }
}
