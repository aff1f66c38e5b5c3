import QtQuick
import Korvo.DesignSystem
import Korvo.ViewAs
import Korvo.Admin

// The search field, then one row per person (a switch, "Always" or
// "Unknown") with dividers, the cap line, the retry row, the placeholder
// rows or the line that nobody matches.
Column {
    id: body
    objectName: "beta-access-body"

    readonly property BetaAccessPeopleModel people: BetaAccessPeopleModel {}
    readonly property betaAccessPeopleView view: body.people.state
    readonly property real u: Fernlo.spacing.unit

    Item {
        width: body.width
        height: search.height + 2 * body.u
        PeopleSearchField {
            id: search
            y: body.u
            width: parent.width
            fieldKey: body.view.searchKey
            clearKey: body.view.searchClearKey
            query: body.view.query
            onEdited: (text) => body.people.setQuery(text)
            onCleared: body.people.clearQuery()
        }
    }

    ViewAsRetryRow {
        objectName: "beta-access-retry"
        visible: body.view.retryShown
        width: body.width
        title: body.view.errorTitle
        detail: body.view.errorText
        retryLabel: body.view.retryLabel
        buttonKey: "beta-access-retry-button"
        onRetryRequested: body.people.retry()
    }
    ViewAsSkeletonRows {
        objectName: "beta-access-skeleton"
        visible: body.view.loadingShown
        width: body.width
        count: 3
    }
    Repeater {
        model: body.view.rowsShown ? body.view.rows : []
        delegate: Column {
            id: entry
            required property betaAccessRowItem modelData
            required property int index
            width: parent ? parent.width : 0

            KorvoRowDivider {
                visible: entry.index > 0
                width: parent.width
            }
            KorvoSwitchRow {
                objectName: entry.modelData.key
                visible: entry.modelData.toggle
                width: parent.width
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                value: entry.modelData.value
                semanticLabel: entry.modelData.semanticLabel
                // While the change is sent, neither pointer nor keyboard reach it.
                enabled: !entry.modelData.busy
                onChangeRequested: (newValue) => body.people.setBetaAccess(entry.modelData.username, newValue, body)
            }
            KorvoSettingRow {
                objectName: entry.modelData.key
                visible: !entry.modelData.toggle
                width: parent.width
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                value: entry.modelData.valueText
                semanticLabel: entry.modelData.semanticLabel
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }
        }
    }
    KorvoRowDivider {
        visible: body.view.rowsShown && body.view.capShown
        width: body.width
    }
    KorvoSettingRow {
        objectName: "beta-access-cap"
        visible: body.view.rowsShown && body.view.capShown
        width: body.width
        title: body.view.capText
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
    KorvoSettingRow {
        objectName: "beta-access-empty"
        visible: body.view.emptyShown
        width: body.width
        title: body.view.emptyText
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
}
