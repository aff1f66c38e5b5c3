import QtQuick
import QtQuick.Controls
import Korvo.DesignSystem

// The card that frames every panel: outline (stale tone when stale), surface
// (nested under a NestedSurfaceScope), elevation, an optional emphasis, and a
// title bar fitted by PanelChromeLayout above the body, the loading face or
// the error face. Children are the body; they fill the body slot and can
// read PanelTitleBarScope.form. Callbacks are functions (null: not offered).
// With heightBounded false the chrome takes the height its content needs.
Item {
    id: chrome
    property string title
    property bool hasLinks: false
    property bool isStale: false
    property var staleTimestamp: null
    property bool hasError: false
    property bool isLoading: false
    property var reportAction: null
    property var retryAction: null
    property var errorMessage: null
    property var loadingLabel: null
    property bool showTitle: true
    property bool dense: false
    property emphasisSpec emphasis
    property var surfaceColor: null
    property bool titleInBody: false
    property bool heightBounded: true
    default property alias content: childHost.data

    readonly property int form: layout.form
    readonly property alias layout: layout
    readonly property panelCardSpec card: PanelChromeRules.card(Fernlo.colors, Fernlo.elevation, emphasis, isStale,
                                                                NestedSurfaceScope.nested, surfaceColor)
    readonly property real insetLeft: card.hasEmphasisBox ? card.accentWidth : 0

    implicitWidth: 240
    implicitHeight: layout.implicitHeight

    BoxShadowItem {
        anchors.fill: parent
        anchors.margins: -margin
        visible: chrome.card.shadows.length > 0
        shadows: chrome.card.shadows
        cornerRadius: chrome.card.radius
    }

    Rectangle {
        objectName: "korvo-panel-surface"
        anchors.fill: parent
        radius: chrome.card.radius
        color: chrome.card.surface
    }

    Item {
        objectName: "korvo-panel-emphasis"
        anchors.fill: parent
        visible: chrome.card.hasEmphasisBox
        Rectangle {
            anchors.fill: parent
            radius: chrome.card.radius
            color: chrome.card.emphasisFill
        }
        // The accent bar follows the card's rounded left corners.
        Item {
            width: chrome.card.accentWidth
            height: parent.height
            clip: true
            Rectangle {
                width: chrome.card.accentWidth + 2 * chrome.card.radius
                height: parent.height
                radius: chrome.card.radius
                color: chrome.card.accentColor
            }
        }
    }

    PanelChromeLayout {
        id: layout
        x: chrome.insetLeft
        width: chrome.width - chrome.insetLeft
        height: chrome.height
        title: chrome.title
        hasLinks: chrome.hasLinks
        isStale: chrome.isStale
        staleTimestamp: chrome.staleTimestamp
        showTitle: chrome.showTitle
        dense: chrome.dense
        titleInBody: chrome.titleInBody
        heightBounded: chrome.heightBounded
        titleBar: bar
        body: bodySlot

        PanelTitleBar {
            id: bar
            layout: layout
            title: chrome.title
            hasLinks: chrome.hasLinks
        }

        PanelTitleBarScope {
            id: bodySlot
            objectName: "korvo-panel-body"
            clip: true
            Accessible.role: layout.labelBody ? Accessible.Grouping : Accessible.NoRole
            Accessible.name: layout.labelBody ? chrome.title : ""

            Item {
                id: childHost
                objectName: "korvo-panel-child"
                visible: !chrome.hasError && !chrome.isLoading
                implicitHeight: {
                    let h = 0
                    for (let i = 0; i < children.length; ++i)
                        h = Math.max(h, children[i].implicitHeight)
                    return h
                }
                onChildrenChanged: {
                    for (let i = 0; i < children.length; ++i) {
                        children[i].width = Qt.binding(() => childHost.width)
                        children[i].height = Qt.binding(() => childHost.height)
                    }
                }
            }
            Loader {
                objectName: "korvo-panel-error"
                active: chrome.hasError
                visible: active
                sourceComponent: ErrorFlatline {
                    message: chrome.errorMessage !== null && chrome.errorMessage !== undefined
                             ? String(chrome.errorMessage) : PanelChromeRules.unavailableText
                    reportAction: chrome.reportAction
                    retryAction: chrome.retryAction
                    heightBounded: chrome.heightBounded
                }
            }
            Loader {
                objectName: "korvo-panel-loading"
                active: chrome.isLoading && !chrome.hasError
                visible: active
                sourceComponent: AcquiringLumo {
                    label: chrome.loadingLabel
                    heightBounded: chrome.heightBounded
                }
            }
        }
    }

    Rectangle {
        objectName: "korvo-panel-outline"
        anchors.fill: parent
        radius: chrome.card.radius
        color: "transparent"
        border.width: chrome.card.outlineWidth
        border.color: chrome.card.outlineColor
    }

    // Only the top rim is lit: the item spans the top corners' arcs, so a
    // frame composes no transparent layer over the whole card.
    KorvoTopHighlight {
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Math.min(chrome.height, chrome.card.radius + 2)
        cornerRadius: chrome.card.radius
    }
}
