import QtQuick

// The strip that says the viewer shows cached data. (Placeholder until the banner lands.)
Item {
    implicitHeight: 0
}
