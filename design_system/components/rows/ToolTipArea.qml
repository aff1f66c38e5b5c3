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
    TapHandler { id: tap; enabled: area.active }
    // Half a second of hover, or a long press while it lasts.
    DelayedCondition { id: hovered; condition: area.active && hover.hovered; delay: 500 }
    DelayedCondition {
        id: held
        condition: area.active && tap.pressed
        delay: Qt.styleHints.mousePressAndHoldInterval
    }

    ToolTip {
        id: tip
        objectName: "korvo-tooltip"
        visible: hovered.met || held.met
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
