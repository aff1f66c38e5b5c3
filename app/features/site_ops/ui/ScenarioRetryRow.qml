import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// A read-only row that says the board could not be read, with "Retry",
// which reads it again.
KorvoSettingRow {
    id: retryRow
    required property DemoScenariosModel scenarios

    kind: KorvoRowKind.KorvoRowKind.readOnly
    leading: Component {
        IconGlyph {
            icon: Icon.TriangleAlert
            size: 5 * Fernlo.spacing.unit
            color: Fernlo.colors.warning
        }
    }
    trailing: Component {
        KorvoButton {
            objectName: "scenarios-retry"
            label: retryRow.scenarios.state.retryLabel
            variant: KorvoButtonVariant.Secondary
            semanticLabel: retryRow.scenarios.state.retrySpoken
            onClicked: retryRow.scenarios.retry()
        }
    }
}
