import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem

// The chrome's title bar: the fitted title (its full text in a tooltip that
// opens on mouse hover only), the stale caption under it, and a chevron when
// the panel has links. PanelChromeLayout sizes it and fits its texts.
Item {
    id: bar
    required property PanelChromeLayout layout
    required property string title
    required property bool hasLinks

    visible: layout.hasBar

    Column {
        x: bar.layout.pad
        width: Math.max(0, bar.width - 2 * bar.layout.pad - (bar.hasLinks ? 4 + bar.layout.chevronSize : 0))
        anchors.verticalCenter: parent.verticalCenter

        Text {
            id: titleText
            objectName: "korvo-panel-title"
            width: parent.width
            text: bar.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: bar.layout.titleMaxLines
            elide: Text.ElideRight
            font.family: FernloText.type.labelSmall.font.family
            font.weight: FernloText.type.labelSmall.fontWeight
            font.pixelSize: bar.layout.titlePixelSize
            lineHeightMode: bar.layout.titleLineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
            lineHeight: bar.layout.titleLineHeight > 0 ? bar.layout.titleLineHeight : 1.0
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: bar.title

            HoverHandler {
                id: titleHover
                enabled: bar.title.length > 0
            }
            DelayedCondition {
                id: titleHovered
                // Only in a shown window: a popup has nowhere to open otherwise.
                condition: titleHover.enabled && titleHover.hovered && bar.Window.window !== null
                           && bar.Window.window.visible
                delay: 500
            }
            ToolTip {
                objectName: "korvo-panel-title-tooltip"
                visible: titleHovered.met
                padding: 6
                contentItem: Text {
                    text: bar.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.micro.font
                    color: Fernlo.colors.textPrimary
                    Accessible.ignored: true
                }
                background: Rectangle {
                    color: Fernlo.colors.surfaceRaised
                    border.color: Fernlo.colors.borderSubtle
                    radius: 4
                }
            }
        }
        Text {
            objectName: "korvo-panel-caption"
            visible: bar.layout.showCaption
            width: parent.width
            text: bar.layout.captionText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: FernloText.type.micro.font
            color: Fernlo.colors.textMuted
        }
    }

    IconGlyph {
        objectName: "korvo-panel-chevron"
        visible: bar.hasLinks
        icon: Icon.ChevronRight
        size: bar.layout.chevronSize
        color: Fernlo.colors.textSecondary
        anchors.right: parent.right
        anchors.rightMargin: bar.layout.pad
        anchors.verticalCenter: parent.verticalCenter
    }
}
