import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Team

// The member sheet: the identity card, then the cards the model computes.
// An action row closes the sheet with its action; there is no title and no
// button of its own.
KorvoModalBody {
    id: root
    objectName: "member-sheet"

    required property memberSheetInput input

    MemberSheetModel {
        id: sheet
        input: root.input
    }

    ColumnLayout {
        spacing: Fernlo.spacing.gap

        KorvoSettingCard {
            objectName: "member-sheet-identity"
            Layout.fillWidth: true
            KorvoIdentityHeader {
                Layout.fillWidth: true
                inset: true
                leading: KorvoAvatar {
                    identity: sheet.avatarIdentity
                    initials: sheet.avatarInitials
                    diameter: 40
                    presence: sheet.presence
                }
                title: sheet.identifier
                titleLines: 2
                subtitle: sheet.address
                semanticLabel: sheet.semanticLabel
                adornment: Flow {
                    objectName: "member-sheet-pills"
                    spacing: Fernlo.spacing.unit
                    Repeater {
                        model: sheet.pills
                        TeamPillView {
                            required property teamPillItem modelData
                            pill: modelData
                        }
                    }
                }
            }
        }

        Repeater {
            model: sheet.cards
            MemberSheetCard {
                required property memberSheetCardItem modelData
                Layout.fillWidth: true
                data_: modelData
                onChosen: action => KorvoModalRoute.close(action)
            }
        }
    }
}
