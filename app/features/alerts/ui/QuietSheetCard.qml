import QtQuick
import Korvo.DesignSystem

// The rounded card that the mute and shelve sheets draw inside a margin:
// the title, the text, the caller's items (the chips), a divider, then the
// option rows.
Item {
    id: card

    required property string title
    required property string text
    default property alias rows: column.data

    implicitHeight: surface.implicitHeight + 2 * Fernlo.spacing.unit * 3

    Rectangle {
        id: surface
        x: Fernlo.spacing.unit * 3
        y: Fernlo.spacing.unit * 3
        width: card.width - 2 * x
        implicitHeight: column.implicitHeight + 2 * Fernlo.spacing.unit * 5
        height: implicitHeight
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.surface
        border.width: 1
        border.color: Fernlo.colors.borderSubtle

        Column {
            id: column
            x: Fernlo.spacing.unit * 2
            y: Fernlo.spacing.unit * 5
            width: surface.width - 2 * x
            spacing: Fernlo.spacing.unit * 2

            Text {
                objectName: "quiet-sheet-title"
                x: Fernlo.spacing.unit * 3
                width: column.width - 2 * x
                text: card.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "quiet-sheet-text"
                x: Fernlo.spacing.unit * 3
                width: column.width - 2 * x
                text: card.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.bodySmall.font
                color: Fernlo.colors.textSecondary
            }
        }
    }
}
