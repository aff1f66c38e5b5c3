import QtQuick
import Korvo.DesignSystem
import Korvo.SectionHeader

// The count of an overview section in a stadium pill: neutral on the dialog
// surface, critical and warning in their status colours.
Rectangle {
    id: pill

    required property int count
    property int tone: CountTone.CountTone.neutral

    readonly property bool neutral: tone === CountTone.CountTone.neutral
    readonly property statusRecipe recipe: KorvoRows.statusRecipe(
        Fernlo.colors, Fernlo.effects,
        tone === CountTone.CountTone.critical ? Fernlo.colors.critical : Fernlo.colors.warning,
        true, "transparent")

    implicitHeight: Math.max(20, label.implicitHeight)
    implicitWidth: Math.max(20, label.implicitWidth + 12)
    radius: height / 2
    color: neutral ? Fernlo.colors.surfaceRaised : (recipe.fill.a > 0 ? recipe.fill : Fernlo.colors.neutralFill)
    border.width: !neutral && recipe.hasBorder ? recipe.borderWidth : 0
    border.color: recipe.borderColor

    Text {
        id: label
        objectName: "section-count-pill-text"
        anchors.centerIn: parent
        text: pill.count
        textFormat: Text.PlainText
        font: Fernlo.type.microStrong.font
        color: pill.neutral ? Fernlo.colors.textPrimary
                            : (pill.recipe.foreground.a > 0 ? pill.recipe.foreground : Fernlo.colors.textPrimary)
    }
}
