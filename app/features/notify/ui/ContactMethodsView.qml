import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Notify
import Korvo.ViewModel

// "Ways to reach you": for one site, how an alarm reaches the user, with the
// push and text switches, each of the user's contact methods and the ways
// that can still be added. It scrolls itself.
Item {
    id: root
    objectName: "contact-methods-view"

    readonly property alias viewModel: viewModel
    readonly property contactMethodsScreen view: viewModel.state
    readonly property screenStatus status: viewModel.status
    readonly property real u: Fernlo.spacing.unit

    RouterView { id: routerView }
    ContactMethodsViewModel {
        id: viewModel
        view: root
        location: routerView.location
    }
    // The notice card stands beside the faces: without an alerting site none shows.
    ScreenFace {
        id: face
        status: root.status
        active: !root.view.noSite
    }

    NoticeCard {
        anchors.fill: parent
        visible: root.view.noSite
    }
    // The first read.
    Flickable {
        objectName: "contact-methods-loading"
        anchors.fill: parent
        visible: face.loadingShown
        contentWidth: width
        contentHeight: loadingCard.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        KorvoSettingCard {
            id: loadingCard
            width: parent.width
            KorvoSettingRow {
                title: root.view.checkingText
                kind: KorvoRowKind.KorvoRowKind.readOnly
                trailing: Component { KorvoSpinner {} }
            }
        }
    }
    // A failed or unknown read.
    ErrorList {
        anchors.fill: parent
        visible: face.failedShown
        title: root.view.errorTitle
        message: root.status.errorText
        retry: root.view.canRetry ? () => viewModel.retry() : null
    }
    Flickable {
        id: ready
        objectName: "contact-methods-ready"
        anchors.fill: parent
        visible: face.readyShown
        contentWidth: width
        contentHeight: column.implicitHeight + 4 * root.u
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: ready.width
            spacing: 4 * root.u
            // The site card.
            KorvoSettingCard {
                objectName: "contact-methods-site-card"
                visible: face.readyShown
                Layout.fillWidth: true
                header: root.view.siteName
                caption: root.view.siteCardCaption

                ContactMethodsVerdictRow {
                    siteSlug: root.view.siteSlug
                    siteName: root.view.siteName
                }
                KorvoRowDivider {}
                SitePushSwitchRow {
                    siteSlug: root.view.siteSlug
                    siteName: root.view.siteName
                }
                KorvoRowDivider { visible: root.view.textRowShown }
                SiteTextSwitchRow {
                    visible: root.view.textRowShown
                    siteSlug: root.view.siteSlug
                    siteName: root.view.siteName
                }
                Repeater {
                    model: root.view.methods
                    delegate: ColumnLayout {
                        id: methodItem
                        required property contactMethodBlock modelData
                        required property int index
                        spacing: 0
                        KorvoRowDivider { Layout.fillWidth: true }
                        MethodBlock {
                            Layout.fillWidth: true
                            modelData: methodItem.modelData
                            index: methodItem.index
                            onOpen: (i) => viewModel.openMethod(i)
                            onQuick: (i) => viewModel.quickAction(i)
                        }
                    }
                }
            }
            // The add card.
            KorvoSettingCard {
                objectName: "contact-methods-add-card"
                visible: face.readyShown && !root.view.demo
                Layout.fillWidth: true
                header: root.view.addCardHeader

                Repeater {
                    model: root.view.addRows
                    delegate: ColumnLayout {
                        id: addRow
                        required property contactAddRow modelData
                        required property int index
                        spacing: 0
                        KorvoRowDivider {
                            visible: addRow.index > 0
                            Layout.fillWidth: true
                        }
                        KorvoSettingRow {
                            objectName: "contact-methods-add-row"
                            Layout.fillWidth: true
                            title: addRow.modelData.title
                            subtitle: addRow.modelData.subtitle
                            value: addRow.modelData.value
                            leadingIcon: addRow.modelData.addable ? Icon.Plus : -1
                            kind: addRow.modelData.addable ? KorvoRowKind.KorvoRowKind.action
                                                           : KorvoRowKind.KorvoRowKind.readOnly
                            tapAction: addRow.modelData.addable && addRow.modelData.enabled
                                       ? () => viewModel.addRow(addRow.index) : null
                        }
                    }
                }
                KorvoRowDivider { visible: root.view.addError.length > 0 }
                InlineError {
                    objectName: "contact-methods-add-error"
                    x: Fernlo.spacing.contentPadding
                    text: root.view.addError
                }
            }
        }
    }
}
