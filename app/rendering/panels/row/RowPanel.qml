import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A dashboard "row" panel: the section's one-line header. "HIDDEN" before the
// title when the row is collapsed, a hairline rule after the title in the
// compact density, the section's tallies right-aligned, a 1 px bottom border.
// Assistive technology reads the whole header as one heading.
RowHeaderItem {
    id: root
    required property PanelInput input

    implicitWidth: 320
    implicitHeight: Fernlo.spacing.titleBarHeight

    spokenLabel: model.spokenLabel
    expanded: !model.collapsed

    RowPanelModel {
        id: model
        objectName: "korvo-row-model"
        input: root.input
        inScope: root.InstrumentPresentationScope.present
        density: root.InstrumentPresentationScope.scope.density
    }

    Text {
        id: hiddenTag
        objectName: "korvo-row-hidden"
        visible: model.collapsed
        anchors.verticalCenter: content.verticalCenter
        text: model.hiddenTag
        textFormat: Text.PlainText
        maximumLineCount: 1
        lineHeight: 1.15
        font: Fernlo.type.microStrong.font
        color: Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    HeaderLayout {
        id: content
        objectName: "korvo-row-layout"
        x: hiddenTag.visible ? hiddenTag.width + Fernlo.spacing.unit : 0
        width: Math.max(0, root.width - x)
        height: Math.max(0, root.height - bottomBorder.height)
        compact: model.compact
        hasChips: model.hasChips
        title: titleText
        rule: ruleFill
        chips: chipsRow

        Text {
            id: titleText
            objectName: "korvo-row-title"
            text: model.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            lineHeight: 1.15
            font: Fernlo.type.labelSmall.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
        Rectangle {
            id: ruleFill
            objectName: "korvo-row-rule"
            visible: model.compact
            color: Fernlo.colors.borderSubtle
        }
        SectionCountChips {
            id: chipsRow
            objectName: "korvo-row-chips"
            visible: model.hasChips
            counts: model.counts
        }
    }

    Rectangle {
        id: bottomBorder
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: Fernlo.colors.borderSubtle
    }
}
