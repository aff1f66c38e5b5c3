import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// A read-only row that says the board could not be read, with "Retry",
// which reads it again.
Item {
    id: retryRow
    required property DemoScenariosModel scenarios
    required property string title
    property string subtitle

    implicitHeight: Math.max(row.implicitHeight, retry.implicitHeight)

    KorvoSettingRow {
        id: row
        width: retryRow.width - retry.width - Fernlo.spacing.unit
        anchors.verticalCenter: parent.verticalCenter
        title: retryRow.title
        subtitle: retryRow.subtitle
        kind: KorvoRowKind.KorvoRowKind.readOnly
        leading: Component {
            IconGlyph {
                icon: Icon.TriangleAlert
                size: 5 * Fernlo.spacing.unit
                color: Fernlo.colors.warning
            }
        }
    }
    KorvoButton {
        id: retry
        objectName: "scenarios-retry"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        label: retryRow.scenarios.state.retryLabel
        variant: KorvoButtonVariant.Secondary
        semanticLabel: retryRow.scenarios.state.retrySpoken
        onClicked: retryRow.scenarios.retry()
    }
}
