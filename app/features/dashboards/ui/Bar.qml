import QtQuick

// A filled box of the loading placeholder.
Rectangle {
    radius: 4
}
