import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Shell
import Korvo.Modal
import Korvo.Update

// The root view: the theme and motion choices, the clock, the shell or the
// full-window screen the router shows, and the window's modal layer.
// A field report's picture is this item's part of the window: the shell or
// full-window screen, the modal layer and the window's overlay above them,
// and the update overlay on top.
Rectangle {
    id: root

    objectName: app.reportBoundaryKey
    color: Fernlo.scaffoldBackground

    RootViewModel { id: app }
    RouterView { id: routerView }

    Binding { target: Fernlo; property: "transitionDuration"; value: 200 }
    Binding { target: Fernlo; property: "appearance"; value: app.appearance }
    Binding { target: Fernlo; property: "wallMount"; value: app.wallMount }
    Binding { target: KorvoMotionSettings; property: "reduceMotion"; value: app.reduceMotion }
    Binding {
        target: root.Window.window
        when: root.Window.window !== null
        property: "title"
        value: app.title
    }

    KorvoClock {
        id: clock
        anchors.fill: parent
        now: app.clock

        // Under a pushed full-window page the shell keeps its state but is
        // out of sight: no pointer, key or tab focus, no accessibility node
        // and no ambient loops until the page goes.
        Loader {
            id: shellLoader
            anchors.fill: parent
            active: routerView.shellShown
            visible: !routerView.shellCovered
            enabled: visible
            // By URL, not as an inline component: the shell's views compile
            // when it first shows, not before the first screen at start.
            Component.onCompleted: setSource("qrc:/qt/qml/Korvo/Shell/ui/AppShell.qml", { router: routerView })
        }

        // A full-window screen (sign-in, splash, beta access, what's new, an
        // unknown location): kept while the router shows the same page, and
        // modal over the shell when pushed on it.
        Loader {
            id: fullWindow
            objectName: "korvo-full-window"
            anchors.fill: parent
            readonly property real pageId: routerView.fullWindowActive ? routerView.fullWindowPage.pageId : 0
            onPageIdChanged: {
                if (pageId === 0) {
                    source = ""
                    return
                }
                const page = routerView.fullWindowPage
                setSource("qrc:/qt/qml/Korvo/Routing/KorvoDetailPage.qml", {
                    pageId: page.pageId,
                    location: page.location,
                    routeName: page.routeName,
                    screenUrl: page.screenUrl,
                    screenProperties: page.screenProperties
                })
            }
        }
    }

    // Dialogs and sheets cover the shell, its header and its navigation.
    ModalHost {
        anchors.fill: parent
    }

    // Installer and code-push updates, above everything on every screen.
    UpdateOverlay {
        anchors.fill: parent
    }
}
