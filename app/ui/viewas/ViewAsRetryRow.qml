import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs

// A list that could not be read: a warning row with the failure's sentence
// and a "Try again" button. From 420 pixels wide the button stands beside
// the row (three spacing units between them); narrower, under it at the end
// with one spacing unit below.
Item {
    id: retry

    required property string title
    required property string detail
    // The spoken label of the button.
    required property string retryLabel
    property string buttonKey: "view-as-retry"

    signal retryRequested()

    readonly property real u: Fernlo.spacing.unit
    readonly property bool sideBySide: width >= ViewAsListTexts.retrySideBySideWidth

    implicitHeight: sideBySide ? Math.max(row.implicitHeight, button.implicitHeight)
                               : row.implicitHeight + button.implicitHeight + u
    height: implicitHeight

    KorvoSettingRow {
        id: row
        width: retry.sideBySide ? retry.width - button.width - 3 * retry.u : retry.width
        y: retry.sideBySide ? (retry.height - height) / 2 : 0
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
        id: button
        objectName: retry.buttonKey
        x: retry.width - width
        y: retry.sideBySide ? (retry.height - height) / 2 : row.height
        label: ViewAsListTexts.tryAgain
        variant: KorvoButtonVariant.Secondary
        semanticLabel: retry.retryLabel
        onClicked: retry.retryRequested()
    }
}
