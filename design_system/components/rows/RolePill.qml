import QtQuick
import Korvo.DesignSystem

// A small word pill for roles and states, coloured by its emphasis; muted
// pills (a switched-off state) ignore the emphasis.
Rectangle {
    id: pill
    required property string label
    property int emphasis: RoleEmphasis.RoleEmphasis.primary
    property bool muted: false
    property string semanticLabel
    readonly property statusRecipe recipe: KorvoRows.rolePill(Fernlo.colors, Fernlo.effects.plainEmphasis,
                                                               emphasis, muted, NestedSurfaceScope.nested)
    readonly property real u: Fernlo.spacing.unit

    implicitWidth: text.implicitWidth + 2.5 * u
    implicitHeight: text.implicitHeight + u
    radius: Fernlo.elevation.pillRadius
    color: recipe.fill
    border.width: recipe.borderWidth
    border.color: recipe.borderColor

    Accessible.role: Accessible.StaticText
    Accessible.name: semanticLabel.length > 0 ? semanticLabel : label

    Text {
        id: text
        x: 1.25 * pill.u
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, pill.width - 2.5 * pill.u)
        text: pill.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font: FernloText.type.microStrong.font
        color: pill.recipe.foreground
        Accessible.ignored: true
    }
}
