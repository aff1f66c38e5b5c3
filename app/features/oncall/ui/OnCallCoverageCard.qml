import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// "COVERAGE": the backend's verdicts on the site's setup with the tally
// beside the header, from the fourth on folded behind a disclosure; a
// verdict that can be repaired here opens the repair, except while busy.
KorvoSettingCard {
    id: card
    objectName: "oncall-coverage-card"
    required property OnCallSectionModel content
    required property OnCallBoardViewModel view
    readonly property coverageItem coverage: content.coverage
    // A verdict row's value while its index runs past a shrinking list.
    property verdictRowItem blankVerdict
    header: content.texts.coverage
    caption: coverage.caption || ""
    headerTrailing: (coverage.tally || "").length > 0 ? tally : null

    Component {
        id: tally
        Text {
            objectName: "oncall-coverage-tally"
            text: card.coverage.tally
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
        }
    }

    KorvoSettingRow {
        objectName: "oncall-coverage-clear"
        visible: card.coverage.clear === true
        kind: KorvoRowKind.KorvoRowKind.readOnly
        leadingIcon: Icon.Check
        title: card.coverage.clearTitle || ""
        subtitle: card.coverage.clearSubtitle || ""
    }

    Repeater {
        model: (card.coverage.rows || []).length
        delegate: OnCallVerdictRow {
            required property int index
            verdict: card.coverage.rows[index] ?? card.blankVerdict
            divided: index > 0
            content: card.content
            view: card.view
        }
    }

    KorvoRowDivider {
        visible: (card.coverage.folded || []).length > 0
    }
    KorvoDiscloseRow {
        objectName: "oncall-coverage-more"
        visible: (card.coverage.folded || []).length > 0
        title: card.coverage.foldTitle || ""
        expanded: card.view.coverageOpen
        onToggleRequested: expanded => card.view.coverageOpen = expanded
        body: Component {
            Column {
                Repeater {
                    model: (card.coverage.folded || []).length
                    delegate: OnCallVerdictRow {
                        required property int index
                        width: parent ? parent.width : 0
                        verdict: card.coverage.folded[index] ?? card.blankVerdict
                        divided: index > 0
                        content: card.content
                        view: card.view
                    }
                }
            }
        }
    }
}
