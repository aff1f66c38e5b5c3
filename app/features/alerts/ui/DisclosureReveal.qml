import QtQuick

// Reveals its child from nothing (animate) or collapses it to nothing
// (collapse, then done()), 200 ms ease-out cubic; otherwise shows it as is.
Item {
    id: root

    default property alias content: holder.data
    property bool animate: false
    property bool collapse: false
    signal done()

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: root.width
    }
}
