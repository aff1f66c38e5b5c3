import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// The settings, laid out by width: the hub, a section page or a sub-page,
// or the index beside the open section on wide windows.
Rectangle {
    id: root

    // The route's arguments.
    property string sectionId
    property string childId
    property string backToTitle

    color: Fernlo.scaffoldBackground

    SettingsScreenModel {
        id: screenModel
        sectionId: root.sectionId
        childId: root.childId
        backToTitle: root.backToTitle
        width: root.width
    }
    RouterView { id: router }

    function open(id: string) { router.go(screenModel.sectionPath(id)) }
    // The back link pops when there is a page to go back to.
    function back() {
        if (router.canPop)
            router.pop()
    }

    Loader {
        objectName: "settings-layout"
        anchors.fill: parent
        sourceComponent: screenModel.layout === SettingsScreenModel.TwoPane ? twoPane
                         : screenModel.layout === SettingsScreenModel.Section ? sectionPage
                         : screenModel.layout === SettingsScreenModel.Child ? childPage : hubPage
    }

    Component {
        id: hubPage
        SettingsHubPage {
            screen: screenModel
            onOpen: id => root.open(id)
        }
    }
    Component {
        id: sectionPage
        SettingsSectionPage {
            screen: screenModel
            onBack: root.back()
        }
    }
    Component {
        id: childPage
        SettingsChildPage {
            screen: screenModel
            onBack: root.back()
        }
    }
    Component {
        id: twoPane
        SettingsTwoPane {
            screen: screenModel
            onOpen: id => root.open(id)
            onBack: root.back()
        }
    }
}
