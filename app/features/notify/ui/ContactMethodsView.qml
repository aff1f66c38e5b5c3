import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Notify

// "Ways to reach you": for one site, how an alarm reaches the user, with the
// push and text switches, each of the user's contact methods and the ways
// that can still be added. It scrolls itself.
Flickable {
    id: root
    objectName: "contact-methods-view"

    readonly property alias viewModel: viewModel
    readonly property real u: Fernlo.spacing.unit

    contentWidth: width
    contentHeight: column.implicitHeight + 4 * root.u
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    RouterView { id: routerView }
    ContactMethodsViewModel {
        id: viewModel
        view: root
        location: routerView.location
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: 4 * root.u

        // No site.
        KorvoSettingCard {
            objectName: "contact-methods-no-site"
            visible: viewModel.stage === ContactMethodsViewModel.NoSite
            Layout.fillWidth: true
            KorvoSettingRow {
                title: viewModel.noSiteTitle
                subtitle: viewModel.noSiteSubtitle
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }
        }
        // The first read.
        KorvoSettingCard {
            objectName: "contact-methods-loading"
            visible: viewModel.stage === ContactMethodsViewModel.Loading
            Layout.fillWidth: true
            KorvoSettingRow {
                title: viewModel.checkingText
                kind: KorvoRowKind.KorvoRowKind.readOnly
                trailing: Component { NotifySpinner {} }
            }
        }
        // A failed or unknown read.
        ColumnLayout {
            objectName: "contact-methods-error"
            visible: viewModel.stage === ContactMethodsViewModel.Failed
            Layout.fillWidth: true
            spacing: 2 * root.u
            KorvoSettingCard {
                Layout.fillWidth: true
                KorvoSettingRow {
                    objectName: "contact-methods-error-row"
                    title: viewModel.errorTitle
                    subtitle: viewModel.errorMessage
                    attention: true
                    kind: KorvoRowKind.KorvoRowKind.readOnly
                }
            }
            KorvoButton {
                objectName: "contact-methods-retry"
                visible: viewModel.canRetry
                Layout.alignment: Qt.AlignRight
                label: viewModel.retryLabel
                semanticLabel: viewModel.retrySemanticLabel
                variant: KorvoButtonVariant.Secondary
                onClicked: viewModel.retry()
            }
        }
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
