import QtQuick

// A filled circle of a status colour.
Rectangle {
    property real diameter: 8
    width: diameter
    height: diameter
    radius: diameter / 2
    Accessible.ignored: true
}
