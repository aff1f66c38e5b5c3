import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// One system group card: the header (title, status pill or chip text, note,
// and the chevron when collapsible) above its tiles. A collapsible header
// flips the body with a tap, Enter or Space; the body cross-fades over 200 ms.
Rectangle {
    id: card
    objectName: "system-group"

    required property string title
    property int level: 0          // GroupLevel: healthy, warning, alarm
    property int faults: 0
    property string chipText
    property bool statusPill: false
    property string pillLabel
    property int pillColor: 3      // GroupPillColor
    property string statusLabel
    property string note
    property bool collapsible: true
    property bool healthEdge: true
    property bool expanded: true
    // Replaces the title's 13 px semibold style when given (an empty style,
    // the default, stands for none); drawn as given, without the
    // surrounding text scale.
    property fernloTextStyle titleStyle
    default property alias content: bodyItem.data

    readonly property bool hasStatus: statusPill || chipText.length > 0
    readonly property real inner: width - 32
    readonly property color pillTone: pillColor === 0 ? Fernlo.colors.critical
                                    : pillColor === 1 ? Fernlo.colors.warning
                                    : pillColor === 2 ? Fernlo.colors.neutral : Fernlo.colors.success
    readonly property GroupHeaderModel headerLayout: GroupHeaderModel {
        typography: FernloText.type
        title: card.title
        titleStyle: card.titleStyle
        statusPill: card.statusPill
        statusText: card.statusPill ? card.pillLabel : card.chipText
        note: card.note
        collapsible: card.collapsible
        width: card.inner
    }

    implicitHeight: 16 + header.height + (expanded ? 4 + bodyItem.implicitHeight : 0) + 16
    radius: 12
    color: Fernlo.colors.surface
    border.width: healthEdge ? Fernlo.elevation.borderWidth : 1
    border.color: !healthEdge ? Fernlo.colors.border
                : level === 2 ? Fernlo.colors.criticalDeep
                : level === 1 ? Fernlo.colors.warning : Fernlo.colors.border
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    Item {
        id: header
        objectName: "system-group-header"
        x: 16
        y: 16
        width: card.inner
        visible: card.headerLayout.shown
        height: visible ? Math.max(card.collapsible ? Fernlo.spacing.minTarget : 0, column.implicitHeight + 8) : 0
        activeFocusOnTab: card.collapsible
        Accessible.role: card.collapsible ? Accessible.Button : Accessible.Grouping
        Accessible.name: card.title + (card.statusLabel.length ? ", " + card.statusLabel : "")
        Keys.onPressed: (event) => {
            if (card.collapsible && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                     || event.key === Qt.Key_Space)) {
                card.expanded = !card.expanded
                event.accepted = true
            }
        }

        Rectangle {
            objectName: "system-group-header-hover"
            anchors.fill: parent
            radius: 8
            color: Fernlo.colors.highlight
            visible: card.collapsible && (tap.containsMouse || header.activeFocus)
            opacity: tap.pressed ? 1 : 0.6
        }
        MouseArea {
            id: tap
            objectName: "system-group-toggle"
            anchors.fill: parent
            enabled: card.collapsible
            hoverEnabled: true
            cursorShape: card.collapsible ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: card.expanded = !card.expanded
        }

        Column {
            id: column
            y: 4
            width: parent.width
            spacing: 4
            Row {
                id: titleRow
                width: parent.width
                spacing: 0
                Text {
                    id: titleText
                    objectName: "system-group-title"
                    width: card.headerLayout.titleWidth
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font: card.headerLayout.titleFont
                    color: Fernlo.colors.textPrimary

                    ToolTipArea { text: card.title }
                }
                Item { width: card.headerLayout.statusInRow ? 8 : 0; height: 1 }
                Loader {
                    id: statusInRow
                    active: card.headerLayout.statusInRow
                    sourceComponent: statusElement
                }
                Item { width: card.headerLayout.noteInRow ? 8 : 0; height: 1 }
                Text {
                    id: noteInRow
                    objectName: "system-group-note-in-row"
                    visible: card.headerLayout.noteInRow
                    width: visible ? card.headerLayout.noteWidth : 0
                    text: card.note
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: FernloText.type.meta.font
                    color: Fernlo.colors.textSecondary
                }
                Item { width: card.collapsible ? 4 : 0; height: 1 }
                IconGlyph {
                    objectName: "system-group-chevron"
                    visible: card.collapsible
                    icon: Icon.ChevronDown
                    size: 16
                    rotation: card.expanded ? 180 : 0
                    color: Fernlo.colors.textMuted
                }
            }
            Loader {
                active: card.headerLayout.statusBelow
                visible: active
                sourceComponent: statusElement
            }
            Text {
                objectName: "system-group-note"
                visible: card.headerLayout.noteBelow
                width: parent.width
                text: card.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.meta.font
                color: Fernlo.colors.textSecondary
            }
        }
    }

    Component {
        id: statusElement
        Item {
            implicitWidth: card.statusPill ? pill.implicitWidth : chip.implicitWidth
            implicitHeight: card.statusPill ? pill.implicitHeight : chip.implicitHeight
            Accessible.role: Accessible.StaticText
            Accessible.name: card.statusLabel
            StatusPill {
                id: pill
                objectName: "system-group-pill"
                visible: card.statusPill
                label: card.pillLabel
                statusColor: card.pillTone
                semanticLabel: card.statusLabel
            }
            Text {
                id: chip
                objectName: "system-group-chip"
                visible: !card.statusPill
                text: card.chipText
                textFormat: Text.PlainText
                font: FernloText.type.microStrong.font
                color: card.faults >= 1 ? Fernlo.colors.criticalText : Fernlo.colors.warningText
            }
        }
    }

    Item {
        id: bodyItem
        objectName: "system-group-body"
        x: 16
        y: header.y + header.height + 4
        width: card.inner
        implicitHeight: childrenRect.height
        height: card.expanded ? implicitHeight : 0
        opacity: card.expanded ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            enabled: !KorvoMotionSettings.disableAnimations
            NumberAnimation { duration: Fernlo.motion.fade }
        }
    }

    KorvoTopHighlight {
        anchors.fill: parent
        visible: Fernlo.effects.hasTopHighlight
        cornerRadius: 12
    }
}
