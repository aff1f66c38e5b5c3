import QtQuick
import Korvo.DesignSystem

// A word that shrinks smoothly in the large style to fit its box, and below
// the small style's size switches to the small style on up to two lines.
Item {
    id: fw
    required property string text
    property font largeFont: FernloText.type.figure.font
    property font smallFont: FernloText.type.labelStrong.font
    property color color: Fernlo.colors.textPrimary
    readonly property fittedWordChoice choice: KorvoRows.fitWord(fw, largeFont, text, smallFont.pixelSize,
                                                                  largeFont.pixelSize, width, height)
    readonly property bool large: choice.large

    implicitWidth: largeText.implicitWidth
    implicitHeight: largeText.implicitHeight

    Text {
        id: largeText
        objectName: "korvo-fitted-word-large"
        visible: fw.large
        anchors.verticalCenter: parent.verticalCenter
        transformOrigin: Item.Left
        scale: fw.choice.scale
        text: fw.text
        textFormat: Text.PlainText
        font: fw.largeFont
        color: fw.color
        Accessible.ignored: true
    }
    Text {
        objectName: "korvo-fitted-word-small"
        visible: !fw.large
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        text: fw.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        font: fw.smallFont
        color: fw.color
        Accessible.ignored: true
    }
}
