import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// The dashboard list's page: the title row with the page gutter, and the
// content filling the rest below it.
Rectangle {
    id: scaffold

    property string title
    default property alias content: body.data

    color: Fernlo.scaffoldBackground

    ScreenTitle {
        id: heading
        objectName: "dashboards-title"
        width: scaffold.width
        text: scaffold.title
        withGutter: true
    }
    Item {
        id: body
        anchors.top: heading.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
