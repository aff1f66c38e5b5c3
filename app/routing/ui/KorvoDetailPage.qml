import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.ViewModel

// The page of one routed screen. The navigator animates `routeProgress`
// (0 to 1 and back, linear) while a detail page enters or leaves; the page
// then fades in along an ease-out cubic curve and slides up from 8 px below.
// A self-animated page stays still and leaves the motion to the
// KorvoDetailTransition inside it. Opaque, so the page below stays hidden.
Rectangle {
    id: page

    property real pageId: 0
    property string location
    property string routeName
    property bool detail: false
    property bool selfAnimated: false
    property url screenUrl
    property var screenProperties: ({})
    // False while the branch is not the current one: loops should stop.
    property bool branchActive: true

    property real routeProgress: 1
    readonly property real routeCurve: 1 - Math.pow(1 - routeProgress, 3)
    readonly property bool animatesItself: detail && !selfAnimated && !KorvoMotionSettings.disableAnimations

    color: Fernlo.scaffoldBackground
    opacity: animatesItself ? routeCurve : 1
    transform: Translate { y: page.animatesItself ? (1 - page.routeCurve) * 8 : 0 }

    // View models inside hold what arrives while the page is hidden.
    PageScope {}

    // Once the page goes or is hidden (and while it moves), for the memory
    // trim.
    ScreenTeardown {
        moving: page.routeProgress !== 1
        shown: page.visible
    }

    // Where the screen waits while the page is hidden (its branch is not
    // shown, or a detail page covers it): kept, but in no window. Qt keeps
    // the scene-graph nodes and textures of every item in a window, shown or
    // not, and lets them go once an item leaves it; they are built again when
    // the page shows, before its first frame. Itself hidden, so that the
    // screen counts as hidden there.
    readonly property Item shelf: Item { visible: false }

    Loader {
        id: screen
        objectName: "korvo-route-screen"
        parent: page.visible ? page : page.shelf
        width: page.width
        height: page.height
        Component.onCompleted: setSource(page.screenUrl, page.screenProperties)
    }
    // A kept page's new arguments reach its screen as they stand.
    onScreenPropertiesChanged: {
        if (!screen.item)
            return
        for (const key in page.screenProperties) {
            if (key in screen.item)
                screen.item[key] = page.screenProperties[key]
        }
    }
}
