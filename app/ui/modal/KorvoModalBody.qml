import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Modal

// The standard body of the app's sheets and dialogs, scrollable as a whole
// and padded by cardPadding: the title (with the close button beside it
// inside a dialog; inside a dialog without a title, the close button alone
// at the top right), the children stretched across the width, then the
// actions aligned to the end, wrapping when they do not fit. It is as high
// as its content needs.
Flickable {
    id: body
    objectName: "korvo-modal-body"

    property string title
    default property alias content: items.data
    property alias actions: actionWrap.data
    readonly property bool inDialog: KorvoDialogScope.hosts
    readonly property real padding: Fernlo.spacing.cardPadding

    implicitWidth: column.implicitWidth + 2 * padding
    implicitHeight: column.implicitHeight + 2 * padding
    contentWidth: width
    contentHeight: implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentHeight > height

    ModalColumn {
        id: column
        x: body.padding
        y: body.padding
        width: body.width - 2 * body.padding

        RowLayout {
            objectName: "korvo-modal-body-title-row"
            visible: body.title.length > 0 || body.inDialog
            spacing: Fernlo.spacing.unit

            Text {
                objectName: "korvo-modal-body-title"
                visible: body.title.length > 0
                Layout.fillWidth: true
                text: body.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            // Without a title the close button keeps to the right.
            Item {
                visible: body.title.length === 0
                Layout.fillWidth: true
            }
            KorvoDialogCloseButton {
                visible: body.inDialog
            }
        }
        Item {
            visible: body.title.length > 0
            implicitHeight: Fernlo.spacing.contentPadding
        }
        ModalColumn {
            id: items
            objectName: "korvo-modal-body-children"
        }
        Item {
            visible: actionWrap.count > 0
            implicitHeight: Fernlo.spacing.contentPadding
        }
        ActionWrap {
            id: actionWrap
            objectName: "korvo-modal-body-actions"
            spacing: 2 * Fernlo.spacing.unit
            runSpacing: Fernlo.spacing.unit
        }
    }

    T.ScrollBar.vertical: T.ScrollBar {
        policy: body.interactive ? T.ScrollBar.AsNeeded : T.ScrollBar.AlwaysOff
        padding: 2
        contentItem: Rectangle {
            implicitWidth: 3
            radius: 3
            color: Fernlo.colors.textMuted
        }
    }
}
