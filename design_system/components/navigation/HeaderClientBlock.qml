import QtQuick
import Korvo.DesignSystem

// The header's site block: monogram chip and site name (the name shrinks
// with an ellipsis, the chip does not), with a chevron and a button role
// when the site can be switched. A new site cross-fades over the old one.
Item {
    id: root
    property string siteName
    property bool switchable: false
    signal tapped()

    readonly property real padding: switchable ? 6 : 0
    readonly property real chevronWidth: switchable ? 2 + 18 : 0
    readonly property real chipWidth: 24
    readonly property real gap: Fernlo.spacing.gap
    // The narrowest the block gets: everything but the name.
    readonly property real minimumWidth: Math.max(switchable ? Fernlo.spacing.minTarget : 0,
                                                  2 * padding + chipWidth + gap + chevronWidth)
    readonly property int fadeDuration: KorvoMotionSettings.disableAnimations ? 0 : Fernlo.motion.fade
    property string outgoingName: ""
    property string lastName: ""
    property bool ready: false

    implicitWidth: Math.max(minimumWidth, 2 * padding + chipWidth + gap + nameProbe.implicitWidth + chevronWidth)
    implicitHeight: switchable ? Math.max(Fernlo.spacing.minTarget, 24) : 24
    activeFocusOnTab: switchable
    Accessible.role: switchable ? Accessible.Button : Accessible.StaticText
    Accessible.name: KorvoNavigation.siteLabel(siteName, switchable)
    Accessible.onPressAction: if (root.switchable) root.tapped()
    Keys.onPressed: (event) => {
        if (root.switchable && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                                || event.key === Qt.Key_Space)) {
            event.accepted = true
            root.tapped()
        }
    }
    Component.onCompleted: {
        lastName = siteName
        ready = true
    }
    onSiteNameChanged: {
        if (!ready)
            return
        outgoingName = lastName
        lastName = siteName
        if (fadeDuration > 0)
            fade.restart()
        else
            fade.stop()
    }

    Text {
        id: nameProbe
        visible: false
        text: root.siteName
        font: FernloText.type.mono.font
        textFormat: Text.PlainText
    }

    Rectangle {
        objectName: "korvo-header-client-ink"
        visible: root.switchable
        anchors.fill: parent
        radius: Fernlo.elevation.buttonRadius
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.10 : hover.hovered ? 0.05 : 0
    }

    component NameRow: Item {
        id: row
        property string name
        Accessible.ignored: true
        Rectangle {
            objectName: "korvo-header-monogram"
            width: root.chipWidth
            height: 24
            anchors.verticalCenter: parent.verticalCenter
            color: Fernlo.colors.surfaceNested
            border.width: 1
            border.color: Fernlo.colors.border
            radius: Fernlo.elevation.pillRadius
            Text {
                anchors.centerIn: parent
                text: KorvoNavigation.monogramOf(row.name)
                textFormat: Text.PlainText
                font: FernloText.type.microStrong.font
                color: Fernlo.colors.textSecondary
            }
        }
        Text {
            objectName: "korvo-header-site-name"
            x: root.chipWidth + root.gap
            width: Math.max(0, row.width - x)
            anchors.verticalCenter: parent.verticalCenter
            text: row.name
            textFormat: Text.PlainText
            font: FernloText.type.mono.font
            color: Fernlo.colors.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }
    }

    Item {
        id: switcher
        x: root.padding
        width: Math.max(0, root.width - 2 * root.padding - root.chevronWidth)
        height: parent.height
        clip: true
        NameRow {
            objectName: "korvo-header-name-row"
            name: root.siteName
            width: parent.width
            height: parent.height
            opacity: fade.running ? fadeProgress.value : 1
        }
        NameRow {
            objectName: "korvo-header-outgoing-row"
            name: root.outgoingName
            visible: fade.running
            width: parent.width
            height: parent.height
            opacity: 1 - fadeProgress.value
        }
    }

    QtObject {
        id: fadeProgress
        property real value: 1
    }
    NumberAnimation {
        id: fade
        target: fadeProgress
        property: "value"
        from: 0
        to: 1
        duration: root.fadeDuration
    }

    IconGlyph {
        visible: root.switchable
        icon: Icon.ChevronDown
        size: 18
        color: Fernlo.colors.textSecondary
        x: switcher.x + switcher.width + 2
        anchors.verticalCenter: parent.verticalCenter
    }

    HoverHandler {
        id: hover
        enabled: root.switchable
    }
    TapHandler {
        id: tap
        enabled: root.switchable
        onTapped: root.tapped()
    }
    // The plain focus highlight of a tappable area (this block has no KorvoFocusRing).
    Rectangle {
        anchors.fill: parent
        visible: root.switchable && root.activeFocus && FocusHighlight.keyboard
        radius: Fernlo.elevation.buttonRadius
        color: "transparent"
        border.color: Fernlo.effects.focusBorder.color
        border.width: Fernlo.effects.focusBorder.width
        z: 10
    }
}
