import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// The surface of the index and of the detail in the two-pane layout.
Rectangle {
    id: pane

    default property alias content: inner.data

    objectName: "settings-pane-surface"
    color: Fernlo.colors.surface
    border.width: Fernlo.elevation.borderWidth
    border.color: Fernlo.colors.border
    radius: Fernlo.elevation.cardRadius

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: pane.border.width
        clip: true
    }
    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: pane.radius
    }
}
