import QtQuick
import Korvo.DesignSystem

// A pill that asks for attention: the warning recipe on the surface it lies
// on (outlined in the primary text colour under the high-contrast emphasis),
// an optional glyph and the label on one line. One node for assistive
// technology, named by the label.
Rectangle {
    id: pill
    required property string label
    property int glyph: -1 // an Icon value, or -1 for none
    property real glyphSize: 12

    readonly property real u: Fernlo.spacing.unit
    readonly property bool plain: Fernlo.effects.plainEmphasis
    readonly property color surface: NestedSurfaceScope.nested ? Fernlo.colors.surfaceNested : Fernlo.colors.surface
    readonly property statusRecipe recipe: KorvoRows.statusRecipe(Fernlo.colors, Fernlo.effects, Fernlo.colors.warning,
                                                                  false, surface)

    implicitWidth: content.implicitWidth + 2.5 * u + 2 * border.width
    implicitHeight: content.implicitHeight + u + 2 * border.width
    radius: Fernlo.elevation.pillRadius
    color: plain ? surface : recipe.fill
    border.width: plain ? 2 : 1
    border.color: plain ? Fernlo.colors.textPrimary
                        : Qt.rgba(Fernlo.colors.warning.r, Fernlo.colors.warning.g, Fernlo.colors.warning.b, 0.7)

    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Row {
        id: content
        x: 1.25 * pill.u + pill.border.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0.5 * pill.u
        IconGlyph {
            objectName: "attention-pill-glyph"
            visible: pill.glyph >= 0
            anchors.verticalCenter: parent.verticalCenter
            icon: Math.max(pill.glyph, 0)
            size: pill.glyphSize
            color: Fernlo.colors.warningText
            Accessible.ignored: true
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.label
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: FernloText.type.microStrong.font
            color: pill.recipe.foreground
            Accessible.ignored: true
        }
    }
}
