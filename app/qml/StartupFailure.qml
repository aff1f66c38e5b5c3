import QtQuick

// Shown when start-up fails, so the window is never left blank.
Rectangle {
    color: "#0b1220"

    Text {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: "Fernlo could not start. Close it and open it again; if this keeps happening, contact support."
        textFormat: Text.PlainText
        color: "#e6edf3"
        font.pixelSize: 16
    }
}
