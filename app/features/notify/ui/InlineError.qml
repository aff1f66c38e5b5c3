import QtQuick
import Korvo.DesignSystem

// A failure's text under the row or form that caused it: the caption style
// in the warning text colour, with one spacing unit below it.
Item {
    id: root
    required property string text

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight + Fernlo.spacing.unit
    visible: text.length > 0

    Text {
        id: line
        objectName: "inline-error-text"
        width: root.width
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.warningText
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }
}
