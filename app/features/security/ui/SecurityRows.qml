import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The rows of one security card; taps and switch changes go back to the
// card's view model by the row's key.
Column {
    id: root

    required property SecurityRowsModel rows

    signal activated(string key)
    signal toggled(string key, bool value)

    Repeater {
        model: root.rows
        delegate: SecurityRowDelegate {
            width: root.width
            onActivated: key => root.activated(key)
            onToggled: (key, value) => root.toggled(key, value)
        }
    }
}
