import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs

// The search field over the user directory: a search glyph, the text and,
// while the query is not empty, a clear button. The text follows the query
// the screen holds (typing keeps that binding); every edit reports the whole
// text.
Rectangle {
    id: field

    // The objectNames of the input and of the clear button.
    required property string fieldKey
    required property string clearKey
    // The query as the screen holds it now.
    required property string query
    readonly property alias text: input.text

    signal edited(string text)
    signal cleared()

    implicitHeight: Fernlo.spacing.minTarget
    radius: Fernlo.elevation.buttonRadius
    color: Fernlo.colors.surfaceNested
    border.width: input.activeFocus ? Fernlo.effects.focusBorder.width : Fernlo.elevation.borderWidth
    border.color: input.activeFocus ? Fernlo.effects.focusBorder.color : Fernlo.colors.border

    IconGlyph {
        id: glyph
        x: 3 * Fernlo.spacing.unit
        anchors.verticalCenter: parent.verticalCenter
        icon: Icon.Search
        size: 18
        color: Fernlo.colors.textMuted
    }
    TextInput {
        id: input
        objectName: field.fieldKey
        anchors.left: glyph.right
        anchors.leftMargin: 2 * Fernlo.spacing.unit
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: clear.visible ? 0 : 3 * Fernlo.spacing.unit
        anchors.verticalCenter: parent.verticalCenter
        text: field.query
        clip: true
        selectByMouse: true
        activeFocusOnTab: true
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
        Accessible.role: Accessible.EditableText
        Accessible.name: ViewAsListTexts.searchPlaceholder
        onTextEdited: field.edited(text)
    }
    Text {
        anchors.fill: input
        visible: input.text.length === 0
        text: ViewAsListTexts.searchPlaceholder
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: Fernlo.type.body.font
        color: Fernlo.colors.textMuted
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }
    KorvoIconButton {
        id: clear
        objectName: field.clearKey
        visible: field.query.length > 0
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icon.X
        tooltip: ViewAsListTexts.clearSearch
        onClicked: {
            input.clear()
            field.cleared()
        }
    }
}
