import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// The framed notice of a panel type that the app does not draw: the panel's
// title in a standard bar over "Unsupported panel type: " and the type.
PanelChrome {
    id: panel
    required property string panelTitle
    required property string panelType

    title: panelTitle

    Text {
        objectName: "korvo-unsupported-panel-text"
        padding: Fernlo.spacing.panelPadding
        text: PanelRouting.unsupportedText(panel.panelType)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Fernlo.type.micro.font
        color: Fernlo.colors.textMuted
    }
}
