import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// The compact page's stand-in for the trend band: one card, "Trends" over the
// trend note with a chevron, that opens the overview dashboard.
KorvoFocusRing {
    id: link

    property string note
    // What a tap does; the page passes its drill into the overview dashboard.
    property var tapAction: null

    objectName: "overview-trends-link"
    implicitWidth: 320
    implicitHeight: Math.max(14 * Fernlo.spacing.unit, column.implicitHeight + 24)
    activatable: true
    cornerRadius: Fernlo.elevation.cardRadius
    outset: 2

    TrendsLinkTexts {
        id: texts
        note: link.note
    }

    Accessible.role: Accessible.Button
    Accessible.name: texts.accessibleLabel
    Accessible.onPressAction: link.open()
    onActivated: link.open()

    function open() {
        if (typeof link.tapAction === "function")
            link.tapAction()
    }

    Rectangle {
        id: card
        anchors.fill: parent
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.surface
        border.width: 1
        border.color: Fernlo.colors.border
        clip: true
        Accessible.ignored: true

        Column {
            id: column
            anchors.left: parent.left
            anchors.right: chevron.left
            anchors.leftMargin: 16
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                width: parent.width
                text: texts.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
            }
            Text {
                objectName: "overview-trends-note"
                width: parent.width
                text: link.note
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Fernlo.type.meta.font
                color: Fernlo.colors.textSecondary
            }
        }
        IconGlyph {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            icon: 0xE06F
            size: 20
            color: Fernlo.colors.accent
        }
        Rectangle {
            objectName: "overview-trends-ink"
            anchors.fill: parent
            radius: parent.radius
            color: Fernlo.colors.textPrimary
            opacity: tap.pressed ? 0.10 : hover.hovered ? 0.05 : 0
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        onTapped: link.open()
    }
}
