import QtQuick
import QtQuick.Templates as T
import Korvo.DesignSystem

// A square icon button at least the minimum target in size, with a tooltip
// that also names it for assistive technology.
T.AbstractButton {
    id: button

    required property int glyph
    property string tooltip
    property real glyphSize: 18

    implicitWidth: Fernlo.spacing.minTarget
    implicitHeight: Fernlo.spacing.minTarget
    focusPolicy: Qt.StrongFocus
    // Not left to the platform's hover hint (off under some platforms,
    // offscreen among them): the tooltip needs hover.
    hoverEnabled: true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Accessible.role: Accessible.Button
    Accessible.name: tooltip

    background: Rectangle {
        radius: width / 2
        color: button.visualFocus || button.hovered ? Qt.rgba(Fernlo.colors.textPrimary.r, Fernlo.colors.textPrimary.g, Fernlo.colors.textPrimary.b, 0.08) : "transparent"
    }
    contentItem: IconGlyph {
        icon: button.glyph
        size: button.glyphSize
        color: Fernlo.colors.textSecondary
    }

    DelayedCondition { id: hoverHeld; condition: button.hovered && button.tooltip.length > 0; delay: 500 }

    T.ToolTip {
        id: tip
        parent: button
        visible: hoverHeld.met
        // The template has no size of its own: without one the box is empty.
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding)
        x: (button.width - implicitWidth) / 2
        y: button.height + 4
        padding: 6
        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: Fernlo.colors.textPrimary
        }
        background: Rectangle {
            radius: 4
            color: Fernlo.colors.surfaceRaised
            border.color: Fernlo.colors.borderSubtle
        }
        text: button.tooltip
    }
}
