import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Notify

// "Ways to reach you": for one site, how an alarm reaches the user, with the
// push and text switches, each of the user's contact methods and the ways
// that can still be added. It scrolls itself.
Item {
    id: root
    objectName: "contact-methods-view"

    readonly property alias viewModel: viewModel
    readonly property real u: Fernlo.spacing.unit

    RouterView { id: routerView }
    ContactMethodsViewModel {
        id: viewModel
        view: root
        location: routerView.location
    }

    NoticeCard {
        anchors.fill: parent
        visible: viewModel.stage === ContactMethodsViewModel.NoSite
    }
    // The first read.
    Flickable {
        objectName: "contact-methods-loading"
        anchors.fill: parent
        visible: viewModel.stage === ContactMethodsViewModel.Loading
        contentWidth: width
        contentHeight: loadingCard.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        KorvoSettingCard {
            id: loadingCard
            width: parent.width
            KorvoSettingRow {
                title: viewModel.checkingText
                kind: KorvoRowKind.KorvoRowKind.readOnly
                trailing: Component { NotifySpinner {} }
            }
        }
    }
    // A failed or unknown read.
    ErrorList {
        anchors.fill: parent
        visible: viewModel.stage === ContactMethodsViewModel.Failed
        title: viewModel.errorTitle
        message: viewModel.errorMessage
        retry: viewModel.canRetry ? () => viewModel.retry() : null
    }
    Flickable {
        id: ready
        objectName: "contact-methods-ready"
        anchors.fill: parent
        visible: viewModel.stage === ContactMethodsViewModel.Ready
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
                visible: viewModel.stage === ContactMethodsViewModel.Ready
                Layout.fillWidth: true
                header: viewModel.siteName
                caption: viewModel.siteCardCaption

                ContactMethodsVerdictRow {
                    siteSlug: viewModel.siteSlug
                    siteName: viewModel.siteName
                }
                KorvoRowDivider {}
                SitePushSwitchRow {
                    siteSlug: viewModel.siteSlug
                    siteName: viewModel.siteName
                }
                KorvoRowDivider { visible: viewModel.textRowShown }
                SiteTextSwitchRow {
                    visible: viewModel.textRowShown
                    siteSlug: viewModel.siteSlug
                    siteName: viewModel.siteName
                }
                Repeater {
                    model: viewModel.methods
                    delegate: ColumnLayout {
                        id: methodItem
                        required property var modelData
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
                visible: viewModel.stage === ContactMethodsViewModel.Ready && !viewModel.demo
                Layout.fillWidth: true
                header: viewModel.addCardHeader

                Repeater {
                    model: viewModel.addRows
                    delegate: ColumnLayout {
                        id: addRow
                        required property var modelData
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
                KorvoRowDivider { visible: viewModel.addError.length > 0 }
                InlineError {
                    objectName: "contact-methods-add-error"
                    x: Fernlo.spacing.contentPadding
                    text: viewModel.addError
                }
            }
        }
    }
}
