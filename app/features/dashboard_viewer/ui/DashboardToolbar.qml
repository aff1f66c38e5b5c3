import QtQuick

// A toolbar of the dashboard page: inset by the page margin on both sides,
// its main element stretched and the trailing button, when given, at its end.
Item {
    id: bar

    property real margin: 0
    property Component main: null
    property Component trailing: null

    implicitHeight: Math.max(mainPart.item ? mainPart.item.implicitHeight : 0,
                             trailingPart.item ? trailingPart.item.implicitHeight : 0)
    height: visible ? implicitHeight : 0

    Loader {
        id: mainPart
        x: bar.margin
        width: Math.max(0, bar.width - 2 * bar.margin - (trailingPart.item ? trailingPart.item.width : 0))
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: bar.main
    }
    Loader {
        id: trailingPart
        anchors.right: parent.right
        anchors.rightMargin: bar.margin
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: bar.trailing
    }
}
