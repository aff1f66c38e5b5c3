import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// Shown for a location that names no page: what failed, why that happens,
// and the way back to the overview.
Rectangle {
    id: root

    // The failed location, as it was asked for.
    property string location

    color: Fernlo.scaffoldBackground

    RouterView {
        id: navigation
    }

    Column {
        id: content
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 2 * Fernlo.spacing.gutterCompact)
        spacing: Fernlo.spacing.gap

        IconGlyph {
            objectName: "korvo-route-error-icon"
            anchors.horizontalCenter: parent.horizontalCenter
            icon: Icon.Search
            size: 12 * Fernlo.spacing.unit
            color: Fernlo.colors.textMuted
        }
        Item { width: 1; height: Fernlo.spacing.unit }
        Text {
            objectName: "korvo-route-error-title"
            width: parent.width
            text: RoutingTexts.routeErrorTitle
            textFormat: Text.PlainText
            font: Fernlo.type.title.font
            color: Fernlo.colors.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "korvo-route-error-location"
            width: parent.width
            text: root.location
            textFormat: Text.PlainText
            font: Fernlo.type.meta.font
            color: Fernlo.colors.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Item { width: 1; height: Fernlo.spacing.unit }
        Text {
            objectName: "korvo-route-error-explanation"
            width: parent.width
            text: RoutingTexts.routeErrorExplanation
            textFormat: Text.PlainText
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: Fernlo.spacing.unit }
        KorvoButton {
            objectName: "korvo-route-error-overview"
            anchors.horizontalCenter: parent.horizontalCenter
            label: RoutingTexts.goToOverview
            variant: KorvoButtonVariant.Primary
            onClicked: navigation.go("/")
        }
    }
}
