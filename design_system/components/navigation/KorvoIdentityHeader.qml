import QtQuick
import Korvo.DesignSystem

// The identity row at the top of account, member, device and about cards:
// a leading avatar or mark, a title (with a tooltip when it is cut off), an
// optional detail line, and a chevron when the row can be tapped. Its own
// texts are hidden from assistive technology; semanticLabel speaks for it.
KorvoFocusRing {
    id: root
    property Item leading: null
    property string title
    property string subtitle
    property Item adornment: null
    // Set when the header acts; taps then arrive as tapped().
    property bool tappable: false
    property string semanticLabel
    property int titleLines: 1
    property bool inset: false
    property bool selected: false
    // Set when the header sits on a nested surface (a card inside a card).
    property bool nested: false
    signal tapped()

    readonly property real unit: Fernlo.spacing.unit
    readonly property bool hasDetail: subtitle.length > 0 || adornment !== null
    readonly property real sidePadding: inset ? 2 * unit : 0
    readonly property bool titleCut: KorvoNavigation.titleOverflows(root, titleLines, FernloText.type.body.font,
                                                                    title, titleText.width)

    implicitHeight: Math.max(Fernlo.spacing.minTarget, column.implicitHeight + 4 * unit)
    implicitWidth: 2 * sidePadding + Fernlo.spacing.identitySize + 3 * unit + column.implicitWidth
                   + (tappable ? unit + 5 * unit : 0)
    activatable: tappable
    cornerRadius: Fernlo.elevation.nestedRadius
    onActivated: root.tapped()
    Accessible.role: tappable ? Accessible.Button : Accessible.Grouping
    Accessible.name: semanticLabel
    Accessible.selectable: selected
    Accessible.selected: selected
    Accessible.onPressAction: if (root.tappable) root.tapped()

    KorvoSelectionChrome {
        anchors.fill: parent
        visible: root.selected
        tintKey: "korvo-identity-header-selection-tint"
        barKey: "korvo-identity-header-selection-bar"
    }

    Rectangle {
        objectName: "korvo-identity-header-ink"
        visible: root.tappable
        anchors.fill: parent
        radius: Fernlo.elevation.nestedRadius
        color: root.nested ? Fernlo.colors.surfaceRaised : Fernlo.colors.surfaceNested
        opacity: tap.pressed ? 1 : hover.hovered ? 0.7 : 0
    }

    Item {
        id: leadingBox
        x: root.sidePadding
        width: Fernlo.spacing.identitySize
        height: width
        anchors.verticalCenter: parent.verticalCenter
        data: root.leading ? [root.leading] : []
        Accessible.ignored: true
        Binding {
            target: root.leading
            when: root.leading !== null
            property: "x"
            value: root.leading ? (leadingBox.width - root.leading.width) / 2 : 0
        }
        Binding {
            target: root.leading
            when: root.leading !== null
            property: "y"
            value: root.leading ? (leadingBox.height - root.leading.height) / 2 : 0
        }
    }

    Column {
        id: column
        x: leadingBox.x + leadingBox.width + 3 * root.unit
        width: Math.max(0, (chevron.visible ? chevron.x - root.unit : root.width - root.sidePadding) - x)
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.hasDetail ? 0.5 * root.unit : 0
        Accessible.ignored: true

        Text {
            id: titleText
            objectName: "korvo-identity-header-title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            font: FernloText.type.body.font
            color: Fernlo.colors.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: root.titleLines
            elide: Text.ElideRight
            ToolTipArea { active: root.titleCut; text: root.title }
        }
        Flow {
            visible: root.hasDetail
            width: parent.width
            spacing: 2 * root.unit
            Text {
                visible: root.subtitle.length > 0
                text: root.subtitle
                textFormat: Text.PlainText
                font: FernloText.type.label.font
                color: Fernlo.colors.textSecondary
            }
            Item {
                visible: root.adornment !== null
                width: root.adornment ? root.adornment.width : 0
                height: root.adornment ? root.adornment.height : 0
                data: root.adornment ? [root.adornment] : []
            }
        }
    }

    IconGlyph {
        id: chevron
        objectName: "korvo-identity-header-chevron"
        visible: root.tappable
        icon: Icon.ChevronRight
        size: 5 * root.unit
        color: Qt.alpha(Fernlo.colors.textMuted, 0.7)
        x: root.width - root.sidePadding - width
        anchors.verticalCenter: parent.verticalCenter
    }

    HoverHandler {
        id: hover
        enabled: root.tappable
    }
    TapHandler {
        id: tap
        enabled: root.tappable
        onTapped: root.tapped()
    }
}
