import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A card of rows with an optional upper-cased header, caption and header
// trailing element. The rows are its children, stretched to its width; it
// adds nothing between them (callers place KorvoRowDivider where wanted).
ColumnLayout {
    id: card
    property string header
    property string caption
    property Component headerTrailing
    default property alias rows: rowsColumn.data

    readonly property real u: Fernlo.spacing.unit
    readonly property bool nested: NestedSurfaceScope.nested
    readonly property real radius: nested ? Fernlo.elevation.nestedRadius : Fernlo.elevation.cardRadius

    spacing: 0

    ColumnLayout {
        visible: card.header.length > 0
        Layout.fillWidth: true
        Layout.leftMargin: card.u
        Layout.bottomMargin: card.u
        spacing: 0.5 * card.u
        RowLayout {
            Layout.fillWidth: true
            spacing: 2 * card.u
            Text {
                Layout.fillWidth: true
                text: card.header.toUpperCase()
                textFormat: Text.PlainText
                font: FernloText.type.overline.font
                color: Fernlo.colors.textPrimary
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Loader {
                active: card.headerTrailing !== null
                visible: active
                sourceComponent: card.headerTrailing
            }
        }
        Text {
            visible: card.caption.length > 0
            Layout.fillWidth: true
            text: card.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Rectangle {
        id: surface
        Layout.fillWidth: true
        implicitHeight: rowsColumn.implicitHeight + 2 * card.u
        implicitWidth: rowsColumn.implicitWidth + 2 * Fernlo.spacing.cardPadding
        radius: card.radius
        color: card.nested ? Fernlo.colors.surfaceNested : Fernlo.colors.surface
        border.width: 1
        border.color: Fernlo.colors.borderSubtle
        Accessible.role: Accessible.Grouping

        Column {
            id: rowsColumn
            x: Fernlo.spacing.cardPadding
            y: card.u
            width: surface.width - 2 * Fernlo.spacing.cardPadding
            // Rows stretch to the card's width.
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = Qt.binding(() => rowsColumn.width)
            }
        }
        KorvoTopHighlight { anchors.fill: parent; cornerRadius: card.radius }
    }
}
