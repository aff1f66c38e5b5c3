import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem

// A tooltip with `text` over its parent while hovered or after a long press,
// shown as plain text and hidden from assistive technology; inert unless
// `active`.
Item {
    id: area
    property bool active: true
    property string text
    readonly property bool shown: tip.visible
    anchors.fill: parent

    HoverHandler { id: hover; enabled: area.active }
    TapHandler {
        id: tap
        property bool held: false
        enabled: area.active
        onLongPressed: held = true
        onPressedChanged: if (!pressed) held = false
    }

    ToolTip {
        id: tip
        objectName: "korvo-tooltip"
        visible: area.active && (hover.hovered || tap.held)
        delay: hover.hovered ? 500 : 0
        padding: 6
        contentItem: Text {
            text: area.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textPrimary
            Accessible.ignored: true
        }
        background: Rectangle {
            color: Fernlo.colors.surfaceRaised
            border.color: Fernlo.colors.borderSubtle
            radius: 4
        }
    }
}
