import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Notify

// The rows of the "Push alerts" card: one status row and, for a device that
// is registered for push, the test-push row under it.
ColumnLayout {
    id: body
    objectName: "notify-push-body"
    spacing: 0

    readonly property string header: alerts.header

    readonly property PushAlertsModel alerts: PushAlertsModel {}

    KorvoSettingRow {
        id: statusRow
        objectName: "notify-push-row"
        Layout.fillWidth: true
        title: body.alerts.title
        subtitle: body.alerts.subtitle
        value: body.alerts.value
        attention: body.alerts.attention
        leadingIcon: body.alerts.leadingIcon
        semanticLabel: body.alerts.semanticLabel
        // An action row's warning glyph stands where its chevron would.
        kind: body.alerts.navigate ? KorvoRowKind.KorvoRowKind.navigate
              : body.alerts.tappable ? KorvoRowKind.KorvoRowKind.action
              : KorvoRowKind.KorvoRowKind.readOnly
        tapAction: body.alerts.tappable ? () => body.alerts.activate() : null
        trailing: body.alerts.loading ? spinner : body.alerts.warningTrailing ? warning : null
    }

    Component {
        id: spinner
        KorvoSpinner {
            objectName: "notify-push-spinner"
            size: 4 * Fernlo.spacing.unit
        }
    }
    Component {
        id: warning
        IconGlyph {
            objectName: "notify-push-warning"
            icon: Icon.TriangleAlert
            size: 5 * Fernlo.spacing.unit
            color: Fernlo.colors.warning
        }
    }

    // Under the status row of a registered device, after a divider: the
    // test-push row.
    KorvoRowDivider {
        objectName: "notify-test-push-divider"
        visible: testPushSlot.visible
        Layout.fillWidth: true
    }
    Loader {
        id: testPushSlot
        objectName: "notify-test-push-slot"
        Layout.fillWidth: true
        active: body.alerts.testPushSlot
        visible: active && item !== null
        sourceComponent: testPushRow
    }
    Component {
        id: testPushRow
        TestPushRow {}
    }
}
