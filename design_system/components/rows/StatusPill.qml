import QtQuick
import Korvo.DesignSystem

// A status word on its status colour: tinted when calm, flooded when loud and
// red-band. Drawn upper-cased, read as given.
Rectangle {
    id: pill
    required property string label
    required property color statusColor
    property int emphasis: StatusEmphasis.StatusEmphasis.calm
    property color surfaceColor: "transparent"
    property string semanticLabel
    readonly property statusRecipe recipe: KorvoRows.statusRecipe(Fernlo.colors, Fernlo.effects, statusColor,
                                                                   emphasis === StatusEmphasis.StatusEmphasis.loud,
                                                                   surfaceColor)
    readonly property real u: Fernlo.spacing.unit

    implicitWidth: text.implicitWidth + 3 * u
    implicitHeight: text.implicitHeight + u
    radius: Fernlo.elevation.pillRadius
    color: recipe.fill
    border.width: recipe.borderWidth
    border.color: recipe.borderColor

    Accessible.role: Accessible.StaticText
    Accessible.name: semanticLabel.length > 0 ? semanticLabel : label

    Text {
        id: text
        x: 1.5 * pill.u
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, pill.width - 3 * pill.u)
        text: pill.label.toUpperCase()
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: FernloText.type.labelStrong.font
        color: pill.recipe.foreground
        Accessible.ignored: true
    }
}
