import QtQuick
import Korvo.DesignSystem

// A person's round avatar: initials on a tint of the identity's palette
// colour, an open ring and an optional presence dot at the lower right.
// The colour follows the identity text only, so it is the same everywhere.
Item {
    id: av
    required property string identity
    property string initials
    property real diameter: 40
    property int presence: AvatarPresence.AvatarPresence.none
    // The colour of the avatar's place, for the presence dot's halo.
    property color haloColor: NestedSurfaceScope.nested ? Fernlo.colors.surfaceNested : Fernlo.colors.surface

    readonly property color identityColor: KorvoRows.identityColor(identity, Fernlo.colors)
    readonly property string shownInitials: initials.length > 0 ? initials : KorvoRows.monogramOf(identity)

    implicitWidth: diameter
    implicitHeight: diameter
    width: diameter
    height: diameter

    Rectangle {
        objectName: "korvo-avatar-fill"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(av.identityColor.r, av.identityColor.g, av.identityColor.b, 0.18)
        Text {
            anchors.centerIn: parent
            text: av.shownInitials
            textFormat: Text.PlainText
            font: KorvoRows.withPixelSize(FernloText.type.microStrong.font, 0.36 * av.diameter)
            color: av.identityColor
            Accessible.ignored: true
        }
    }
    KorvoAvatarRing {
        objectName: "korvo-avatar-ring"
        anchors.fill: parent
        color: Qt.rgba(av.identityColor.r, av.identityColor.g, av.identityColor.b,
                       Fernlo.effects.plainEmphasis ? 1.0 : 0.55)
        strokeWidth: 0.06 * av.diameter
    }
    Rectangle {
        objectName: "korvo-avatar-presence-dot"
        visible: av.presence !== AvatarPresence.AvatarPresence.none
        width: 0.34 * av.diameter
        height: width
        radius: width / 2
        x: av.diameter - width
        y: av.diameter - height
        color: av.haloColor
        Rectangle {
            anchors.centerIn: parent
            width: 0.23 * av.diameter
            height: width
            radius: width / 2
            readonly property bool active: av.presence === AvatarPresence.AvatarPresence.active
            color: active ? Fernlo.colors.brand : av.haloColor
            border.width: active ? 0 : 0.035 * av.diameter
            border.color: Fernlo.colors.textMuted
        }
    }
}
