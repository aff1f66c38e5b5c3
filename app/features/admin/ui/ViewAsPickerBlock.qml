import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs
import Korvo.Admin

// "Pick a person": the search field, the people viewed recently (only while
// nothing is typed) and everyone else, with their retry and placeholder rows.
KorvoSettingCard {
    id: card
    objectName: "view-as-picker-card"

    readonly property ViewAsPickerModel picker: ViewAsPickerModel {}
    readonly property viewAsPickerView view: card.picker.state
    readonly property real u: Fernlo.spacing.unit

    header: card.view.header
    caption: card.view.caption

    component ListHeading: Text {
        topPadding: 2 * card.u
        bottomPadding: card.u
        font: FernloText.type.microStrong.font
        color: Fernlo.colors.textSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Column {
        id: body
        width: parent ? parent.width : 0

        Item {
            width: body.width
            height: search.height + 2 * card.u
            PeopleSearchField {
                id: search
                y: card.u
                width: parent.width
                fieldKey: "view-as-search"
                clearKey: "view-as-search-clear"
                query: card.view.query
                onEdited: (text) => card.picker.setQuery(text)
                onCleared: card.picker.clearQuery()
            }
        }

        ListHeading {
            objectName: "view-as-recent-header"
            visible: card.view.recentHeaderShown
            text: card.view.recentTitle
        }
        ViewAsRetryRow {
            objectName: "view-as-recent-retry"
            visible: card.view.recentRetryShown
            width: body.width
            title: card.view.recentErrorTitle
            detail: card.view.recentErrorText
            retryLabel: card.view.recentRetryLabel
            buttonKey: "view-as-recent-retry-button"
            onRetryRequested: card.picker.retryRecent()
        }
        ViewAsSkeletonRows {
            objectName: "view-as-recent-skeleton"
            visible: card.view.recentLoadingShown
            width: body.width
            count: 2
        }
        Repeater {
            model: card.view.recentRowsShown ? card.view.recentRows : []
            delegate: Column {
                id: recentEntry
                required property viewAsPickRowItem modelData
                required property int index
                width: body.width
                KorvoRowDivider { visible: recentEntry.index > 0; width: parent.width }
                ViewAsPickRow {
                    width: parent.width
                    item: recentEntry.modelData
                    onPicked: card.picker.pick(recentEntry.modelData.username, true, card)
                }
            }
        }

        ListHeading {
            objectName: "view-as-everyone-header"
            visible: card.view.everyoneHeaderShown
            text: card.view.everyoneTitle
        }
        ViewAsRetryRow {
            objectName: "view-as-retry"
            visible: card.view.retryShown
            width: body.width
            title: card.view.errorTitle
            detail: card.view.errorText
            retryLabel: card.view.retryLabel
            buttonKey: "view-as-retry-button"
            onRetryRequested: card.picker.retryPeople()
        }
        ViewAsSkeletonRows {
            objectName: "view-as-skeleton"
            visible: card.view.loadingShown
            width: body.width
            count: 3
        }
        Repeater {
            model: card.view.rowsShown ? card.view.rows : []
            delegate: Column {
                id: entry
                required property viewAsPickRowItem modelData
                required property int index
                width: body.width
                KorvoRowDivider { visible: entry.index > 0; width: parent.width }
                ViewAsPickRow {
                    width: parent.width
                    item: entry.modelData
                    onPicked: card.picker.pick(entry.modelData.username, false, card)
                }
            }
        }
        KorvoRowDivider {
            visible: card.view.rowsShown && card.view.capShown
            width: body.width
        }
        KorvoSettingRow {
            objectName: "view-as-cap"
            visible: card.view.rowsShown && card.view.capShown
            width: body.width
            title: card.view.capText
            kind: KorvoRowKind.KorvoRowKind.readOnly
        }
        KorvoSettingRow {
            objectName: "view-as-empty"
            visible: card.view.emptyShown
            width: body.width
            title: card.view.emptyText
            kind: KorvoRowKind.KorvoRowKind.readOnly
        }
    }
}
