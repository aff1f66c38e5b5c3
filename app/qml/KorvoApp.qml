import QtQuick

// The root view. Until the router lands it shows the app's name on the
// brand background.
Rectangle {
    id: root
    color: "#0b1220"

    Text {
        anchors.centerIn: parent
        text: "Fernlo"
        textFormat: Text.PlainText
        color: "#e6edf3"
        font.pixelSize: 32
        font.weight: Font.DemiBold
    }
}
