import QtQuick
import Korvo.DesignSystem
import Korvo.Update

// The bar across the top while an installer downloads. Always present so it
// can slide in from above its own height and back; hidden, it is empty and
// lets every pointer through. A stalled download says so and offers a retry.
Item {
    id: strip

    required property UpdateOverlayModel model
    readonly property bool shown: model.stripShown

    implicitHeight: bar.height
    clip: true

    Rectangle {
        id: bar
        objectName: "update-downloading-strip"
        width: parent.width
        height: Math.max(Fernlo.spacing.minTarget, content.item ? content.item.implicitHeight : 0) + 2 * Fernlo.spacing.unit
        y: strip.shown ? 0 : -height
        visible: strip.shown || slide.running
        color: Fernlo.colors.surfaceRaised

        Behavior on y {
            enabled: !KorvoMotionSettings.disableAnimations
            NumberAnimation { id: slide; duration: 320; easing.type: Easing.OutCubic }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Fernlo.colors.brand
        }

        // Made while the strip shows or slides: hidden, its texts, glyph and
        // button are not built (nor their fonts loaded) at start. Neither
        // state's row is taller than a target, so the bar's height, and with
        // it where the slide starts, is the same before the row is made.
        Loader {
            id: content
            anchors.centerIn: parent
            active: bar.visible
            sourceComponent: Row {
                spacing: 2 * Fernlo.spacing.unit

                KorvoSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !strip.model.stalled
                }
                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: strip.model.stalled
                    icon: Icon.TriangleAlert
                    size: 16
                    color: Fernlo.colors.warning
                    Accessible.ignored: true
                }
                Text {
                    objectName: "update-downloading-text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: strip.model.stalled ? strip.model.stalledText : strip.model.downloadingText
                    textFormat: Text.PlainText
                    font: Fernlo.type.label.font
                    color: Fernlo.colors.textPrimary
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                KorvoButton {
                    objectName: "update-retry"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: strip.model.stalled
                    label: strip.model.retryLabel
                    variant: KorvoButtonVariant.Secondary
                    onClicked: strip.model.retry()
                }
            }
        }
    }
}
