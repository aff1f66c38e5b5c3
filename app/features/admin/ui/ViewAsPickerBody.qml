import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs
import Korvo.Admin

// The search field, the people viewed recently (only while nothing is
// typed) and everyone else, with their retry and placeholder rows.
Column {
    id: body
    objectName: "view-as-picker-body"

    readonly property ViewAsPickerModel picker: ViewAsPickerModel {}
    readonly property viewAsPickerView view: body.picker.state
    readonly property real u: Fernlo.spacing.unit

    Item {
        width: body.width
        height: search.height + 2 * body.u
        PeopleSearchField {
            id: search
            y: body.u
            width: parent.width
            fieldKey: "view-as-search"
            clearKey: "view-as-search-clear"
            query: body.view.query
            onEdited: (text) => body.picker.setQuery(text)
            onCleared: body.picker.clearQuery()
        }
    }

    Text {
        objectName: "view-as-recent-header"
        visible: body.view.recentHeaderShown
        // A small heading, more space above than below.
        topPadding: 2 * body.u
        bottomPadding: body.u
        text: body.view.recentTitle
        font: FernloText.type.microStrong.font
        color: Fernlo.colors.textSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    ViewAsRetryRow {
        objectName: "view-as-recent-retry"
        visible: body.view.recentRetryShown
        width: body.width
        title: body.view.recentErrorTitle
        detail: body.view.recentErrorText
        retryLabel: body.view.recentRetryLabel
        buttonKey: "view-as-recent-retry-button"
        onRetryRequested: body.picker.retryRecent()
    }
    ViewAsSkeletonRows {
        objectName: "view-as-recent-skeleton"
        visible: body.view.recentLoadingShown
        width: body.width
        count: 2
    }
    Repeater {
        model: body.view.recentRowsShown ? body.view.recentRows : []
        delegate: Column {
            id: recentEntry
            required property viewAsPickRowItem modelData
            required property int index
            width: body.width
            KorvoRowDivider { visible: recentEntry.index > 0; width: parent.width }
            ViewAsPickRow {
                width: parent.width
                item: recentEntry.modelData
                onPicked: body.picker.pick(recentEntry.modelData.username, true, body)
            }
        }
    }

    Text {
        objectName: "view-as-everyone-header"
        visible: body.view.everyoneHeaderShown
        topPadding: 2 * body.u
        bottomPadding: body.u
        text: body.view.everyoneTitle
        font: FernloText.type.microStrong.font
        color: Fernlo.colors.textSecondary
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    ViewAsRetryRow {
        objectName: "view-as-retry"
        visible: body.view.retryShown
        width: body.width
        title: body.view.errorTitle
        detail: body.view.errorText
        retryLabel: body.view.retryLabel
        buttonKey: "view-as-retry-button"
        onRetryRequested: body.picker.retryPeople()
    }
    ViewAsSkeletonRows {
        objectName: "view-as-skeleton"
        visible: body.view.loadingShown
        width: body.width
        count: 3
    }
    Repeater {
        model: body.view.rowsShown ? body.view.rows : []
        delegate: Column {
            id: entry
            required property viewAsPickRowItem modelData
            required property int index
            width: body.width
            KorvoRowDivider { visible: entry.index > 0; width: parent.width }
            ViewAsPickRow {
                width: parent.width
                item: entry.modelData
                onPicked: body.picker.pick(entry.modelData.username, false, body)
            }
        }
    }
    KorvoRowDivider {
        visible: body.view.rowsShown && body.view.capShown
        width: body.width
    }
    KorvoSettingRow {
        objectName: "view-as-cap"
        visible: body.view.rowsShown && body.view.capShown
        width: body.width
        title: body.view.capText
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
    KorvoSettingRow {
        objectName: "view-as-empty"
        visible: body.view.emptyShown
        width: body.width
        title: body.view.emptyText
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
}
