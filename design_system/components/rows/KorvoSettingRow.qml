import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// The general row of a setting card. Its value sits beside the title when it
// fits on the title's line, else under it; the decision is KorvoRows'.
// A row with a tapAction (a function) is one button for assistive technology.
// It is called through call(), as qmllint (Qt 6.4) warns on calling a var
// property.
KorvoFocusRing {
    id: row
    required property string title
    property string subtitle
    property int leadingIcon: -1
    property Component leading
    property Component trailing
    property var tapAction: null
    property bool indented: false
    property int kind: KorvoRowKind.KorvoRowKind.navigate
    property string value
    property bool attention: false
    property bool selected: false
    property Component titleAdornment
    property string semanticLabel
    property real leadingWidth: -1

    readonly property real u: Fernlo.spacing.unit
    readonly property bool interactive: typeof tapAction === "function"
    readonly property bool nested: NestedSurfaceScope.nested
    readonly property real kindPadding: KorvoRows.kindPaddingUnits(kind) * u
    readonly property int kindGlyph: KorvoRows.kindGlyph(kind)
    readonly property bool valueInline: value.length === 0
        || KorvoRows.valueFitsInline(row, FernloText.type.body.font, title, FernloText.type.label.font, value,
                                     3 * u, textArea.width)
    readonly property color iconColor: selected ? Fernlo.colors.accent : Fernlo.colors.textSecondary

    implicitHeight: Math.max(Fernlo.spacing.minTarget, line.implicitHeight + 1.5 * u)
    implicitWidth: line.implicitWidth + line.anchors.leftMargin + line.anchors.rightMargin

    Accessible.role: kind === KorvoRowKind.KorvoRowKind.external ? Accessible.Link
                     : interactive ? Accessible.Button : Accessible.StaticText
    Accessible.name: KorvoRows.rowLabel(title, semanticLabel)
    Accessible.description: KorvoRows.rowValue(subtitle, value)
    Accessible.selectable: selected
    Accessible.selected: selected
    Accessible.focusable: interactive
    Accessible.onPressAction: if (interactive) row.tapAction.call(row)

    activatable: interactive
    cornerRadius: Fernlo.elevation.nestedRadius
    onActivated: row.tapAction.call(row)

    // Made only for the selected row: most rows of a settings screen are
    // never selected, and the chrome is a handful of items and bindings.
    Loader {
        anchors.fill: parent
        active: row.selected
        sourceComponent: KorvoSelectionChrome {
            tintKey: "korvo-setting-row-selection-tint"
            barKey: "korvo-setting-row-selection-bar"
        }
    }

    Rectangle {
        id: ink
        anchors.fill: parent
        radius: Fernlo.elevation.nestedRadius
        visible: row.interactive && mouse.containsMouse
        color: row.nested ? Fernlo.colors.surfaceRaised : Fernlo.colors.surfaceNested
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: row.interactive
        hoverEnabled: true
        cursorShape: row.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: row.tapAction.call(row)
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: row.kindPadding + (row.indented ? Fernlo.spacing.contentPadding : 0)
        anchors.rightMargin: row.kindPadding
        anchors.topMargin: 0.75 * row.u
        anchors.bottomMargin: 0.75 * row.u
        spacing: 0

        Item {
            id: leadingSlot
            readonly property bool present: row.attention || row.leadingIcon >= 0 || row.leading !== null
            visible: present
            Layout.preferredWidth: row.leadingWidth >= 0 ? row.leadingWidth : leadingContent.implicitWidth
            Layout.preferredHeight: leadingContent.implicitHeight
            Layout.rightMargin: 1.5 * row.u
            Item {
                id: leadingContent
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: row.attention ? attentionGlyph.width
                               : row.leading ? leadingLoader.implicitWidth : leadingGlyph.width
                implicitHeight: row.attention ? attentionGlyph.height
                                : row.leading ? leadingLoader.implicitHeight : leadingGlyph.height
                IconGlyph {
                    id: attentionGlyph
                    objectName: "korvo-setting-row-attention-glyph"
                    visible: row.attention
                    icon: Icon.TriangleAlert
                    size: 5 * row.u
                    color: Fernlo.colors.warning
                }
                IconGlyph {
                    id: leadingGlyph
                    visible: !row.attention && !row.leading && row.leadingIcon >= 0
                    icon: Math.max(row.leadingIcon, 0)
                    size: 5 * row.u
                    color: row.iconColor
                }
                Loader {
                    id: leadingLoader
                    active: !row.attention && row.leading !== null
                    sourceComponent: row.leading
                }
            }
        }

        Item {
            id: textArea
            Layout.fillWidth: true
            implicitWidth: column.implicitWidth + (row.value.length > 0 ? 3 * row.u + valueInlineText.implicitWidth : 0)
            implicitHeight: column.implicitHeight
            Layout.preferredHeight: implicitHeight

            Column {
                id: column
                width: row.valueInline && row.value.length > 0
                       ? textArea.width - 3 * row.u - valueInlineText.implicitWidth : textArea.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0.5 * row.u
                Flow {
                    id: titleBlock
                    width: parent.width
                    spacing: 2 * row.u
                    Text {
                        id: titleText
                        width: Math.min(implicitWidth, titleBlock.width)
                        text: row.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: FernloText.type.body.font
                        color: row.selected ? Fernlo.colors.accent : Fernlo.colors.textPrimary
                        Accessible.ignored: true
                    }
                    Loader {
                        active: row.titleAdornment !== null
                        sourceComponent: row.titleAdornment
                        y: Math.max(0, (titleText.height - height) / 2)
                    }
                }
                Text {
                    objectName: "korvo-setting-row-value-reflowed"
                    visible: !row.valueInline
                    width: parent.width
                    text: row.value
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.label.font
                    color: row.attention ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
                Text {
                    visible: row.subtitle.length > 0
                    width: parent.width
                    text: row.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.caption.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
            }
            Text {
                id: valueInlineText
                objectName: "korvo-setting-row-value-inline"
                visible: row.valueInline && row.value.length > 0
                anchors.right: parent.right
                y: column.y + titleBlock.y + titleText.y + titleText.baselineOffset - baselineOffset
                text: row.value
                textFormat: Text.PlainText
                font: FernloText.type.label.font
                color: row.attention ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
        }

        Item {
            id: trailingSlot
            readonly property bool present: row.trailing !== null || row.kindGlyph >= 0
            visible: present
            Layout.leftMargin: row.u
            Layout.preferredWidth: row.trailing ? trailingLoader.implicitWidth : kindGlyphItem.width
            Layout.preferredHeight: row.trailing ? trailingLoader.implicitHeight : kindGlyphItem.height
            Loader {
                id: trailingLoader
                active: row.trailing !== null
                sourceComponent: row.trailing
            }
            IconGlyph {
                id: kindGlyphItem
                objectName: "korvo-setting-row-kind-glyph"
                visible: !row.trailing && row.kindGlyph >= 0
                icon: Math.max(row.kindGlyph, 0)
                size: KorvoRows.kindGlyphUnits(row.kind) * row.u
                color: Qt.rgba(Fernlo.colors.textMuted.r, Fernlo.colors.textMuted.g, Fernlo.colors.textMuted.b, 0.7)
            }
        }
    }
}
