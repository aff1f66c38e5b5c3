import QtQuick
import Korvo.DesignSystem
import Korvo.Reporting

// The report button of a page title: the report glyph and, unless compact,
// the word beside it; one button for assistive technology, named by its
// tooltip. While reporting is switched off it is nothing: no size, not
// shown, not in the tab chain.
KorvoFocusRing {
    id: action

    property bool compact: false
    readonly property bool shown: !entry.suppressed
    readonly property real u: Fernlo.spacing.unit

    visible: shown
    activatable: shown
    // The glyph, and the word at its natural width unless compact.
    implicitWidth: shown ? Math.max(Fernlo.spacing.minTarget, glyph.width + 2 * u
                                    + (compact ? 0 : content.spacing + word.implicitWidth)) : 0
    implicitHeight: shown ? Fernlo.spacing.minTarget : 0
    cornerRadius: Fernlo.elevation.buttonRadius
    onActivated: action.open()

    Accessible.role: Accessible.Button
    Accessible.name: ReportTexts.actionTooltip
    Accessible.focusable: shown
    Accessible.ignored: !shown
    Accessible.onPressAction: action.open()

    function open() {
        if (action.shown)
            entry.open(action, -1)
    }

    ReportEntryModel {
        id: entry
        objectName: "report-entry"
    }

    Rectangle {
        anchors.fill: parent
        radius: Fernlo.elevation.buttonRadius
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.12 : tip.hovered ? 0.06 : 0
    }

    Row {
        id: content
        x: Math.max(action.u, (action.width - implicitWidth) / 2)
        anchors.verticalCenter: parent.verticalCenter
        spacing: action.u
        IconGlyph {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.FileText
            size: 18
            color: Fernlo.colors.textSecondary
        }
        Text {
            id: word
            objectName: "report-action-word"
            visible: !action.compact
            // Shorter than its natural width only when the row squeezes the button.
            width: Math.max(0, Math.min(implicitWidth, action.width - 2 * action.u - glyph.width - content.spacing))
            anchors.verticalCenter: parent.verticalCenter
            text: ReportTexts.actionWord
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: Fernlo.type.labelStrong.font
            color: Fernlo.colors.textSecondary
            Accessible.ignored: true
        }
    }

    ToolTipArea {
        id: tip
        objectName: "report-action-tip"
        active: action.shown
        text: ReportTexts.actionTooltip
        readonly property bool hovered: hoverWatch.hovered
        HoverHandler { id: hoverWatch }
    }
    TapHandler {
        id: tap
        enabled: action.shown
        onTapped: action.open()
    }
}
