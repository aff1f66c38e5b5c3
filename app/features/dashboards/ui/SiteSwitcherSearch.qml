import QtQuick
import Korvo.DesignSystem

// The switcher's dense search field: an 18-pixel search icon, the text and
// a hint while it is empty. Every edit reports the whole text.
Rectangle {
    id: field

    property string hint
    readonly property alias text: input.text

    signal edited(string text)

    implicitHeight: 40
    radius: Fernlo.elevation.buttonRadius
    color: Fernlo.colors.surfaceNested
    border.width: input.activeFocus ? 1.5 : 1
    border.color: input.activeFocus ? Fernlo.colors.accent : Fernlo.colors.borderSubtle

    IconGlyph {
        id: glyph
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        icon: Icon.Search
        size: 18
        color: Fernlo.colors.textMuted
    }
    TextInput {
        id: input
        objectName: "site-switcher-search-input"
        anchors.left: glyph.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: field.hint
        onTextEdited: field.edited(text)
    }
    Text {
        anchors.fill: input
        visible: input.text.length === 0
        text: field.hint
        textFormat: Text.PlainText
        font: Fernlo.type.body.font
        color: Fernlo.colors.textMuted
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
}
