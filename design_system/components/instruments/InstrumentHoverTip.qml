import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem

// The instruments' tooltip over its parent: the standard look, opened by
// pointer hover only (a tap or long press does not open it); inert without
// text.
Item {
    id: area
    property string text
    readonly property bool shown: tip.visible
    anchors.fill: parent

    HoverHandler { id: hover; enabled: area.text.length > 0 }
    DelayedCondition { id: hovered; condition: area.text.length > 0 && hover.hovered; delay: 500 }

    ToolTip {
        id: tip
        objectName: "korvo-tooltip"
        visible: hovered.met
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
