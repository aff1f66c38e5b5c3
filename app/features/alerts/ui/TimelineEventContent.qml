import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// An event row's content: the kind label and the title on the first line,
// the detail (phrases, or the person who acknowledged) under it, and the
// subtle line along its bottom edge. Not spoken: its row speaks for it.
Item {
    id: content

    required property timelineRowItem entry
    required property real unit

    implicitHeight: column.implicitHeight + 2.25 * unit + 2.75 * unit
    Accessible.ignored: true

    Column {
        id: column
        y: 2.25 * content.unit
        width: content.width
        spacing: content.unit / 2

        Flow {
            width: parent.width
            Text {
                text: content.entry.kindLead
                textFormat: Text.PlainText
                font: FernloText.type.caption.font
                color: content.entry.labelColor
                height: titleText.lineHeightPx
                verticalAlignment: Text.AlignVCenter
            }
            Text {
                id: titleText
                readonly property real lineHeightPx: titleMetrics.height
                width: Math.min(implicitWidth, parent.width)
                text: content.entry.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.meta.font
                color: content.entry.titleColor
                FontMetrics { id: titleMetrics; font: titleText.font }
            }
        }

        Row {
            visible: content.entry.person !== ""
            spacing: 1.5 * content.unit
            IconGlyph {
                icon: Icon.CircleUserRound
                size: 3.5 * content.unit
                color: Fernlo.colors.textSecondary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: content.entry.person
                textFormat: Text.PlainText
                font: FernloText.type.meta.font
                color: Fernlo.colors.textPrimary
            }
        }

        Flow {
            visible: content.entry.phrases.length > 0
            width: parent.width
            Repeater {
                model: content.entry.phrases
                Text {
                    required property timelinePhraseItem modelData
                    // The flow is as wide as the content.
                    width: Math.min(implicitWidth, parent ? parent.width : 0)
                    text: modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.meta.font
                    color: modelData.color
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Fernlo.colors.borderSubtle
    }
}
