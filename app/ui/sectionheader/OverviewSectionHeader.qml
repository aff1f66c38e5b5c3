import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.SectionHeader

// The header of an overview band: the title in caps with its count pill,
// the note (not on compact windows) and an optional action at the end.
// Spoken as one header: "System groups, 4".
Item {
    id: header

    required property string title
    required property int formFactor
    property int count: -1 // none below 0
    property int tone: CountTone.CountTone.neutral
    property string note
    property string actionLabel
    property bool hasAction: false
    property bool liveRegion: false

    signal action()

    readonly property string semanticLabel: OverviewSectionHeaderRules.semanticLabel(title, count)
    readonly property bool noteShown: OverviewSectionHeaderRules.noteShown(note, formFactor)

    implicitHeight: row.implicitHeight + 8 + 4
    implicitWidth: row.implicitWidth

    RowLayout {
        id: row
        y: 8
        width: header.width
        spacing: 8

        Flow {
            Layout.fillWidth: true
            spacing: 10

            Row {
                objectName: "section-header-title"
                spacing: 10
                Accessible.role: Accessible.Heading
                Accessible.name: header.semanticLabel
                Accessible.ignored: false

                Text {
                    objectName: "section-header-title-text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: header.title
                    textFormat: Text.PlainText
                    font: Fernlo.type.overline.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
                SectionCountPill {
                    objectName: "section-count-pill"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: header.count >= 0
                    count: Math.max(0, header.count)
                    tone: header.tone
                    Accessible.ignored: true
                }
            }
            Text {
                objectName: "section-header-note"
                visible: header.noteShown
                text: header.note
                textFormat: Text.PlainText
                font: Fernlo.type.meta.font
                color: Fernlo.colors.textSecondary
            }
        }

        KorvoButton {
            objectName: "section-header-action"
            visible: header.hasAction
            label: header.actionLabel
            variant: KorvoButtonVariant.Secondary
            semanticLabel: header.actionLabel
            onClicked: header.action()
        }
    }
}
