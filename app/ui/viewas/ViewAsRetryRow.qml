import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.ViewAs

// A list that could not be read: a warning row with the failure's sentence
// and a "Try again" button. From 420 pixels wide the button stands beside
// the row; narrower, under it at the end.
GridLayout {
    id: retry

    required property string title
    required property string detail
    // The spoken label of the button.
    required property string retryLabel
    property string buttonKey: "view-as-retry"

    signal retryRequested()

    readonly property real u: Fernlo.spacing.unit
    readonly property bool sideBySide: width >= ViewAsListTexts.retrySideBySideWidth

    columns: sideBySide ? 2 : 1
    columnSpacing: 3 * u
    rowSpacing: 0

    KorvoSettingRow {
        Layout.fillWidth: true
        title: retry.title
        subtitle: retry.detail
        kind: KorvoRowKind.KorvoRowKind.readOnly
        leading: Component {
            IconGlyph {
                icon: Icon.TriangleAlert
                size: 5 * Fernlo.spacing.unit
                color: Fernlo.colors.warningText
            }
        }
    }
    KorvoButton {
        objectName: retry.buttonKey
        Layout.alignment: retry.sideBySide ? Qt.AlignVCenter : Qt.AlignRight
        Layout.bottomMargin: retry.sideBySide ? 0 : retry.u
        label: ViewAsListTexts.tryAgain
        variant: KorvoButtonVariant.Secondary
        semanticLabel: retry.retryLabel
        onClicked: retry.retryRequested()
    }
}
