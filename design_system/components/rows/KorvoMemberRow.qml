import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A team member: avatar and names, then the role, state, origin and alert
// pills laid out by density, and a chevron. One button for assistive
// technology, labelled by the caller. Pills are Components (RolePill and
// the like); the avatar is a Component holding a KorvoAvatar. Pointer
// handlers, not a hover-enabled MouseArea: in Qt 6.4 that would take the
// hover from the name's tooltip.
KorvoFocusRing {
    id: mr
    required property Component avatar
    required property string name
    property string secondary
    required property Component rolePill
    property Component statePill
    property Component originPill
    property list<Component> alertPills
    property int density: TeamRowDensity.Stacked
    required property string semanticLabel
    property var tapAction: null
    property bool dimmed: false

    readonly property real u: Fernlo.spacing.unit
    readonly property bool stacked: density === TeamRowDensity.Stacked
    readonly property bool columned: density === TeamRowDensity.Columned
    readonly property var pills: [rolePill, statePill, originPill].concat(Array.from(alertPills))
                                                                   .filter(p => p !== null)

    implicitWidth: line.implicitWidth
    implicitHeight: Math.max(Fernlo.spacing.minTarget + 2 * u, line.implicitHeight + 1.5 * u)
    opacity: dimmed ? 0.6 : 1.0

    Accessible.role: Accessible.Button
    Accessible.name: semanticLabel
    Accessible.focusable: typeof tapAction === "function"
    Accessible.onPressAction: if (typeof mr.tapAction === "function") mr.tapAction()

    activatable: typeof tapAction === "function"
    cornerRadius: Fernlo.elevation.nestedRadius
    onActivated: tapAction()

    component PillFlow: Flow {
        objectName: "korvo-member-row-pills"
        spacing: 2 * mr.u
        Repeater {
            model: mr.pills
            Loader { required property Component modelData; sourceComponent: modelData }
        }
    }
    component Track: Item {
        id: track
        property var items: []
        implicitHeight: trackRow.implicitHeight
        Layout.alignment: Qt.AlignVCenter
        Row {
            id: trackRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2 * mr.u
            Repeater {
                model: track.items.filter(p => p !== null)
                Loader { required property Component modelData; sourceComponent: modelData }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.nestedRadius
        visible: hover.hovered
        color: Fernlo.colors.surfaceNested
    }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.topMargin: 0.75 * mr.u
        anchors.bottomMargin: 0.75 * mr.u
        spacing: 2 * mr.u

        RowLayout {
            objectName: "korvo-member-row-identity"
            clip: true // a row too narrow for its tracks cuts the names instead of overlapping them
            Layout.fillWidth: true
            spacing: 2 * mr.u
            Loader { sourceComponent: mr.avatar; Layout.alignment: Qt.AlignVCenter }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignVCenter
                spacing: 0
                Text {
                    id: nameText
                    Layout.fillWidth: true
                    text: mr.name
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: mr.stacked ? 2 : 1
                    elide: Text.ElideRight
                    font: FernloText.type.body.font
                    color: Fernlo.colors.textPrimary
                    Accessible.ignored: true
                    ToolTipArea {
                        active: KorvoRows.textOverflows(nameText, nameText.font, mr.name, nameText.width,
                                                        nameText.maximumLineCount)
                        text: mr.name
                    }
                }
                Text {
                    objectName: "korvo-member-row-secondary"
                    visible: mr.secondary.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 0.5 * mr.u
                    text: mr.secondary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: FernloText.type.caption.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
                Loader {
                    active: mr.stacked
                    visible: active
                    Layout.fillWidth: true
                    Layout.topMargin: mr.u
                    sourceComponent: PillFlow {}
                }
            }
        }
        Loader {
            active: mr.density === TeamRowDensity.Inline
            visible: active
            Layout.maximumWidth: line.width / 2
            sourceComponent: PillFlow {}
        }
        Track {
            objectName: "korvo-member-row-role-track"
            visible: mr.columned
            Layout.preferredWidth: 28 * mr.u
            items: [mr.rolePill]
        }
        Track {
            objectName: "korvo-member-row-state-track"
            visible: mr.columned
            Layout.preferredWidth: 32 * mr.u
            items: [mr.statePill]
        }
        Track {
            objectName: "korvo-member-row-origin-track"
            visible: mr.columned
            Layout.preferredWidth: 40 * mr.u
            items: [mr.originPill]
        }
        Track {
            objectName: "korvo-member-row-alert-track"
            visible: mr.columned
            Layout.preferredWidth: 46 * mr.u
            items: Array.from(mr.alertPills)
        }
        Item {
            objectName: "korvo-member-row-actions-track"
            Layout.preferredWidth: Fernlo.spacing.minTarget
            Layout.fillHeight: true
            IconGlyph {
                objectName: "korvo-member-row-chevron"
                anchors.centerIn: parent
                icon: Icon.ChevronRight
                size: 5 * mr.u
                color: Qt.rgba(Fernlo.colors.textMuted.r, Fernlo.colors.textMuted.g, Fernlo.colors.textMuted.b, 0.7)
            }
        }
    }

    // On the row itself: a child item's HoverHandler would hide the name
    // below it from hover. A press still focuses the row, as on a child.
    HoverHandler {
        id: hover
        enabled: typeof mr.tapAction === "function"
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        enabled: typeof mr.tapAction === "function"
        onPressedChanged: if (pressed) mr.forceActiveFocus(Qt.MouseFocusReason)
        onTapped: mr.tapAction()
    }
}
