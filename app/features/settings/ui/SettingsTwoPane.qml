import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// Wide windows: the index beside the open section (or sub-page).
Item {
    id: panes

    required property SettingsScreenModel screen
    signal open(string sectionId)
    signal back()

    readonly property real padding: panes.screen.panePadding

    Row {
        x: (panes.width - width) / 2
        y: panes.screen.paneOuterPadding
        height: panes.height - 2 * panes.screen.paneOuterPadding
        spacing: SettingsMetrics.paneGap

        SettingsIndexPane {
            objectName: "settings-index"
            width: SettingsMetrics.indexWidth
            height: parent.height
            entries: panes.screen.indexEntries
            onOpen: id => panes.open(id)
        }
        FocusScope {
            width: panes.screen.detailWidth
            height: parent.height
            SettingsPane {
                objectName: "settings-detail"
                anchors.fill: parent
                KorvoDetailTransition {
                    anchors.fill: parent
                    Loader {
                        anchors.fill: parent
                        active: panes.screen.hasSection
                        sourceComponent: panes.screen.hasChild ? childDetail : sectionDetail
                    }
                }
            }
        }
    }

    Component {
        id: sectionDetail
        Flickable {
            id: detail
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: column
                x: panes.padding
                width: detail.width - 2 * panes.padding
                topPadding: panes.padding
                bottomPadding: panes.padding
                SettingsSectionHeader {
                    width: column.width
                    title: panes.screen.title
                    icon: panes.screen.icon
                    description: panes.screen.description
                }
                NestedSurfaceScope {
                    width: column.width
                    height: body.implicitHeight
                    SettingsSectionBody {
                        id: body
                        width: parent.width
                        screen: panes.screen
                        twoColumnsAllowed: true
                    }
                }
            }
        }
    }
    Component {
        id: childDetail
        Item {
            id: detail
            SettingsSectionHeader {
                id: header
                x: panes.padding
                y: panes.padding
                width: detail.width - 2 * panes.padding
                title: panes.screen.title
                icon: panes.screen.icon
                description: panes.screen.description
                backTitle: panes.screen.backTitle
                onBack: panes.back()
            }
            NestedSurfaceScope {
                x: panes.padding
                y: header.y + header.height
                width: detail.width - 2 * panes.padding
                height: detail.height - y
                Loader {
                    anchors.fill: parent
                    source: panes.screen.childComponent
                }
            }
        }
    }
}
