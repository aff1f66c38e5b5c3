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
        height: Math.max(Fernlo.spacing.minTarget, content.implicitHeight) + 2 * Fernlo.spacing.unit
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
            Component.onCompleted: setSource("DownloadingStripRow.qml", { model: strip.model })
        }
    }
}
