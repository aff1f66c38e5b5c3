import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// A scenario's "What happens" disclosure and its button. The button alone
// sits at the end of the line; with the disclosure, the two share a line
// from 420 wide (the disclosure taking the free width) and stack below it.
Item {
    id: line

    required property scenarioRowView scenario
    required property DemoScenariosModel cardModel

    readonly property real u: Fernlo.spacing.unit
    readonly property bool hasDisclosure: line.scenario.description.length > 0
    readonly property bool hasButton: line.scenario.button !== ScenarioButtonKind.None
    readonly property bool sideBySide: line.hasDisclosure && line.hasButton
                                       && line.cardModel.actionsSideBySide(line.width)
    readonly property bool buttonPadded: line.hasButton && !line.sideBySide

    visible: line.hasDisclosure || line.hasButton
    implicitHeight: !line.visible ? 0
        : line.sideBySide ? Math.max(disclosure.implicitHeight, button.implicitHeight)
        : (line.hasDisclosure ? disclosure.implicitHeight : 0)
          + (line.hasButton ? button.implicitHeight + 1.5 * line.u : 0)

    // The disclosure and, while it is open, the description under it.
    Column {
        id: disclosure
        visible: line.hasDisclosure
        width: line.sideBySide ? line.width - button.width - 3 * line.u : line.width
        KorvoDiscloseRow {
            objectName: "scenario-what-happens-" + line.scenario.key
            width: parent.width
            title: line.cardModel.state.whatHappens
            expanded: line.scenario.expanded
            onToggleRequested: (expanded) => line.cardModel.setExpanded(line.scenario.key, expanded)
        }
        Text {
            objectName: "scenario-description-" + line.scenario.key
            visible: line.scenario.expanded
            width: parent.width
            bottomPadding: Fernlo.spacing.unit
            text: line.scenario.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.body.font
            color: Fernlo.colors.textSecondary
        }
    }
    KorvoButton {
        id: button
        objectName: line.scenario.buttonKey
        visible: line.hasButton
        x: line.width - width
        y: line.sideBySide ? 0 : (line.hasDisclosure ? disclosure.height : 0) + 0.75 * line.u
        label: line.scenario.buttonLabel
        variant: line.scenario.button === ScenarioButtonKind.Trigger ? KorvoButtonVariant.Primary
                                                                     : KorvoButtonVariant.Secondary
        enabled: line.scenario.buttonEnabled
        busy: line.scenario.busy
        semanticLabel: line.scenario.buttonSpoken
        onClicked: line.scenario.button === ScenarioButtonKind.Trigger
                   ? line.cardModel.trigger(line.scenario.key, line)
                   : line.cardModel.cancel(line.scenario.key, line)
    }
}
