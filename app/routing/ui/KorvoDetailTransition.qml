import QtQuick
import Korvo.DesignSystem

// The detail transition for a self-animated page to put around the part of
// itself that moves: the same fade and 8 px slide on the enclosing page's
// route animation. Without an enclosing page, or with animations disabled,
// it shows its children unchanged.
Item {
    id: root

    readonly property Item route: {
        let p = root.parent
        while (p && p.routeProgress === undefined)
            p = p.parent
        return p
    }
    readonly property real progress: route && !KorvoMotionSettings.disableAnimations ? route.routeProgress : 1
    readonly property real curve: 1 - Math.pow(1 - progress, 3)

    opacity: curve
    transform: Translate { y: (1 - root.curve) * 8 }
}
